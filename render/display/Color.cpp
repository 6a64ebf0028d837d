/*
 * Turns a colour's float components, 0 to 1, into the integer layouts that displays use. Byte
 * scales a component to 8 bits for the fixed layouts, where ToColorRef puts red lowest and
 * ToPackedRGB blue. Channel fits a component to whatever bit mask ToPixel's format gives.
 */
#include "render/display/Color.h"

#include <cmath>

#include "framework/core/FatalError.h"

namespace {

// Rounds down, so 0.5 gives 127 and only 1.0 reaches 255. A value outside 0 to 1 wraps to its low
// 8 bits and is not clamped.
std::uint32_t Byte(float component) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(component * 255.0f))) &
           0xFF;
}

// The channel value for one mask: floor(c * (2^width - 1)) moved up to the mask's lowest bit.
std::uint32_t Channel(float component, std::uint32_t mask, const char* invalid) {
    // An empty mask has to stop here, since the search for its lowest bit would never end.
    if (mask == 0) FatalError(invalid);
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    int width = 0;
    while (shift + width < 32 && (mask & (1u << (shift + width))))
        ++width;
    // For the mask 0x07E0 the shift is 5 and the width 6, so top is 63; a component of 0.5 gives
    // 31, which moves up to 0x03E0.
    const double top = std::ldexp(1.0, width) - 1.0;
    const auto value = static_cast<std::int64_t>(std::floor(component * top));
    return static_cast<std::uint32_t>(value) << shift;
}

} // namespace

float Color::GetComponent(int index) const {
    switch (index) {
    case 0:
        return red;
    case 1:
        return green;
    case 2:
        return blue;
    default:
        FatalError("Invalid Color Component specified in GetComponent");
    }
}

void Color::SetComponent(int index, float value) {
    switch (index) {
    case 0:
        red = value;
        break;
    case 1:
        green = value;
        break;
    case 2:
        blue = value;
        break;
    default:
        FatalError("Invalid Color Componant specified in SetComponent (float)");
    }
}

std::uint32_t Color::ToColorRef() const {
    return Byte(red) | Byte(green) << 8 | Byte(blue) << 16;
}

platform::PaletteColor Color::ToPaletteEntry() const {
    return {static_cast<std::uint8_t>(Byte(red)), static_cast<std::uint8_t>(Byte(green)),
            static_cast<std::uint8_t>(Byte(blue)), 0};
}

std::uint32_t Color::ToPackedRGB() const {
    return Byte(red) << 16 | Byte(green) << 8 | Byte(blue);
}

std::uint32_t Color::ToPixel(const platform::PixelFormat& format) const {
    return Channel(red, format.redMask, "Red color mask was invalid.") |
           Channel(green, format.greenMask, "Green color mask was invalid.") |
           Channel(blue, format.blueMask, "Blue color mask was invalid.");
}
