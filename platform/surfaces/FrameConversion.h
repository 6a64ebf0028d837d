#pragma once
// What the screen shows of a surface, as 16-bit 5-6-5 pixels: 16-bit surfaces as they are,
// 8-bit ones through their palette (each entry's colour cut to 5-6-5; black without a palette).
// The rect must lie on the surface; out receives rect.Height() rows of outPitch bytes.
#include <cstdint>

#include "platform/surfaces/PixelSurface.h"

namespace platform {

void ConvertToRgb565(const PixelSurface& surface, const PixelRect& rect, std::uint16_t* out,
                     int outPitch);

constexpr std::uint16_t Rgb565(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

} // namespace platform
