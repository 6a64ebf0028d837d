// The level maps are maps: each is the plan of its level's layout file (the room's outline where
// its recipe makes the room, the nid's door and the hero's start where the layout puts them,
// checked on the picture at the layout's coordinates), the tree holds exactly that picture, a
// moved door moves on the map, and no two maps look alike.
#include "LayoutThings.h"

#include "content/generator/LevelMaps.h"
#include "content/pictures/Picture.h"
#include "platform/files/Files.h"
#include "rooms/RoomTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* MAP_FILES[8] = {"mo_garage",  "mo_nidswall", "mo_workshop", "mo_livingrm",
                                      "mo_bobroom", "mo_kitchen",  "mo_hallway",  "mo_attic"};

const RecipeBook& Book() {
    static const RecipeBook book(TVEK_RECIPES);
    return book;
}

const Words& Maps() {
    static const Words words = Words::Read(std::string(TVEK_WORDS) + "/maps.txt");
    return words;
}

std::string Layout(int level) {
    std::ifstream in(std::string(TVEK_RECIPES) + "/files/" + LevelLayoutOf(level).fileName +
                     ".txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map's picture and frame, as the build draws it (the build's seed is 1).
struct Drawn {
    Picture picture;
    MapFrame frame;
};

Drawn Draw(int level, const LevelPlan& plan) {
    const MapCaptions captions = CaptionsOfLevel(level, Maps());
    const Recipe* recipe = Book().Find(std::string("icons\\") + MAP_FILES[level] + ".bmp");
    EXPECT_NE(recipe, nullptr);
    const std::vector<Rgb> colours = recipe->Colours("colours");
    EXPECT_EQ(colours.size(), 3u);
    return {PaintLevelMap(plan, captions, {colours.at(0), colours.at(1), colours.at(2)}),
            FrameOfMap(plan, captions)};
}

std::uint8_t At(const Drawn& d, float x, float z) {
    return d.picture.pixels[static_cast<std::size_t>(d.frame.Y(z)) * MAP_WIDTH +
                            static_cast<std::size_t>(d.frame.X(x))];
}

// The share of points along a wall (the four walls of the room, corner to corner) drawn as wall.
float WallShare(const Drawn& d, float x0, float z0, float x1, float z1) {
    int wall = 0;
    constexpr int SAMPLES = 40;
    for (int i = 0; i <= SAMPLES; ++i) {
        const float t = static_cast<float>(i) / SAMPLES;
        wall += At(d, x0 + (x1 - x0) * t, z0 + (z1 - z0) * t) == MAP_WALL;
    }
    return static_cast<float>(wall) / (SAMPLES + 1);
}

void ExpectAMapOfItsLayout(int level, const Drawn& d, const std::string& layout) {
    // The outline: the room its recipe makes, about the origin.
    const RoomTable& room = RoomTableOf(level);
    const Recipe* recipe =
        Book().Find(std::string(room.roomDirectory) + "\\" + room.proxy + ".3ds");
    ASSERT_NE(recipe, nullptr) << level;
    const Vector size = recipe->Size("size", Vector());
    EXPECT_FLOAT_EQ(d.frame.low.x, -size.x / 2) << level;
    EXPECT_FLOAT_EQ(d.frame.high.x, size.x / 2) << level;
    EXPECT_FLOAT_EQ(d.frame.low.z, -size.z / 2) << level;
    EXPECT_FLOAT_EQ(d.frame.high.z, size.z / 2) << level;
    const float w = size.x / 2, n = size.z / 2;
    for (const auto& [x, z] : {std::pair{-w, -n}, {w, -n}, {-w, n}, {w, n}})
        EXPECT_EQ(At(d, x, z), MAP_WALL) << level << " corner " << x << ", " << z;
    EXPECT_GT(WallShare(d, -w, n, w, n), 0.75f) << level << " north wall";
    EXPECT_GT(WallShare(d, -w, -n, w, -n), 0.75f) << level << " south wall";
    EXPECT_GT(WallShare(d, -w, -n, -w, n), 0.75f) << level << " west wall";
    EXPECT_GT(WallShare(d, w, -n, w, n), 0.75f) << level << " east wall";
    // North is up, east is right, and the room is big on the picture.
    EXPECT_LT(d.frame.Y(n), d.frame.Y(-n));
    EXPECT_LT(d.frame.X(-w), d.frame.X(w));
    EXPECT_GT(std::max(d.frame.X(w) - d.frame.X(-w), d.frame.Y(-n) - d.frame.Y(n)), 300);

    // The nid's doors and the hero's start where the layout puts them.
    int doors = 0;
    for (const LayoutThing& thing : LayoutThings(level, layout)) {
        const Position p = PositionOf(thing.record);
        if (thing.className == "NidDoor") {
            ++doors;
            EXPECT_EQ(At(d, p.x, p.z), MAP_NID_DOOR) << level << " door at " << p.x << ", " << p.z;
        } else if (thing.className == "Tolvek") {
            EXPECT_EQ(At(d, p.x, p.z), MAP_HERO) << level << " hero at " << p.x << ", " << p.z;
        }
    }
    EXPECT_EQ(doors, level == 7 ? 0 : 1) << level;
}

TEST(LevelMapTest, EachMapIsThePlanOfItsLayoutAndTheTreeHoldsIt) {
    for (int level = 0; level < 8; ++level) {
        const Drawn d = Draw(level, PlanOfLevel(level, Book(), 1));
        ExpectAMapOfItsLayout(level, d, Layout(level));

        // The tree holds this very picture.
        std::vector<std::uint8_t> tree;
        ASSERT_TRUE(platform::ReadFile(
            std::string(TVEK_GAME_DIR) + "/Assets/icons/" + MAP_FILES[level] + ".bmp", tree))
            << MAP_FILES[level];
        const std::vector<std::uint8_t> drawn = BitmapFile(d.picture);
        ASSERT_EQ(tree.size(), drawn.size()) << level;
        EXPECT_TRUE(tree == drawn) << MAP_FILES[level] << " is not the plan of its layout";
    }
}

TEST(LevelMapTest, AMovedDoorMovesOnTheMap) {
    const std::string before = "Position(130.0, 14.0, -348.0)";
    std::string layout = Layout(0);
    const std::size_t at = layout.find(before);
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, before.size(), "Position(-150.0, 14.0, -348.0)");
    const Drawn d = Draw(0, PlanOfLayout(0, layout, Book(), 1));
    ExpectAMapOfItsLayout(0, d, layout);
    EXPECT_EQ(At(d, -150.0f, -348.0f), MAP_NID_DOOR);
    EXPECT_EQ(At(d, 130.0f, -350.0f), MAP_WALL);
}

TEST(LevelMapTest, NoTwoMapsLookAlike) {
    std::vector<std::vector<std::uint8_t>> maps;
    for (int level = 0; level < 8; ++level) {
        std::vector<std::uint8_t> tree;
        ASSERT_TRUE(platform::ReadFile(
            std::string(TVEK_GAME_DIR) + "/Assets/icons/" + MAP_FILES[level] + ".bmp", tree));
        maps.push_back(tree);
    }
    // Bottom-up rows of palette indices after the 256 colours.
    auto rgb = [](const std::vector<std::uint8_t>& file, std::size_t pixel, int channel) {
        return static_cast<int>(file[14 + 40 + 4 * file[14 + 40 + 1024 + pixel] + channel]);
    };
    for (std::size_t i = 0; i < maps.size(); ++i)
        for (std::size_t j = i + 1; j < maps.size(); ++j) {
            std::size_t differ = 0;
            for (std::size_t p = 0; p < MAP_WIDTH * MAP_HEIGHT; ++p) {
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d += std::abs(rgb(maps[i], p, c) - rgb(maps[j], p, c));
                differ += d > 48;
            }
            EXPECT_GT(differ, MAP_WIDTH * MAP_HEIGHT / 5)
                << MAP_FILES[i] << " and " << MAP_FILES[j] << " look alike";
        }
}

} // namespace
