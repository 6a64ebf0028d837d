#pragma once
// A 256-colour palette shared by the surfaces it is attached to (the last holder frees it).
// Flags are kept as given; the surfaces only read the colours.
#include <array>
#include <cstdint>

namespace platform {

struct PaletteColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    constexpr bool operator==(const PaletteColor&) const = default;
};

struct SurfacePalette {
    std::array<PaletteColor, 256> colors{};
};

} // namespace platform
