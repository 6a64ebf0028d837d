// The stand-in shapes and pictures on their own: what each builder refuses, that the same seed
// gives the same bytes, and the bitmap files' layout.
#include "content/pictures/Painters.h"
#include "content/scenes/Figures.h"
#include "content/scenes/Scene3DS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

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

// The hero: each of the 16 subframes the game switches is the part it stands for, with the
// meshes it selects among, wearing the texture of its set by name (not by its place in the
// set, which put the cheese on the body and the eye's rings on spare balls).
TEST(ScenesTest, TheHerosPartsAreWhatTheGameSwitches) {
    ShapeOptions o;
    o.size = Vector(3.4f, 3.4f, 3.4f);
    o.parts = 16;
    o.meshes = {{0, 2}, {9, 2}, {10, 2}, {11, 5}};
    o.textures = {"CHEESE", "FLAME", "QT_EYE", "QT_GOOB", "QT_BUZZ"};
    const ShapeScene hero = BuildShape("hero", o);
    ASSERT_EQ(hero.Parts().size(), 16u);
    auto textures = [&](const ShapeMesh& mesh) {
        std::set<std::string> names;
        for (const ShapeFace& f : mesh.Faces())
            names.insert(hero.Materials()[static_cast<std::size_t>(f.material)].texture);
        names.erase("");
        return names;
    };
    const struct {
        std::size_t part;
        const char* name;
        std::size_t meshes;
        std::set<std::string> texture; // of its own mesh
    } parts[] = {
        {0, "body", 2, {}},     {1, "head", 1, {"QT_EYE"}},
        {2, "zwing", 1, {}},    {3, "zwing", 1, {}},
        {4, "wing", 1, {}},     {5, "wing", 1, {}},
        {6, "abdomen", 1, {}},  {7, "marker", 1, {"QT_BUZZ"}},
        {8, "hindlegs", 1, {}}, {9, "antenna", 2, {}},
        {10, "antenna", 2, {}}, {11, "jaws", 5, {}},
        {12, "leg", 1, {}},     {13, "leg", 1, {}},
        {14, "leg", 1, {}},     {15, "leg", 1, {}},
    };
    for (const auto& p : parts) {
        const ScenePart& part = hero.Parts()[p.part];
        EXPECT_EQ(part.name, p.name) << p.part;
        EXPECT_EQ(part.alternates.size() + 1, p.meshes) << p.part;
        EXPECT_EQ(textures(part.mesh), p.texture) << p.part;
        EXPECT_EQ(part.parent, p.part == 0 ? -1 : 0) << p.part;
    }
    // What the mandibles carry: cheese, a match, a goob, a lit match.
    const std::vector<ShapeMesh>& carried = hero.Parts()[11].alternates;
    EXPECT_EQ(textures(carried[0]), std::set<std::string>{"CHEESE"});
    EXPECT_EQ(textures(carried[1]), std::set<std::string>{});
    EXPECT_EQ(textures(carried[2]), std::set<std::string>{"QT_GOOB"});
    EXPECT_EQ(textures(carried[3]), std::set<std::string>{"FLAME"});
    // Within its collision sphere (radius 2.25): no corner of any part, at rest, lies further.
    for (std::size_t i = 0; i < hero.Parts().size(); ++i) {
        const Vector at = hero.WorldOffset(static_cast<int>(i));
        for (const Vector& p : hero.Parts()[i].mesh.Points())
            EXPECT_LE((p + at).Length(), 2.25f) << "part " << i;
    }
    EXPECT_NE(Fault([&] {
                  ShapeOptions other = o;
                  other.meshes = {{0, 2}, {11, 5}};
                  BuildShape("hero", other);
              }).find("meshes=0:2,9:2,10:2,11:5"),
              std::string::npos);
}

// Vudade hangs from a speck: his subframe 1, which the game hides once he is gone, holds every
// other part of him.
TEST(ScenesTest, ABugThatHidesHangsWholeFromItsSecondPart) {
    ShapeOptions o;
    o.size = Vector(14, 14, 14);
    o.hides = true;
    const ShapeScene bug = BuildShape("insect", o);
    ASSERT_GT(bug.Parts().size(), 3u);
    EXPECT_EQ(bug.Parts()[1].parent, 0);
    for (std::size_t i = 2; i < bug.Parts().size(); ++i) {
        int top = static_cast<int>(i);
        while (bug.Parts()[static_cast<std::size_t>(top)].parent > 1)
            top = bug.Parts()[static_cast<std::size_t>(top)].parent;
        EXPECT_EQ(bug.Parts()[static_cast<std::size_t>(top)].parent, 1) << i;
    }
    EXPECT_LT(bug.Parts()[0].mesh.Radius(), 0.5f);
}

// The zapper's body is drawn with a lit lamp on top of it: each lamp a small mesh alone, not a
// second whole ball in the same place.
TEST(ScenesTest, TheZappersLampsAreLampsAlone) {
    ShapeOptions o;
    o.size = Vector(16.6f, 16.6f, 16.6f);
    o.variants = 4;
    const ShapeScene zapper = BuildShape("zapper", o);
    ASSERT_EQ(zapper.Parts().size(), 4u);
    for (std::size_t lamp = 1; lamp < 4; ++lamp)
        EXPECT_LT(zapper.Parts()[lamp].mesh.Points().size() * 4,
                  zapper.Parts()[0].mesh.Points().size())
            << lamp;
}

