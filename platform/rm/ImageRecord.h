#pragma once
// The description of a picture that a texture is made from: the Retained Mode image record.
// Pixels are rows of bytesPerLine bytes starting at buffer1; an 8-bit picture indexes palette
// (paletteSize entries). The record and its pixels stay the caller's: a texture copies what it
// needs when it is made and when it is told of a change, and never reads them otherwise.
#include <cstdint>

namespace platform {

struct ImagePaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const ImagePaletteEntry&, const ImagePaletteEntry&) = default;
};

struct ImageRecord {
    int width = 0;
    int height = 0;
    int aspectX = 1;
    int aspectY = 1;
    int depth = 0;
    int rgb = 0;
    int bytesPerLine = 0;
    void* buffer1 = nullptr;
    void* buffer2 = nullptr;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    int paletteSize = 0;
    ImagePaletteEntry* palette = nullptr;
};

} // namespace platform
