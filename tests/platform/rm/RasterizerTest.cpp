// The rasteriser's vector fills against its portable loop (UseWideVectors(false)), straight on a
// small target of 16 or 8 bits, with the depth buffer and without: the same pixels and depths for
// each case, where rows are short, end at the target's right side, run past the clip rectangle,
// and where textures wrap.
#include "platform/rm/Rasterizer.h"
#include "platform/rm/TextureMap.h"

#include "TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::ClipRect;
using platform::Rasterizer;
using platform::RasterVertex;
using platform::TextureMap;

// Not a multiple of eight, so rows end part way through a vector.
constexpr int WIDTH = 61;
constexpr int HEIGHT = 40;

// Every texel different from its neighbours, and the palette spread over the 5-6-5 range.
std::unique_ptr<rmtest::TestImage> Busy(int width, int height) {
    auto image = std::make_unique<rmtest::TestImage>(width, height);
    for (int i = 0; i < 256; ++i)
        image->palette[i] = {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91),
                             static_cast<std::uint8_t>(i * 53), 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->pixels[y * width + x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 251 + 1);
    return image;
}

// A target of exactly its pixels (a read past the last row is out of the buffer), 16-bit or
// 8-bit, over a background and a depth buffer of rows cleared to the back plane and rows of
// scattered depths, so that runs pass whole, in part and not at all.
struct Target {
    bool indexed;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> depths;

    explicit Target(bool indexed = false)
        : indexed(indexed), bytes(WIDTH * HEIGHT * (indexed ? 1 : 2)), depths(WIDTH * HEIGHT) {
        for (int i = 0; i < WIDTH * HEIGHT; ++i) {
            Set(i, static_cast<std::uint16_t>(i * 3 + 1));
            depths[i] = (i / WIDTH) % 2 ? static_cast<std::uint16_t>(i * 7919) : 0xFFFF;
        }
    }
    std::uint16_t Pixel(int i) const {
        if (indexed) return bytes[i];
        std::uint16_t pixel;
        std::memcpy(&pixel, &bytes[i * 2], 2);
        return pixel;
    }
    void Set(int i, std::uint16_t pixel) {
        if (indexed)
            bytes[i] = static_cast<std::uint8_t>(pixel);
        else
            std::memcpy(&bytes[i * 2], &pixel, 2);
    }
    bool Changed(const Target& before, int i) const {
        return depths[i] != before.depths[i] || Pixel(i) != before.Pixel(i);
    }
    int Drawn(const Target& before) const {
        int drawn = 0;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            drawn += Changed(before, i);
        return drawn;
    }
};

struct Corner {
    float x, y, depth, invZ, u, v;
};

struct Case {
    const char* name;
    int textureWidth, textureHeight;
    std::array<Corner, 3> corners;
    bool perspective;
    ClipRect clip;
    float uShift = 0.0f, vShift = 0.0f;
};

constexpr ClipRect WHOLE{0, 0, WIDTH, HEIGHT};

// How the triangle is drawn: the target's depth, and the depth buffer tested and written or not
// looked at (as the room is drawn).
struct Way {
    const char* name;
    bool indexed;
    bool depth;
};

// 8-bit: two shades of 256 entries each, every entry different from its neighbours; a triangle
// of texels as they are takes the last shade's.
const std::vector<std::uint8_t>& Entries() {
    static const std::vector<std::uint8_t> entries = [] {
        std::vector<std::uint8_t> table(512);
        for (int k = 0; k < 512; ++k)
            table[k] = static_cast<std::uint8_t>(k * 7 + k / 256 * 100 + 3);
        return table;
    }();
    return entries;
}

// Untextured cases (no texture) are of one colour throughout, as walls are.
Target Draw(const Case& c, const TextureMap* texture, bool wide, bool perspective,
            const Way& way = {"16-bit", false, true}) {
    Rasterizer::UseWideVectors(wide);
    Target target(way.indexed);
    const platform::RenderTarget where{target.bytes.data(), WIDTH, HEIGHT,
                                       way.indexed ? WIDTH : WIDTH * 2, way.indexed};
    Rasterizer rasterizer(where, target.depths.data());
    rasterizer.SetClip(c.clip);
    RasterVertex v[3];
    for (int i = 0; i < 3; ++i) {
        const Corner& k = c.corners[i];
        v[i].x = k.x;
        v[i].y = k.y;
        v[i].depth = k.depth;
        v[i].invZ = k.invZ;
        v[i].u = k.u;
        v[i].v = k.v;
        v[i].colour = {0.25f, 0.5f, 0.75f};
    }
    platform::TriangleStyle style;
    style.texture = texture;
    style.coloured = !texture;
    style.perspective = perspective;
    style.zTest = style.zWrite = way.depth;
    style.entries = Entries().data();
    style.shades = 2;
    rasterizer.DrawTriangle(v[0], v[1], v[2], style, c.uShift, c.vShift);
    Rasterizer::UseWideVectors(true);
    return target;
}