// The robot bugs have the part counts their recipes give (the bucky bugs 8, the attack
// spitters 6): body, head, wings, a part for each pair of legs, then beacons; their eyes are lit
// whatever the light, and a bug within its collision sphere at rest.
TEST(ScenesTest, ARobotBugHasThePartsItsRecipeCounts) {
    const struct {
        const char* style;
        int parts, wings, legs;
        float radius;
        std::vector<std::string> names;
    } cases[] = {
        {"round",
         8,
         2,
         6,
         3.0f,
         {"body", "head", "wing", "wing", "legs", "legs", "legs", "beacon"}},
        {"long", 6, 2, 4, 3.5f, {"body", "head", "wing", "wing", "legs", "legs"}},
        {"long", 1, 0, 2, 3.5f, {"body", "head", "legs"}},
    };
    for (const auto& c : cases) {
        ShapeOptions o;
        o.size = Vector(c.radius * 2, c.radius * 2, c.radius * 2);
        o.style = c.style, o.parts = c.parts, o.wings = c.wings, o.legs = c.legs;
        const ShapeScene bug = BuildShape("robot", o);
        std::vector<std::string> names;
        for (const ScenePart& part : bug.Parts())
            names.push_back(part.name);
        EXPECT_EQ(names, c.names) << c.style << " " << c.parts;
        for (std::size_t i = 0; i < bug.Parts().size(); ++i) {
            const Vector at = bug.WorldOffset(static_cast<int>(i));
            for (const Vector& p : bug.Parts()[i].mesh.Points())
                EXPECT_LE((p + at).Length(), c.radius) << c.style << " part " << i;
        }
        bool litEyes = false;
        for (const ShapeFace& f : bug.Parts()[1].mesh.Faces()) {
            const ShapeMaterial& m = bug.Materials()[static_cast<std::size_t>(f.material)];
            litEyes = litEyes || (m.name == "accent" && m.flat);
        }
        EXPECT_TRUE(litEyes) << c.style;
    }
    ShapeOptions few;
    few.parts = 5, few.wings = 2, few.legs = 6;
    EXPECT_NE(Fault([&] { BuildShape("robot", few); }).find("7 parts at least"), std::string::npos);
}

// Dad asleep has lids of their own over his open eyes: shut (in front of the pupils) at rest
// and in his sleeping poses, rolled up above the eyes in every pose he wakes in.
TEST(ScenesTest, ASleepersLidsOpenInThePosesHeWakesIn) {
    ShapeOptions o;
    o.size = Vector(150, 150, 150);
    o.seated = o.asleep = true;
    o.arms = o.legs = 2;
    const ShapeScene dad = BuildShape("humanoid", o);
    int lids = -1;
    for (std::size_t i = 0; i < dad.Parts().size(); ++i)
        if (dad.Parts()[i].name == "lids") lids = static_cast<int>(i);
    ASSERT_GE(lids, 0);
    const ScenePart& part = dad.Parts()[static_cast<std::size_t>(lids)];
    ASSERT_EQ(dad.Parts()[static_cast<std::size_t>(part.parent)].name, "head");
    // The lids' points turned about their axis by `angle` as the animations turn them (positive
    // raises what is in front, as it raises an arm), in the head's frame.
    auto lidsAt = [&](float angle) {
        std::vector<Vector> points;
        for (const Vector& p : part.mesh.Points())
            points.push_back(part.offset + Vector(p.x,
                                                  p.y * std::cos(angle) + p.z * std::sin(angle),
                                                  p.z * std::cos(angle) - p.y * std::sin(angle)));
        return points;
    };
    // The pupils: the head's darkest points furthest ahead.
    float pupilFront = -1e9f, eyeTop = -1e9f;
    const ShapeMesh& head = dad.Parts()[static_cast<std::size_t>(part.parent)].mesh;
    for (const ShapeFace& f : head.Faces()) {
        const std::string& name = dad.Materials()[static_cast<std::size_t>(f.material)].name;
        for (const std::uint16_t c : f.corners) {
            const Vector& p = head.Points()[c];
            if (name == "dark" && std::abs(p.y - part.offset.y) < 3)
                pupilFront = std::max(pupilFront, p.z);
            if (name == "white") eyeTop = std::max(eyeTop, p.y);
        }
    }
    float shutFront = -1e9f, openLowest = 1e9f;
    for (const Vector& p : lidsAt(0.0f))
        shutFront = std::max(shutFront, p.z);
    const std::set<std::string> awake{"HitSwtch1", "HitSwtch2", "Awake", "AwakeTalk", "Stand"};
    ASSERT_EQ(part.poses.size(), awake.size());
    for (const auto& [animation, pose] : part.poses) {
        EXPECT_TRUE(awake.count(animation)) << animation;
        for (const Vector& p : lidsAt(pose.rest))
            openLowest = std::min(openLowest, p.y);
    }
    EXPECT_EQ(part.motion.rest, 0.0f);
    EXPECT_GT(shutFront, pupilFront);
    EXPECT_GT(openLowest, eyeTop - 1.0f);
    // Awake people have no lids.
    o.asleep = false;
    const ShapeScene awakePerson = BuildShape("humanoid", o);
    for (const ScenePart& p : awakePerson.Parts())
        EXPECT_NE(p.name, "lids");
}

