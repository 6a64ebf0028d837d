// The launcher's pictures as the generator writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/DibFile.h"
#include "tests/TempFolder.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;

const char* const PICTURES[] = {"main.bmp", "more.bmp", "ab_pendrel.bmp", "ab_corvane.bmp",
                                "ab_tolvek.bmp"};

std::string Bytes(const std::string& path) {
    return ReadWholeFile(path);
}

class LauncherPicturesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    std::string Generate(const std::string& seed) {
        const std::string out = folder + "/seed" + seed;
        fs::create_directories(out);
        const ToolResult run = RunTool(TVEK_PICTURES_TOOL, {"--seed", seed, out}, ".");
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        return out;
    }
    TempFolder temp{"tvek-pictures"};
    const std::string folder = temp.Path();
};

// The build's pictures are seed 1; the same seed gives the same bytes, another seed others.
TEST_F(LauncherPicturesTest, TheSeedDecides) {
    const std::string one = Generate("1"), two = Generate("2");
    for (const char* picture : PICTURES) {
        const auto built = Bytes(std::string(TVEK_GAME_DIR) + "/" + picture);
        EXPECT_EQ(Bytes(one + "/" + picture), built) << picture;
        EXPECT_NE(Bytes(two + "/" + picture), built) << picture;
    }
}

// Each is a picture the launcher draws: 640 x 480, 8 bits; the title in its colour at the top;
// the rows of the buttons one plain colour, so that the buttons sit on a band of their own.
TEST_F(LauncherPicturesTest, EachHasItsTitleAndRoomForTheButtons) {
    for (const char* picture : PICTURES) {
        const auto bytes = Bytes(std::string(TVEK_GAME_DIR) + "/" + picture);
        DibPicture dib;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        ASSERT_TRUE(ReadDibFile(data, bytes.size(), dib)) << picture;
        EXPECT_EQ(dib.width, 640);
        EXPECT_EQ(dib.height, 480);
        const auto at = [&](int x, int y) {
            return dib.pixels[static_cast<std::size_t>(y) * 640 + x];
        };
        int title = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 640; ++x) {
                const platform::RgbColor& c = dib.colours[at(x, y)];
                title += c.red == 255 && c.green == 224 && c.blue == 64;
            }
        }
        EXPECT_GT(title, 300) << picture;
        int other = 0;
        for (int y = 345; y < 448; ++y)
            for (int x = 0; x < 640; ++x)
                other += at(x, y) != at(0, 345);
        EXPECT_EQ(other, 0) << picture;
    }
}

// A folder it cannot write into is a plain failure that names the file.
TEST_F(LauncherPicturesTest, AFolderItCannotWriteFails) {
    const std::string missing = folder + "/missing";
    const ToolResult run = RunTool(TVEK_PICTURES_TOOL, {missing}, ".");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "tvek-launcher-pictures: cannot write " + missing + "/main.bmp\n");
    EXPECT_FALSE(fs::exists(missing));
}

} // namespace
