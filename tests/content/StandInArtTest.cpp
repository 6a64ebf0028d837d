// The look of the stand-in content: every texture pattern tiles without a seam, each room's
// floor, walls and ceiling wear the textures its recipe names for them (and those are materials
// a floor or a wall is made of), the rooms' pictures differ from each other, and the whole tree
// comes out the same, byte for byte, when it is built twice.
#include "content/generator/RecipeTable.h"
#include "content/generator/Sources.h"
#include "content/generator/TableText.h"
#include "content/pictures/EffectPainters.h"
#include "content/pictures/Painters.h"
#include "content/scenes/Figures.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

float Luminance(const Picture& p, int x, int y) {
    const platform::PaletteColor& c =
        p.palette[p.pixels[static_cast<std::size_t>(y) * p.width + x]];
    return 0.3f * c.red + 0.59f * c.green + 0.11f * c.blue;
}

// How much brighter or darker the picture's wrap from its last column to its first is than its
// strongest step from one column to the next, give or take a quarter for the noise of one more
// sample (rows likewise): above 0, a seam shows.
float Seam(const Picture& p, bool columns) {
    const int n = columns ? p.width : p.height, m = columns ? p.height : p.width;
    auto step = [&](int a, int b) {
        float sum = 0;
        for (int k = 0; k < m; ++k)
            sum += std::abs(columns ? Luminance(p, a, k) - Luminance(p, b, k)
                                    : Luminance(p, k, a) - Luminance(p, k, b));
        return sum / static_cast<float>(m);
    };
    float inside = 0;
    for (int i = 0; i + 1 < n; ++i)
        inside = std::max(inside, step(i, i + 1));
    return step(n - 1, 0) - (1.25f * inside + 2.0f);
}

TEST(StandInArtTest, EveryTexturePatternTilesWithoutASeam) {
    // The glows and the sprites are drawn as decals on the textures' transparent black, never
    // tiled.
    std::set<std::string> decals{"spark", "flame"};
    decals.insert(SpritePatterns().begin(), SpritePatterns().end());
    PaintOptions o;
    o.colours = {Rgb{0.6f, 0.45f, 0.3f}, Rgb{0.3f, 0.3f, 0.35f}, Rgb{0.9f, 0.8f, 0.2f},
                 Rgb{0.2f, 0.4f, 0.8f}};
    o.lines = {"AB"};
    for (const std::string& pattern : TexturePatterns()) {
        if (decals.count(pattern)) continue;
        for (const int size : {16, 64, 128})
            for (const std::uint64_t seed : {1u, 77u}) {
                o.seed = seed;
                const Picture p = PaintTexture(pattern, size, size, 0, 1, o);
                EXPECT_LE(Seam(p, true), 0.0f) << pattern << " " << size << " seed " << seed;
                EXPECT_LE(Seam(p, false), 0.0f) << pattern << " " << size << " seed " << seed;
            }
    }
    // The measure sees a seam where there is one: a gradient dark to light down the picture.
    Picture gradient(64, 64, o.colours);
    for (int y = 0; y < 64; ++y)
        gradient.FillRect(0, y, 64, y + 1, Shade(0, static_cast<float>(y) / 63.0f));
    EXPECT_GT(Seam(gradient, false), 0.0f);
    EXPECT_LE(Seam(gradient, true), 0.0f);
}

// The rooms' models in the recipes, by name.
const char* const ROOMS[] = {"Rooms\\Garage\\GR_room.3ds",   "Rooms\\NidWalls\\WL_ROOM.3ds",
                             "Rooms\\Workshop\\WR_Room.3ds", "Rooms\\LivingRoom\\LR_ROOM.3ds",
                             "Rooms\\BobRoom\\BO_ROOM.3ds",  "Rooms\\Kitchen\\KT_ROOM.3ds",
                             "Rooms\\Hallway\\HL_ROOM.3ds",  "Rooms\\Attic\\At_room.3ds"};

