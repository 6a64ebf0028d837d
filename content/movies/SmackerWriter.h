#pragma once
// A small Smacker writer for the stand-in movies: nothing on this system writes the format, so
// the content has its own.
//
// A movie is a list of frames of 8-bit indices, each with the 256 colours of its palette in 6-bit
// components (0..63). The writer cuts each frame into 4 x 4 blocks, row by row, and codes each
// block as the cheapest of: unchanged since the frame before (not in the first frame), one colour,
// two colours and a mask, or sixteen pixels; runs of equal blocks share one code. The four
// Huffman trees (masks, colour pairs, pixel pairs, block types) are built from the whole movie.
// A frame carries its palette when it differs from the frame before (always the first). There is
// no sound track.
//
// The frame rate field is the file's: a positive value is milliseconds per frame, a negative one
// hundredths of a millisecond.
#include <array>
#include <cstdint>
#include <vector>

struct SmackerColor {
    std::uint8_t red = 0, green = 0, blue = 0; // 0..63
    friend bool operator==(const SmackerColor&, const SmackerColor&) = default;
};

struct SmackerFrame {
    std::vector<std::uint8_t> pixels; // width x height, row by row
    std::array<SmackerColor, 256> palette{};
};

// Width and height are multiples of 4; every frame has width x height pixels. Fatal otherwise.
std::vector<std::uint8_t> WriteSmacker(int width, int height, std::int32_t frameRate,
                                       const std::vector<SmackerFrame>& frames);
