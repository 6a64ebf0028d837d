// tvek-display --room on the build's install tree, under SDL's dummy driver: each of the eight
// rooms from its middle at texture levels 0 and 2. A picture must show the room's own colours
// (its materials, and the texels of the textures drawn at that level) over much of the screen
// and, in front, colours only its furniture has; and the eight rooms at level 0 are eight
// different pictures.
#include "ToolRun.h"
#include "content/generator/TreeChecks.h"
#include "data/files/GameData.h"
#include "render/images/RenderImage.h"
#include "render/models/SimpleModel.h"
#include "rooms/RoomAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Colours as the 16-bit screen holds them: 5, 6 and 5 bits.
using Colour565 = std::uint32_t;

// Keeps the top 5, 6 and 5 bits of each 0 to 255 channel: 200, 100, 50 becomes 25, 25, 6, which
// pack to 25 * 2048 + 25 * 32 + 6 = 52006. A value above 255 would spill into the channel to its
// left.
Colour565 Pack(int r, int g, int b) {
    return static_cast<Colour565>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Green may differ by two steps and the others by one, because a green step is 4 of 256 and a red
// or blue step is 8. The tolerance is thus about the same in each channel, enough to absorb a
// rounding difference between renderer and test.
bool Near(Colour565 a, Colour565 b) {
    const auto channel = [](Colour565 c, int shift, int mask) {
        return static_cast<int>(c >> shift) & mask;
    };
    return std::abs(channel(a, 11, 31) - channel(b, 11, 31)) <= 1 &&
           std::abs(channel(a, 5, 63) - channel(b, 5, 63)) <= 2 &&
           std::abs(channel(a, 0, 31) - channel(b, 0, 31)) <= 1;
}

bool In(const std::set<Colour565>& colours, Colour565 c) {
    // The exact lookup is the quick path; the scan over the whole set is paid for by pixels with
    // no exact match.
    if (colours.count(c)) return true;
    for (Colour565 d : colours)
        if (Near(c, d)) return true;
    return false;
}

// What a model may put on screen at the texture level: its materials' colours, and the colours
// of the texels of each texture its set draws there.
void AddColours(SimpleModel& model, int textureLevel, std::set<Colour565>& colours) {
    // The fractions are cut, not rounded, to 0 to 255: 0.5 gives 127. Near makes up for a renderer
    // that rounds the other way.
    for (const ModelMaterial& m : model.Materials())
        colours.insert(Pack(static_cast<int>(m.colour.red * 255),
                            static_cast<int>(m.colour.green * 255),
                            static_cast<int>(m.colour.blue * 255)));
    const TextureSet* set = model.GetTextureSet();
    // A model without a texture set skips the loop and adds its material colours alone.
    for (unsigned i = 0; set && i < set->Count(); ++i) {
        Texture& texture = *set->GetTexture(i);
        if (!IsDrawnAtLevel(texture, textureLevel)) continue;
        const platform::ImageRecord& image = *texture.GetImage()->GetRLImage(0);
        const auto* pixels = static_cast<const std::uint8_t*>(image.buffer1);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Pixels are one-byte palette indices. Rows are bytesPerLine apart, which need not
                // equal the width, so the offset must not be worked out from image.width.
                const platform::ImagePaletteEntry& p =
                    image.palette[pixels[y * image.bytesPerLine + x]];
                colours.insert(Pack(p.red, p.green, p.blue));
            }
    }
}

