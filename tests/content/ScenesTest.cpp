// The stand-in shapes and pictures on their own: what each builder refuses, that the same seed
// gives the same bytes, and the bitmap files' layout.
#include "content/pictures/Painters.h"
#include "content/scenes/Figures.h"
#include "content/scenes/Scene3DS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

std::vector<std::uint8_t> SceneBytes(const std::string& builder, const ShapeOptions& o,
                                     bool full = false) {
    Scene3DS scene;
    BuildShape(builder, o)
        .Write(scene,
               full ? std::vector<SceneAnimation>{{"Walk", 8}} : std::vector<SceneAnimation>{},
               full);
    return scene.Bytes();
}

std::string Fault(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no fault";
}

TEST(ScenesTest, BuildersRefuseWhatTheirShapesCannotTake) {
    const struct {
        const char* builder;
        std::function<void(ShapeOptions&)> change;
        const char* message;
    } cases[] = {
        {"blob", [](ShapeOptions&) {}, "unknown shape blob"},
        {"furniture", [](ShapeOptions& o) { o.style = "futon"; }, "unknown furniture style futon"},
        {"box", [](ShapeOptions& o) { o.variants = 0; }, "variants must be 1 to 16"},
        {"box", [](ShapeOptions& o) { o.parts = 17; }, "parts must be 1 to 16"},
        {"ball", [](ShapeOptions& o) { o.variants = 2, o.parts = 2; }, "either variants or"},
        {"figure", [](ShapeOptions& o) { o.wings = 3; }, "a figure has 0, 2 or 4 wings"},
        {"figure", [](ShapeOptions& o) { o.variants = 2; }, "a figure has no variants"},
        {"room", [](ShapeOptions& o) { o.furnish = 17; }, "furnish must be 0 to 16"},
        {"box", [](ShapeOptions& o) { o.size = Vector(1, 0, 1); }, "size must be positive"},
        {"ball",
         [](ShapeOptions& o) {
             o.variants = 3, o.copySizes = {2, 12};
         },
         "sizes takes one size for each variant"},
    };
    for (const auto& c : cases) {
        ShapeOptions o;
        c.change(o);
        EXPECT_NE(Fault([&] { BuildShape(c.builder, o); }).find(c.message), std::string::npos)
            << c.builder << ": " << c.message;
    }
    Scene3DS scene;
    EXPECT_NE(Fault([&] {
                  BuildShape("figure", {}).Write(scene, {{"Blink", 1}}, true);
              }).find("fewer than 2 steps"),
              std::string::npos);
}

// Copies given their own sizes are that big, each a ball of that diameter about the origin.
TEST(ScenesTest, CopiesOfTheirOwnSizesAreThatBig) {
    ShapeOptions o;
    o.variants = 7;
    o.copySizes = {2, 12, 22, 36, 49, 60, 74};
    const ShapeScene ball = BuildShape("ball", o);
    ASSERT_EQ(ball.Parts().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(ball.Parts()[i].mesh.Radius(), o.copySizes[i] / 2, 1e-3f) << i;
}

TEST(ScenesTest, TheSameSeedGivesTheSameScene) {
    for (const std::string& builder : ShapeBuilders()) {
        ShapeOptions o;
        o.size = builder == "room" ? Vector(600, 260, 500) : Vector(30, 30, 30);
        EXPECT_EQ(SceneBytes(builder, o, builder == "figure"),
                  SceneBytes(builder, o, builder == "figure"))
            << builder;
    }
    ShapeOptions a, b;
    a.size = b.size = Vector(600, 260, 500);
    b.seed = 2;
    EXPECT_NE(SceneBytes("room", a), SceneBytes("room", b));
}

// The nid's door: one part for each visual the game switches; its first texture on the tunnel
// (visual 2), its second on the closed panel (3) and the leaf (4 to 8), its third on the cheese
// (24 to 30); the leaf swings out further frame by frame.
TEST(ScenesTest, TheNidsDoorHasAPartForEachVisual) {
    ShapeOptions o;
    o.size = Vector(28, 28, 4);
    o.textures = {"ND_TUNEL", "ND_DOOR", "CHEESE"};
    const ShapeScene door = BuildShape("niddoor", o);
    ASSERT_EQ(door.Parts().size(), 31u);
    auto textureOf = [&](std::size_t part) {
        const int material = door.Parts()[part].mesh.Faces().front().material;
        return door.Materials()[static_cast<std::size_t>(material)].texture;
    };
    EXPECT_EQ(textureOf(2), "ND_TUNEL");
    EXPECT_EQ(textureOf(3), "ND_DOOR");
    for (std::size_t leaf = 4; leaf <= 8; ++leaf)
        EXPECT_EQ(textureOf(leaf), "ND_DOOR") << leaf;
    for (std::size_t wedge = 24; wedge <= 30; ++wedge)
        EXPECT_EQ(textureOf(wedge), "CHEESE") << wedge;
    // How far the leaf's free edge stands out in front of the wall.
    auto reach = [&](std::size_t part) {
        float most = -1e9f;
        for (const Vector& p : door.Parts()[part].mesh.Points())
            most = std::max(most, p.z);
        return most;
    };
    for (std::size_t leaf = 5; leaf <= 8; ++leaf)
        EXPECT_GT(reach(leaf), reach(leaf - 1)) << leaf;
    EXPECT_NE(Fault([] {
                  ShapeOptions copies;
                  copies.variants = 2;
                  BuildShape("niddoor", copies);
              }).find("no variants"),
              std::string::npos);
}

TEST(ScenesTest, ABitmapFileIsBottomUpWithPaddedRows) {
    PaintOptions o;
    Picture p = PaintTexture("checker", 5, 3, 0, 1, o);
    p.At(0, 0) = 7;
    p.At(4, 2) = 9;
    const std::vector<std::uint8_t> bmp = BitmapFile(p);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &bmp[at], 4);
        return v;
    };
    ASSERT_EQ(bmp.size(), 14u + 40 + 1024 + 3 * 8);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 14u + 40 + 1024);
    EXPECT_EQ(u32(18), 5u);
    EXPECT_EQ(u32(22), 3u);
    EXPECT_EQ(bmp[1078 + 2 * 8], 7); // the top row is stored last
    EXPECT_EQ(bmp[1078 + 4], 9);
    // The game's fixed colours sit at both ends: black first, pure green at 250.
    EXPECT_EQ(u32(54), 0u);
    EXPECT_EQ(u32(54 + 4 * 250), 0x0000FF00u);
    EXPECT_NE(Fault([] { PaintTexture("plaid", 8, 8, 0, 1, {}); }).find("unknown texture pattern"),
              std::string::npos);
    EXPECT_NE(Fault([] { PaintWindow("poster", 8, 8, {}); }).find("unknown window picture"),
              std::string::npos);
}

} // namespace
