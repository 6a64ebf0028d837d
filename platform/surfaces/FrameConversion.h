#pragma once
// What the screen shows of a surface, as 16-bit 5-6-5 pixels: 16-bit surfaces as they are,
// 8-bit ones through their palette (each entry's colour cut to 5-6-5; black without a palette).
// The rect must lie on the surface; out receives rect.Height() rows of outPitch bytes.
#include <cstdint>

#include "platform/surfaces/PixelSurface.h"

namespace platform {

void ConvertToRgb565(const PixelSurface& surface, const PixelRect& rect, std::uint16_t* out,
                     int outPitch);

// A widening of 5-6-5 pixels to 32 bits, channel by channel, one byte each: red at bit 16,
// green at 8, blue at 0, and bits every pixel has (the fourth byte).
struct Rgb565Widening {
    std::uint8_t red[32] = {}, green[64] = {}, blue[32] = {};
    std::uint32_t fixed = 0;

    std::uint32_t Widen(std::uint16_t pixel) const {
        return fixed | std::uint32_t{red[pixel >> 11]} << 16 |
               std::uint32_t{green[pixel >> 5 & 63]} << 8 | blue[pixel & 31];
    }
    // The widening that wide[p] gives for every 16-bit p (65536 entries), if it is one.
    static bool Match(const std::uint32_t* wide, Rgb565Widening& out);
};

// As ConvertToRgb565, then widened: rows of 32-bit pixels outPitch bytes apart.
void ConvertToWide(const PixelSurface& surface, const PixelRect& rect, const Rgb565Widening& widen,
                   std::uint32_t* out, int outPitch);

constexpr std::uint16_t Rgb565(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

} // namespace platform