// The suite works inside Exe while its DataDisplay exists, and the order matters at both ends: the
// directory changes before the display is made, and the display goes before the old directory is
// restored.
class TvekDisplayRoomTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        before = fs::current_path();
        fs::current_path(exe);
        display = std::make_unique<DataDisplay>();
    }
    static void TearDownTestSuite() {
        display.reset();
        fs::current_path(before);
    }

    // Runs the tool as a process of its own and reads back its screenshot. It returns a value, so
    // it can use only EXPECT; after a failed run the caller's size checks are what stop the test.
    // Room and level are both in the file name, so no picture overwrites another.
    static RgbPicture Show(const std::string& room, int textureLevel) {
        const fs::path shot = scratch.path / (room + "-" + std::to_string(textureLevel) + ".png");
        const ToolResult run =
            RunTool(TVEK_DISPLAY_TOOL,
                    {"--room", room, "--texture-level", std::to_string(textureLevel), "--frames",
                     "1", "--screenshot", shot.string()},
                    exe, {{}, {"SDL_VIDEODRIVER=dummy"}});
        EXPECT_EQ(run.code, 0) << room << run.err;
        RgbPicture picture;
        EXPECT_TRUE(ReadToolPng(shot, picture)) << shot;
        return picture;
    }

    static inline const fs::path exe = fs::path(TVEK_GAME_DIR) / "Exe";
    static inline fs::path before;
    static inline std::unique_ptr<DataDisplay> display;
    static inline ScratchDirectory scratch{"tvek-display-rooms"};
};

TEST_F(TvekDisplayRoomTest, EachRoomShowsItsOwnColoursAndFurnitureAtLevelsZeroAndTwo) {
    std::vector<RgbPicture> levelZero;
    for (int level = 0; level < ROOM_COUNT; ++level) {
        RoomAssets& assets = AssetsOfRoom(level);
        const std::string name = assets.Table().className;
        // The request is followed by a sync before any model is read; the release after both
        // texture levels mirrors it.
        RequestGroup(assets.Table().Group());
        SyncGameData();
        for (int textureLevel : {0, 2}) {
            // The sets start empty for each texture level, as the textures drawn differ between
            // levels.
            std::set<Colour565> room, furniture;
            AddColours(assets.Model(), textureLevel, room);
            for (int row = 0; row < static_cast<int>(assets.Table().furniture.size()); ++row)
                AddColours(assets.FurnitureModel(row), textureLevel, furniture);
            const RgbPicture picture = Show(name, textureLevel);
            ASSERT_EQ(picture.width, 640);
            ASSERT_EQ(picture.height, 480);
            int ofRoom = 0, ofFurnitureOnly = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const std::uint8_t* p = picture.At(x, y);
                    const Colour565 c = Pack(p[0], p[1], p[2]);
                    // The room is asked first, so a colour that both have counts for the room and
                    // the second counter holds only what furniture alone can explain.
                    if (In(room, c))
                        ++ofRoom;
                    else if (In(furniture, c))
                        ++ofFurnitureOnly;
                }
            const int all = picture.width * picture.height;
            // Of 307200 pixels, more than 76800 must be the room's and, below, more than 3072 the
            // furniture's alone.
            EXPECT_GT(ofRoom, all / 4) << name << " at texture level " << textureLevel;
            // Level 1 is held to the room's colours only.
            if (level != 1) {
                EXPECT_GT(ofFurnitureOnly, all / 100)
                    << name << " at texture level " << textureLevel;
            }
            // Pushed in level order, so an index into levelZero is also the level number that
            // RoomTableOf takes below.
            if (textureLevel == 0) levelZero.push_back(picture);
        }
        ReleaseGroup(assets.Table().Group());
        SyncGameData();
    }
    // Starting b at a + 1 compares each pair once and no picture with itself.
    for (std::size_t a = 0; a < levelZero.size(); ++a)
        for (std::size_t b = a + 1; b < levelZero.size(); ++b) {
            // Counts pixels, not bytes: a pixel adds 1 however many of its channels differ. More
            // than half, 153600 of 307200, must differ.
            std::size_t differ = 0;
            for (std::size_t i = 0; i + 2 < levelZero[a].rgb.size(); i += 3)
                differ += levelZero[a].rgb[i] != levelZero[b].rgb[i] ||
                          levelZero[a].rgb[i + 1] != levelZero[b].rgb[i + 1] ||
                          levelZero[a].rgb[i + 2] != levelZero[b].rgb[i + 2];
            EXPECT_GT(differ, levelZero[a].rgb.size() / 3 / 2)
                << RoomTableOf(static_cast<int>(a)).className << " and "
                << RoomTableOf(static_cast<int>(b)).className;
        }
}

} // namespace
