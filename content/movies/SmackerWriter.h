#pragma once
// A small Smacker writer for the stand-in movies: nothing on this system writes the format, so
// the content has its own.
//
// A movie is a list of frames of 8-bit indices, each with the 256 colours of its palette in 6-bit
// components (0..63). The writer cuts each frame into 4 x 4 blocks, row by row, and codes each
// block as the cheapest of: unchanged since the frame before (not in the first frame), one colour,
// two colours and a mask, or sixteen pixels; runs of equal blocks share one code. The four
// Huffman trees (masks, colour pairs, pixel pairs, block types) are built from the whole movie.
// A frame carries its palette when it differs from the frame before (always the first).
//
// A movie may carry one sound track, track 0: unpacked 8-bit unsigned mono PCM at 22050 Hz (128
// is silence), cut into one chunk a frame, frame n holding the samples from n frame times on.
// A track shorter than the frames is padded with silence, a longer one is cut at the last frame.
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

inline constexpr int SMACKER_SOUND_RATE = 22050;

// Width and height are multiples of 4; every frame has width x height pixels. Fatal otherwise.
// With no samples the movie has no sound track.
std::vector<std::uint8_t> WriteSmacker(int width, int height, std::int32_t frameRate,
                                       const std::vector<SmackerFrame>& frames,
                                       const std::vector<std::uint8_t>& sound = {});

// The sample of the sound track at which frame n begins.
std::size_t SmackerFrameSample(std::int32_t frameRate, std::size_t frame);