// Textured and unshaded (the floor), or of one colour (walls), on a 16-bit target with the depth
// test and write.
TEST(RasterizerTest, UnshadedFillsDrawTheSamePixelsWide) {
    if (!Rasterizer::WideVectorsPresent()) GTEST_SKIP() << "no wider vectors here";
    // Perspective cases: 1/z four times larger at one side, over many texels, so that the
    // mapping is not taken as linear (checked below).
    const Case cases[] = {
        {"linear, rows of 1 to 7 pixels",
         64,
         64,
         {{{10.2f, 1.5f, 1000, 1, 0, 0},
           {17.4f, 39.0f, 30000, 1, 50, 70},
           {10.6f, 39.0f, 9000, 1, 3, 90}}},
         false,
         WHOLE},
        {"perspective, rows of 1 to 7 pixels",
         64,
         64,
         {{{10.2f, 1.5f, 1000, 1, 0, 0},
           {17.4f, 39.0f, 30000, 4, 500, 70},
           {10.6f, 39.0f, 9000, 0.5f, 3, 900}}},
         true,
         WHOLE},
        {"perspective runs of every length from 1 to 16 and beyond",
         64,
         64,
         {{{0.5f, 0.5f, 100, 4, 0, 0},
           {58.5f, 39.5f, 40000, 1, 300, 40},
           {0.5f, 39.5f, 20000, 0.25f, 0, 200}}},
         true,
         WHOLE},
        {"linear, across the target's right side and bottom",
         32,
         16,
         {{{20.0f, -3.0f, 500, 1, -40, 7},
           {90.0f, 20.0f, 60000, 1, 200, -30},
           {70.0f, 60.0f, 30000, 1, 5, 80}}},
         false,
         WHOLE},
        {"perspective, across the target's right side and bottom",
         32,
         16,
         {{{20.0f, -3.0f, 500, 4, -40, 7},
           {90.0f, 20.0f, 60000, 1, 400, -30},
           {70.0f, 60.0f, 30000, 0.5f, 5, 300}}},
         true,
         WHOLE},
        {"perspective, rows ending three pixels short of the right side",
         64,
         64,
         {{{3.0f, 0.0f, 500, 3, 0, 0},
           {58.0f, 0.0f, 30000, 0.5f, 400, 0},
           {58.0f, 40.0f, 8000, 1, 400, 300}}},
         true,
         WHOLE},
        {"linear, wrapping many times and far from the origin",
         16,
         8,
         {{{1.0f, 1.0f, 100, 1, -30000, 20000},
           {60.0f, 5.0f, 50000, 1, -29000, 20300},
           {6.0f, 38.0f, 20000, 1, -30400, 19500}}},
         false,
         WHOLE,
         -0.5f,
         12.25f},
        {"perspective, wrapping many times",
         16,
         8,
         {{{1.0f, 1.0f, 100, 4, -900, 600},
           {60.0f, 5.0f, 50000, 1, 2000, 800},
           {6.0f, 38.0f, 20000, 0.5f, -400, -1500}}},
         true,
         WHOLE},
        // Positions past 32768 texels: some lanes of the fixed-point conversion take the long way.
        {"perspective, far from the origin",
         64,
         64,
         {{{0.5f, 0.5f, 100, 4, 30000, -30000},
           {60.5f, 3.5f, 40000, 1, 34000, -29000},
           {2.5f, 39.5f, 20000, 0.25f, 29000, -35000}}},
         true,
         WHOLE},
        {"linear, clipped on every side",
         64,
         32,
         {{{-10.0f, -5.0f, 100, 1, 0, 0},
           {70.0f, 2.0f, 40000, 1, 150, 10},
           {15.0f, 50.0f, 20000, 1, 20, 120}}},
         false,
         {5, 3, 37, 20}},
        {"perspective, clipped on every side",
         64,
         32,
         {{{-10.0f, -5.0f, 100, 4, 0, 0},
           {70.0f, 2.0f, 40000, 1, 450, 10},
           {15.0f, 50.0f, 20000, 0.5f, 20, 420}}},
         true,
         {5, 3, 37, 20}},
        {"perspective, sides not powers of two",
         48,
         40,
         {{{0.5f, 0.5f, 100, 4, -50, 0},
           {60.5f, 12.5f, 40000, 1, 300, 40},
           {8.5f, 39.5f, 20000, 0.25f, 0, 260}}},
         true,
         WHOLE},
        {"one colour, rows of 1 to 20 pixels",
         0,
         0,
         {{{10.2f, 1.5f, 1000, 1, 0, 0},
           {30.4f, 39.0f, 30000, 1, 0, 0},
           {10.6f, 39.0f, 9000, 1, 0, 0}}},
         false,
         WHOLE},
        {"one colour, across the target's right side and bottom",
         0,
         0,
         {{{20.0f, -3.0f, 500, 1, 0, 0},
           {90.0f, 20.0f, 60000, 1, 0, 0},
           {70.0f, 60.0f, 30000, 1, 0, 0}}},
         false,
         WHOLE},
        {"one colour, rows ending three pixels short of the right side",
         0,
         0,
         {{{3.0f, 0.0f, 500, 1, 0, 0},
           {58.0f, 0.0f, 30000, 1, 0, 0},
           {58.0f, 40.0f, 8000, 1, 0, 0}}},
         false,
         WHOLE},
        {"one colour, clipped on every side",
         0,
         0,
         {{{-10.0f, -5.0f, 100, 1, 0, 0},
           {70.0f, 2.0f, 40000, 1, 0, 0},
           {15.0f, 50.0f, 20000, 1, 0, 0}}},
         false,
         {5, 3, 37, 20}},
        {"linear, sides not powers of two",
         48,
         40,
         {{{0.5f, 0.5f, 100, 1, -50, 0},
           {60.5f, 12.5f, 40000, 1, 300, 40},
           {8.5f, 39.5f, 20000, 1, 0, 260}}},
         false,
         WHOLE},
    };
    const Way ways[] = {{"16-bit", false, true},
                        {"16-bit without depths", false, false},
                        {"8-bit", true, true},
                        {"8-bit without depths", true, false}};
    for (const Case& c : cases) {
        const bool textured = c.textureWidth > 0;
        auto image = Busy(textured ? c.textureWidth : 1, textured ? c.textureHeight : 1);
        auto texture = textured ? TextureMap::Create(&image->record) : nullptr;
        ASSERT_EQ(textured, texture != nullptr);
        for (const Way& way : ways) {
            // Untextured 8-bit triangles take the shaded fills.
            if (!textured && way.indexed) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            const Target portable = Draw(c, texture.get(), false, c.perspective, way);
            const Target wide = Draw(c, texture.get(), true, c.perspective, way);
            EXPECT_EQ(wide.bytes, portable.bytes);
            EXPECT_EQ(wide.depths, portable.depths);
            // Each case draws enough, in enough colours, and leaves pixels as they were where
            // the stored depth is nearer.
            const Target background(way.indexed);
            EXPECT_GT(wide.Drawn(background), 60);
            std::set<std::uint16_t> colours;
            int kept = 0;
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) {
                    const int i = y * WIDTH + x;
                    const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top &&
                                        y < c.clip.bottom;
                    if (!inside) {
                        EXPECT_EQ(wide.Pixel(i), background.Pixel(i)) << x << ", " << y;
                        EXPECT_EQ(wide.depths[i], background.depths[i]) << x << ", " << y;
                    }
                    if (wide.Changed(background, i)) colours.insert(wide.Pixel(i));
                    kept += y % 2 && wide.Pixel(i) == background.Pixel(i);
                }
            EXPECT_GT(colours.size(), textured ? 8u : 0u);
            if (!textured) {
                // (0.25, 0.5, 0.75) rounded to 5-6-5: (8, 32, 23).
                EXPECT_EQ(colours, std::set<std::uint16_t>{8 << 11 | 32 << 5 | 23});
            }
            EXPECT_GT(kept, 0);
            if (!way.depth) {
                // No depth is written, and pixels the depth test keeps are drawn.
                EXPECT_EQ(wide.depths, background.depths);
                const Target tested =
                    Draw(c, texture.get(), true, c.perspective, {"with depths", way.indexed, true});
                int overdrawn = 0;
                for (int i = 0; i < WIDTH * HEIGHT; ++i)
                    overdrawn += wide.Changed(background, i) && !tested.Changed(background, i);
                EXPECT_GT(overdrawn, 0);
            }
            if (way.indexed) {
                // Each pixel drawn is an entry of the last shade.
                for (const std::uint16_t colour : colours)
                    EXPECT_NE(std::find(Entries().begin() + 256, Entries().end(), colour),
                              Entries().end())
                        << colour;
            }
            if (c.perspective) {
                // The mapping really is perspective: linear would differ.
                EXPECT_NE(Draw(c, texture.get(), true, false, way).bytes, wide.bytes);
            }
        }
    }
}

