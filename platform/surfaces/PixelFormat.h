#pragma once
// Pixel formats and rectangles of the in-memory surfaces.
//
// Two colour formats exist: 8-bit indices into a palette and 16-bit 5-6-5 RGB. Depth buffers
// hold 16-bit depths and have no colour masks. A PixelRect is left, top, right, bottom with the
// right and bottom edges exclusive.
#include <cstdint>

namespace platform {

struct PixelFormat {
    int bitsPerPixel = 16;
    bool indexed = false;
    bool depth = false;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;

    constexpr int BytesPerPixel() const { return bitsPerPixel / 8; }
    constexpr bool operator==(const PixelFormat&) const = default;
};

inline constexpr PixelFormat FORMAT_INDEXED8{8, true, false, 0, 0, 0};
inline constexpr PixelFormat FORMAT_RGB565{16, false, false, 0xF800, 0x07E0, 0x001F};
inline constexpr PixelFormat FORMAT_DEPTH16{16, false, true, 0, 0, 0};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool operator==(const PixelRect&) const = default;
};

} // namespace platform
