// The 8-bit colour ramps: how ramps are laid out, looked up, shared and borrowed when the
// palette is full.
#include "platform/rm/ShadeRamps.h"
#include "platform/rm/TextureMap.h"

#include "TestKit.h"

#include <gtest/gtest.h>

namespace {

using platform::ImagePaletteEntry;
using platform::ShadeRamps;

TEST(ShadeRampsTest, ARampRunsFromBlackToItsColour) {
    ShadeRamps ramps;
    const std::uint64_t empty = ramps.Version();
    const std::uint8_t* ramp = ramps.Ramp(200, 100, 50, 4);
    const ImagePaletteEntry expected[] = {
        {0, 0, 0, 0}, {67, 33, 17, 0}, {133, 67, 33, 0}, {200, 100, 50, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ramp[k], ShadeRamps::FIRST + k);
        EXPECT_EQ(ramps.Palette()[ramp[k]], expected[k]) << k;
    }
    EXPECT_NE(ramps.Version(), empty);
    // Asked again, the same ramp: nothing new.
    const std::uint64_t made = ramps.Version();
    EXPECT_EQ(ramps.Ramp(200, 100, 50, 4), ramp);
    EXPECT_EQ(ramps.Version(), made);
    EXPECT_EQ(ramps.Used(), 4);
    // One shade is the colour itself.
    const std::uint8_t* single = ramps.Ramp(10, 20, 30, 1);
    EXPECT_EQ(ramps.Palette()[single[0]], (ImagePaletteEntry{10, 20, 30, 0}));
    EXPECT_NE(ShadeRamps().Version(), ramps.Version());
}

TEST(ShadeRampsTest, IntensityPicksTheNearestShade) {
    ShadeRamps ramps;
    const struct {
        float intensity;
        int shade;
    } cases[] = {{0.0f, 0}, {0.16f, 0}, {0.17f, 1}, {0.5f, 2}, {1.0f, 3}, {-2.0f, 0}, {7.0f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ramps.Entry(255, 0, 0, 4, c.intensity), ShadeRamps::FIRST + c.shade)
            << c.intensity;
}

// With no room for a whole ramp, a new colour borrows the nearest entries made so far.
TEST(ShadeRampsTest, AFullPaletteLendsItsNearestEntries) {
    ShadeRamps ramps;
    for (int i = 0; i < 29; ++i)
        ramps.Ramp(static_cast<std::uint8_t>(i * 8), 0, 255, 8);
    EXPECT_EQ(ramps.Used(), 232); // no room left for another ramp of 8
    const std::uint64_t full = ramps.Version();
    const std::uint8_t* red = ramps.Ramp(255, 0, 0, 8);
    EXPECT_EQ(ramps.Used(), 232);
    EXPECT_EQ(ramps.Version(), full);
    // Each shade of red takes the entry nearest to it (the lowest on a tie).
    for (int k = 0; k < 8; ++k) {
        const int want[3] = {(255 * k * 2 + 7) / 14, 0, 0};
        int best = -1, bestDistance = 1 << 30;
        for (int e = ShadeRamps::FIRST; e < ShadeRamps::FIRST + ramps.Used(); ++e) {
            const ImagePaletteEntry& p = ramps.Palette()[e];
            const int d =
                (p.red - want[0]) * (p.red - want[0]) + p.green * p.green + p.blue * p.blue;
            if (d < bestDistance) {
                bestDistance = d;
                best = e;
            }
        }
        EXPECT_EQ(red[k], best) << k;
    }
}

// A texture's table holds ramps only for the colours its texels use.
TEST(ShadeRampsTest, TextureTablesCoverTheTexelsUsed) {
    auto image = rmtest::Checker(4, 1); // indices 1 (red) and 2 (white)
    auto texture = platform::TextureMap::Create(&image->record);
    ShadeRamps ramps;
    const std::uint8_t* table = ramps.TextureTable(*texture, 2);
    EXPECT_EQ(ramps.Used(), 4);
    EXPECT_EQ(ramps.Palette()[table[256 + 1]], (ImagePaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(ramps.Palette()[table[256 + 2]], (ImagePaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(ramps.Palette()[table[2]], (ImagePaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(ramps.TextureTable(*texture, 2), table);
    // New texels make a new table.
    image->pixels[0] = 0;
    ASSERT_TRUE(texture->Changed(true, false));
    ramps.TextureTable(*texture, 2);
    EXPECT_EQ(ramps.Used(), 6);
}

} // namespace