// The fills that draw texels as they are see a new palette and new pixels.
TEST(RasterizerTest, TexelsFollowTheTexturesChanges) {
    auto image = rmtest::Checker(16, 16); // all index 1: red
    auto texture = TextureMap::Create(&image->record);
    ASSERT_TRUE(texture);
    const Case c{
        "square", 16,
        16,       {{{0, 0, 100, 1, 0, 0}, {WIDTH, 0, 100, 1, 16, 0}, {0, HEIGHT, 100, 1, 0, 16}}},
        false,    WHOLE};
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "portable");
        image->palette[1] = {255, 0, 0, 0};
        image->pixels.assign(image->pixels.size(), 1);
        ASSERT_TRUE(texture->Changed(true, true));
        EXPECT_EQ(Draw(c, texture.get(), wide, false).Pixel(0), 0xF800);
        image->palette[1] = {0, 0, 255, 0};
        ASSERT_TRUE(texture->Changed(false, true));
        EXPECT_EQ(Draw(c, texture.get(), wide, false).Pixel(0), 0x001F);
        image->pixels.assign(image->pixels.size(), 2); // white
        ASSERT_TRUE(texture->Changed(true, false));
        EXPECT_EQ(Draw(c, texture.get(), wide, false).Pixel(0), 0xFFFF);
    }
}

} // namespace