// The stinkulator's mouth (copy 1) opens where the game throws its globs from and lights it:
// its throat faces forward just behind the nozzle point, 11.25 ahead and 2.43 up; the tank
// (copy 0) does not reach that far.
TEST(ScenesTest, TheStinkulatorsMouthIsAtItsNozzle) {
    ShapeOptions o;
    o.size = Vector(16, 10, 20);
    o.variants = 8;
    const ShapeScene machine = BuildShape("stinkulator", o);
    ASSERT_EQ(machine.Parts().size(), 8u);
    Vector throat;
    int corners = 0;
    const ShapeMesh& mouth = machine.Parts()[1].mesh;
    for (const ShapeFace& f : mouth.Faces())
        if (machine.Materials()[static_cast<std::size_t>(f.material)].name == "throat")
            for (const std::uint16_t c : f.corners)
                throat = throat + mouth.Points()[c], ++corners;
    ASSERT_GT(corners, 0);
    throat = throat * (1.0f / static_cast<float>(corners));
    EXPECT_NEAR(throat.x, 0.0f, 0.3f);
    EXPECT_NEAR(throat.y, 2.43f, 0.3f);
    EXPECT_GT(throat.z, 9.5f);
    EXPECT_LT(throat.z, 11.25f);
    float tankFront = -1e9f;
    for (const Vector& p : machine.Parts()[0].mesh.Points())
        tankFront = std::max(tankFront, p.z);
    EXPECT_LT(tankFront, 9.5f);
}

// The game points a stat spitter's forward axis at its target and, idle, along its mount: the
// turret is built about that axis, eyes and spout ahead, collar behind; its base lies under the
// place the two share, not through the turret's middle.
TEST(ScenesTest, AStatSpittersTurretLiesAlongTheAxisItIsAimedAlong) {
    ShapeOptions o;
    o.size = Vector(9, 9, 9);
    o.variants = 5;
    const ShapeScene turret = BuildShape("turret", o);
    // The dome reaches less far ahead than it is round (its collar behind it), and the visor
    // with the eyes is ahead.
    const float r = 4.5f;
    float domeAhead = -1e9f, domeBelow = 1e9f, visorBehind = 1e9f;
    const ShapeMesh& idle = turret.Parts()[0].mesh;
    for (const ShapeFace& f : idle.Faces()) {
        const std::string& name = turret.Materials()[static_cast<std::size_t>(f.material)].name;
        for (const std::uint16_t c : f.corners) {
            const Vector& p = idle.Points()[c];
            if (name == "main")
                domeAhead = std::max(domeAhead, p.z), domeBelow = std::min(domeBelow, p.y);
            if (name == "visor") visorBehind = std::min(visorBehind, p.z);
        }
    }
    EXPECT_LT(domeAhead, 0.6f * r);
    EXPECT_GT(domeBelow, -0.8f * r);
    EXPECT_GT(visorBehind, 0.2f * r);
    EXPECT_LT(visorBehind, r); // there is one
    o.size = Vector(10, 3, 10);
    o.copySizes = {3, 5, 7, 9, 10};
    const ShapeScene base = BuildShape("mount", o);
    for (std::size_t copy = 0; copy < base.Parts().size(); ++copy)
        for (const Vector& p : base.Parts()[copy].mesh.Points())
            EXPECT_LT(p.y, 0.0f) << copy;
}

// Insects are painted, not lit (a small bug against a lamp was a black blot): every material is
// drawn whatever the light, and the body is lighter on top than underneath.
TEST(ScenesTest, AnInsectIsPaintedLightAboveAndDarkBelow) {
    ShapeOptions o;
    o.size = Vector(10, 10, 10);
    o.colour = {0.5f, 0.4f, 0.3f};
    const ShapeScene bug = BuildShape("insect", o);
    for (const ShapeMaterial& m : bug.Materials())
        EXPECT_TRUE(m.flat) << m.name;
    const ScenePart& thorax = bug.Parts()[0];
    ASSERT_EQ(thorax.name, "thorax");
    float topShade = -1, bottomShade = -1, top = -1e9f, bottom = 1e9f;
    for (const ShapeFace& f : thorax.mesh.Faces()) {
        const float y = thorax.mesh.Points()[f.corners[0]].y;
        const float shade = bug.Materials()[static_cast<std::size_t>(f.material)].colour[0];
        if (y > top) top = y, topShade = shade;
        if (y < bottom) bottom = y, bottomShade = shade;
    }
    EXPECT_GT(topShade, bottomShade * 1.5f);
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
