#pragma once
// Reads Windows ".bmp" pictures from memory for the image converters: an optional 14-byte file
// header ("BM", its bytes 10-13 the offset of the pixels), a 40-byte info header, three masks
// when the compression says bit fields (else the implied 5-5-5 or 8-8-8), the colour table, the
// rows (bottom-up for a positive height, each padded to 4 bytes).
//
// Only what the converters handle is accepted: the 40-byte header (not the older or newer
// forms), one plane, 8, 16, 24 or 32 bits per pixel, no compression (bit fields for 16 and 32
// bits), 1 to 4096 pixels each way, and a colour table of at most 256 entries (at most 2^bits
// for 8 bits), which must lie in the file with the pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

struct BitmapColor {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

struct BitmapPicture {
    std::int32_t width = 0;
    std::int32_t height = 0; // positive; the rows below are top first
    std::int32_t bitCount = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    std::vector<BitmapColor> colors;  // 256 entries (the unused ones zero) for 8 bits
    std::vector<std::uint8_t> pixels; // height rows of width x bitCount / 8 bytes
};

enum class BitmapRead {
    Picture, // one picture read; `at` is past it
    End,     // no complete header left
    Refused, // a header the converters do not handle
    Short,   // the colours or pixels run past the end
};

class BitmapReader {
public:
    static BitmapRead Read(const std::vector<std::uint8_t>& bytes, std::size_t& at,
                           BitmapPicture& picture);
    static constexpr std::int32_t MAXIMUM_SIZE = 4096;
};