std::vector<std::string> Listed(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + ",") {
        if (c != ',') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

TEST(StandInArtTest, EachRoomsSurfacesWearTheTexturesItsRecipeNamesForThem) {
    const RecipeBook book(TVEK_RECIPES);
    // What each picture is painted as, by texture name.
    std::map<std::string, std::string> painted;
    for (const std::string& table : TableFiles(TVEK_RECIPES))
        for (const TableLine& line : ReadTable(table)) {
            const std::string& source = line.words[0];
            if (source.size() < 4 || RecipeBook::Key(source.substr(source.size() - 4)) != ".mbm")
                continue;
            std::string name = source.substr(source.find_last_of("\\/") + 1);
            name = name.substr(0, name.size() - 4);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            painted[name] = line.words[1];
        }
    const std::set<std::string> floors{"concrete", "planks", "carpet", "tiles", "chequer", "rock"};
    const std::set<std::string> walls{"bricks", "planks", "wallpaper", "rock", "concrete", "tiles"};
    for (const char* room : ROOMS) {
        SCOPED_TRACE(room);
        const Recipe* recipe = book.Find(room);
        ASSERT_TRUE(recipe);
        ShapeOptions o = ShapeOptionsOf(*recipe, 1);
        ASSERT_FALSE(o.floor.empty()) << "every room names its floor";
        EXPECT_TRUE(floors.count(painted[o.floor])) << o.floor << " is " << painted[o.floor];
        for (const std::string& w : o.walls)
            EXPECT_TRUE(walls.count(painted[w])) << w << " is " << painted[w];
        for (const std::string& t :
             Listed(recipe->Text("floor", "") + "," + recipe->Text("walls", "") + "," +
                    recipe->Text("ceiling", "")))
            o.textures.push_back(t);
        for (const auto& [kind, textures] : o.details)
            for (const std::string& t : textures)
                o.textures.push_back(t);
        const ShapeScene scene = BuildShape("room", o);
        const ShapeMesh& mesh = scene.Parts().front().mesh;
        const Vector half = o.size / 2;
        int floorFaces = 0, wallFaces = 0, ceilingFaces = 0;
        for (const ShapeFace& f : mesh.Faces()) {
            const Vector& a = mesh.Points()[f.corners[0]];
            const Vector& b = mesh.Points()[f.corners[1]];
            const Vector& c = mesh.Points()[f.corners[2]];
            const std::string& texture =
                scene.Materials()[static_cast<std::size_t>(f.material)].texture;
            // The shell's own faces lie on the box's sides; what stands off them is a detail.
            if (std::abs(a.y) + std::abs(b.y) + std::abs(c.y) < 0.01f) {
                ++floorFaces;
                EXPECT_EQ(texture, o.floor);
            } else if (std::abs(a.y - o.size.y) + std::abs(b.y - o.size.y) +
                           std::abs(c.y - o.size.y) <
                       0.01f) {
                ++ceilingFaces;
                EXPECT_EQ(texture, o.ceiling);
            } else {
                auto on = [&](float Vector::*axis, float at) {
                    return std::abs(a.*axis - at) + std::abs(b.*axis - at) +
                               std::abs(c.*axis - at) <
                           0.01f;
                };
                const int wall = on(&Vector::z, half.z)    ? 0
                                 : on(&Vector::z, -half.z) ? 1
                                 : on(&Vector::x, half.x)  ? 2
                                 : on(&Vector::x, -half.x) ? 3
                                                           : -1;
                if (wall < 0) continue;
                ++wallFaces;
                EXPECT_EQ(texture, o.walls.empty()
                                       ? std::string()
                                       : o.walls[static_cast<std::size_t>(wall) % o.walls.size()])
                    << "wall " << wall;
            }
        }
        EXPECT_EQ(floorFaces, 2);
        EXPECT_EQ(ceilingFaces, 2);
        EXPECT_EQ(wallFaces, 8);
    }
}

// The rooms as a level shows them first, each against every other: a coarse grid of mean
// colours that must differ clearly somewhere.
TEST(StandInArtTest, TheRoomsPicturesStayDistinct) {
    const ScratchDirectory scratch("stand-in-rooms");
    const char* const names[] = {"Garage",  "NidWalls", "Workshop", "LivingRoom",
                                 "BobRoom", "Kitchen",  "Hallway",  "Attic"};
    std::vector<std::vector<float>> grids;
    for (const char* name : names) {
        const fs::path png = scratch.path / (std::string(name) + ".png");
        const ToolResult shown = RunTool(
            TVEK_DISPLAY_TOOL, {"--room", name, "--frames", "1", "--screenshot", png.string()},
            fs::path(TVEK_GAME_DIR) / "Exe");
        ASSERT_EQ(shown.code, 0) << name << ": " << shown.err;
        RgbPicture picture;
        ASSERT_TRUE(ReadToolPng(png, picture)) << name;
        constexpr int COLUMNS = 8, ROWS = 6;
        std::vector<float> grid(COLUMNS * ROWS * 3, 0.0f);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                for (int k = 0; k < 3; ++k)
                    grid[static_cast<std::size_t>(
                        ((y * ROWS / picture.height) * COLUMNS + x * COLUMNS / picture.width) * 3 +
                        k)] += picture.At(x, y)[k];
        for (float& v : grid)
            v /= static_cast<float>(picture.width / COLUMNS * (picture.height / ROWS));
        grids.push_back(grid);
    }
    for (std::size_t i = 0; i < grids.size(); ++i)
        for (std::size_t j = i + 1; j < grids.size(); ++j) {
            float differs = 0;
            for (std::size_t k = 0; k < grids[i].size(); ++k)
                differs += std::abs(grids[i][k] - grids[j][k]);
            differs /= static_cast<float>(grids[i].size());
            EXPECT_GT(differs, 12.0f) << names[i] << " and " << names[j] << " look alike";
        }
}

std::map<std::string, std::string> TreeBytes(const fs::path& tree) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), tree).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(StandInArtTest, TheContentTreeIsTheSameByteForByteWhenBuiltTwice) {
    const ScratchDirectory scratch("stand-in-twice");
    for (const char* tree : {"one", "two"}) {
        const ToolResult built =
            RunTool(TVEK_CONTENT_TOOL,
                    {"build", (scratch.path / tree).string(), "--recipes", TVEK_RECIPES,
                     "--parameters", TVEK_PARAMETERS, "--jobs", "2"},
                    scratch.path);
        ASSERT_EQ(built.code, 0) << built.err;
    }
    auto one = TreeBytes(scratch.path / "one"), two = TreeBytes(scratch.path / "two");
    // The registry file names its own tree.
    // The registry file names its own tree; the manifest keeps the files' times.
    for (const char* own : {"registry", "content.manifest"})
        one.erase(own), two.erase(own);
    EXPECT_GT(one.size(), 400u);
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [file, bytes] : one)
        EXPECT_TRUE(two.count(file) && two[file] == bytes) << file << " differs";
}

} // namespace
