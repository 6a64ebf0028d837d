#pragma once
// The launcher's pictures: Windows bitmaps of one form only. After the 14-byte file header come
// a 40-byte information header (one plane, 8 bits per pixel, no compression, 0 or 256 colours
// used, 1 to 4096 pixels each way, rows bottom-up or, with a negative height, top-down), a
// table of 256 colours (blue, green, red, unused) and, at once after it, the rows of pixels,
// each padded to a multiple of 4 bytes. The file header's offset to the pixels is not used. A
// file of another form, or too short for its own pixels, is refused, and nothing is drawn.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/surfaces/PixelSurface.h"
#include "platform/surfaces/TextPainter.h"

struct DibPicture {
    int width = 0;
    int height = 0;
    std::array<platform::RgbColor, 256> colours{};
    std::vector<std::uint8_t> pixels; // width bytes per row, top row first
};

bool ReadDibFile(const std::uint8_t* data, std::size_t size, DibPicture& picture);

// Draws the picture at its own size with its top-left corner at (0, 0) of a 5-6-5 surface;
// what lies beyond the surface is left out.
void DrawDib(const DibPicture& picture, platform::PixelSurface& target);
