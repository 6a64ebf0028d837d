/*
 * Converts between colours and a fixed range of palette entries. Entry computes the colour of an
 * index, Nearest picks the index for a colour, and Table runs Nearest once per 16-bit pixel value
 * so that later lookups are plain array reads. Entry and Nearest must share the same index formula
 * and grey levels, or pixels would show a different colour from the one chosen.
 */
#include "platform/rm/ColorCube.h"

#include <array>
#include <vector>

namespace platform {
namespace {
constexpr int CUBE_STEP = 51;
constexpr int GREYS = 20;
constexpr int GREY_FIRST = ColorCube::FIRST + 216;

// Black and white are left out because the cube has them: k = 0 gives 255 / 21 = 12, and k = 19
// gives 5100 / 21 = 242.
int Grey(int k) {
    return (k + 1) * 255 / (GREYS + 1);
}

int Square(int a) {
    return a * a;
}
} // namespace

ImagePaletteEntry ColorCube::Entry(int index) {
    if (index >= GREY_FIRST) {
        const auto grey = static_cast<std::uint8_t>(Grey(index - GREY_FIRST));
        return {grey, grey, grey, 0};
    }
    const int i = index - FIRST;
    return {static_cast<std::uint8_t>(i / 36 * CUBE_STEP),
            static_cast<std::uint8_t>(i / 6 % 6 * CUBE_STEP),
            static_cast<std::uint8_t>(i % 6 * CUBE_STEP), 0};
}

std::uint8_t ColorCube::Nearest(int red, int green, int blue) {
    // The nearest cube entry is the nearest level in each channel separately.
    const int r = (red + CUBE_STEP / 2) / CUBE_STEP;
    // Adding half a step rounds to the nearest level: 76 gives 101 / 51 = 1, 77 gives 102 / 51 =
    // 2. Channels must lie in 0 to 255.
    const int g = (green + CUBE_STEP / 2) / CUBE_STEP;
    const int b = (blue + CUBE_STEP / 2) / CUBE_STEP;
    int best = FIRST + 36 * r + 6 * g + b;
    int bestDistance =
        Square(red - r * CUBE_STEP) + Square(green - g * CUBE_STEP) + Square(blue - b * CUBE_STEP);
    // For (128, 128, 128) the cube offers 153 at distance 1875, but grey k = 10 (133) is at 75, so
    // entry 236 wins.
    for (int k = 0; k < GREYS; ++k) {
        const int grey = Grey(k);
        const int distance = Square(red - grey) + Square(green - grey) + Square(blue - grey);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = GREY_FIRST + k;
        }
    }
    return static_cast<std::uint8_t>(best);
}

const std::uint8_t* ColorCube::Table() {
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> entries(65536);
        for (int pixel = 0; pixel < 65536; ++pixel) {
            const int r5 = pixel >> 11, g6 = pixel >> 5 & 63, b5 = pixel & 31;
            // The high bits are repeated in the low ones so that full intensity reaches 255: 31
            // gives 248 | 7, where the shift alone would stop at 248.
            entries[pixel] = Nearest(r5 << 3 | r5 >> 2, g6 << 2 | g6 >> 4, b5 << 3 | b5 >> 2);
        }
        return entries;
    }();
    return table.data();
}

} // namespace platform
