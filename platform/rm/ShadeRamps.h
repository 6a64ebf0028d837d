#pragma once
// The colours of the 3D layer on 8-bit targets, as a ramp-lit device of the era kept them:
// palette entries 10 to 245 (the ones the 2D screens leave free) hold ramps of shades, one ramp
// per colour drawn. A ramp of n shades runs from black to its colour: shade k is the colour
// times k / (n - 1), rounded (a ramp of one shade is the colour itself). So a lit red stays red
// at every intensity, and Gouraud shading steps through n shades of it.
//
// Ramps are made as colours first appear and kept for the life of the object, packed from entry
// 10 up. When no room is left for a whole ramp, each shade of the new colour borrows the nearest
// entry already made (squared RGB distance, the lowest entry on a tie), or black when none is.
// The palette therefore depends on the order colours first appear, never on anything else.
#include "platform/rm/ImageRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class TextureMap;

class ShadeRamps {
public:
    static constexpr int FIRST = 10;
    static constexpr int LAST = 245;

    ShadeRamps();

    // The palette entries of the ramp of colour (red, green, blue) with shades shades (1 to
    // 256), darkest first. Valid as long as this object.
    const std::uint8_t* Ramp(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int shades);
    // The entry for a colour at an intensity from 0 to 1 (clamped): its shade k nearest to
    // intensity x (n - 1).
    std::uint8_t Entry(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int shades,
                       float intensity);
    // For each shade k (0 to shades - 1) 256 entries: those of the texture's palette colours
    // at shade k (only colours its texels use get ramps). Valid as long as this object; a
    // texture whose picture or palette changes gets a new table.
    const std::uint8_t* TextureTable(const TextureMap& texture, int shades);

    // The colours of every entry (those not yet used are black), and a number that changes
    // whenever an entry is made: a holder of a copy of the palette compares it.
    const std::array<ImagePaletteEntry, 256>& Palette() const { return palette; }
    int Used() const { return next - FIRST; }
    std::uint64_t Version() const { return version; }

private:
    std::uint8_t Nearest(int red, int green, int blue) const;

    std::array<ImagePaletteEntry, 256> palette{};
    int next = FIRST;
    std::uint64_t version;
    std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> ramps;
    std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> textureTables;
};

} // namespace platform
