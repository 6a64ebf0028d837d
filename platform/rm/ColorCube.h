#pragma once
// The fixed colours of the 3D layer in 8-bit modes, for palette entries 10 to 245 (the ones the
// 2D screens leave free): a 6 x 6 x 6 cube of the levels 0, 51, 102, 153, 204, 255 in entries
// 10 to 225 (entry 10 + 36 r + 6 g + b), then 20 greys (12 to 242) in entries 226 to 245.
// A colour maps to the nearest entry (squared RGB distance; the cube wins a tie).
#include "platform/rm/ImageRecord.h"

#include <cstdint>

namespace platform {

class ColorCube {
public:
    static constexpr int FIRST = 10;
    static constexpr int LAST = 245;

    // The colour of palette entry index (FIRST..LAST).
    static ImagePaletteEntry Entry(int index);
    static std::uint8_t Nearest(int red, int green, int blue);
    // The entry for a 5-6-5 pixel, from a table built on first use.
    static std::uint8_t From565(std::uint16_t pixel) { return Table()[pixel]; }
    static const std::uint8_t* Table();
};

} // namespace platform
