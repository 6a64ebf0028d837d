/*
 * Hands out palette entries for shaded colours and remembers its answers. Ramp does the
 * allocating; Entry picks one shade from a ramp, and TextureTable asks for a ramp per colour a
 * texture uses, so all of them share the same palette space. A request seen before is answered
 * from a map and makes nothing new. Entries are never given back.
 */
#include "platform/rm/ShadeRamps.h"

#include "platform/rm/TextureMap.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {
namespace {

// Versions are unique across objects, so a copy made from one never passes for another's.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::uint8_t Shade(std::uint8_t component, int k, int shades) {
    // One shade would make the divisor below 0. Otherwise adding half the divisor rounds: 255 at k
    // 16 of 32 is (8160 + 31) / 62 = 132.
    if (shades == 1) return component;
    return static_cast<std::uint8_t>((component * k * 2 + (shades - 1)) / (2 * (shades - 1)));
}

int Square(int a) {
    return a * a;
}

} // namespace

ShadeRamps::ShadeRamps() : version(NextVersion()) {}

std::uint8_t ShadeRamps::Nearest(int red, int green, int blue) const {
    std::uint8_t best = 0; // black, when there are no entries yet
    int bestDistance = 1 << 30;
    for (int i = FIRST; i < next; ++i) {
        const ImagePaletteEntry& e = palette[i];
        const int distance = Square(red - e.red) + Square(green - e.green) + Square(blue - e.blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

const std::uint8_t* ShadeRamps::Ramp(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     int shades) {
    shades = std::clamp(shades, 1, 256);
    const std::uint64_t key = std::uint64_t{red} << 40 | std::uint64_t{green} << 32 |
                              std::uint64_t{blue} << 24 | static_cast<std::uint64_t>(shades);
    auto found = ramps.find(key);
    if (found != ramps.end()) return found->second.data();
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(shades));
    // A ramp gets entries of its own only if it fits whole. With 32 shades, seven ramps bring next
    // to 234, and an eighth would need 266, past the limit of 246.
    const bool room = next + shades <= LAST + 1;
    for (int k = 0; k < shades; ++k) {
        const ImagePaletteEntry colour{Shade(red, k, shades), Shade(green, k, shades),
                                       Shade(blue, k, shades), 0};
        if (room) {
            palette[next] = colour;
            entries[k] = static_cast<std::uint8_t>(next++);
        } else {
            entries[k] = Nearest(colour.red, colour.green, colour.blue);
        }
    }
    // Borrowed shades leave the palette as it was, so copies of it stay current.
    if (room) version = NextVersion();
    // The map may rehash later, but the vector's storage stays put, so the pointer remains good.
    return ramps.emplace(key, std::move(entries)).first->second.data();
}

std::uint8_t ShadeRamps::Entry(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int shades,
                               float intensity) {
    const std::uint8_t* ramp = Ramp(red, green, blue, shades);
    // Ramp clamps its own copy of shades, so the count must already be 1 to 256 here. Intensity
    // 0.5 with 32 shades gives 15.5, hence shade 16.
    const float level = std::clamp(intensity, 0.0f, 1.0f) * static_cast<float>(shades - 1);
    return ramp[static_cast<int>(level + 0.5f)];
}

const std::uint8_t* ShadeRamps::TextureTable(const TextureMap& texture, int shades) {
    shades = std::clamp(shades, 1, 256);
    const std::uint64_t key = texture.Serial() << 16 | static_cast<std::uint64_t>(shades);
    auto found = textureTables.find(key);
    if (found != textureTables.end()) return found->second.data();
    std::array<bool, 256> used{};
    const std::uint8_t* texels = texture.Texels();
    for (std::size_t i = 0, n = static_cast<std::size_t>(texture.Width()) * texture.Height(); i < n;
         ++i)
        used[texels[i]] = true;
    // Colours no texel uses keep entry 0 and take no palette space.
    std::vector<std::uint8_t> table(static_cast<std::size_t>(shades) * 256, 0);
    for (int index = 0; index < 256; ++index) {
        if (!used[index]) continue;
        const ImagePaletteEntry& c = texture.Palette()[index];
        const std::uint8_t* ramp = Ramp(c.red, c.green, c.blue, shades);
        for (int k = 0; k < shades; ++k)
            table[static_cast<std::size_t>(k) * 256 + index] = ramp[k];
    }
    return textureTables.emplace(key, std::move(table)).first->second.data();
}

} // namespace platform
