// tvek-display --movie: a movie of the install tree played in the game's window, 16 and 8 bits,
// its picture at a frame as the file holds it; a missing movie ends in the player's message.
#include "ToolRun.h"
#include "content/movies/SmackerWriter.h"
#include "platform/video/Movie.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The 8-bit components a 6-bit colour shows as, within what 5-6-5 loses.
bool Near(const std::uint8_t* rgb, SmackerColor c) {
    const int want[3] = {c.red * 255 / 63, c.green * 255 / 63, c.blue * 255 / 63};
    for (int i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - want[i]) > 9) return false;
    return true;
}

TEST(TvekDisplayMovieTest, AMoviePlaysToTheFrameAskedInEachDepth) {
    // The movie the build wrote into the install tree, played from the tree's Exe as the game
    // plays it.
    const ScratchDirectory dir("tvek-display-movie");
    const fs::path exe = fs::path(TVEK_GAME_DIR) / "Exe";
    // Frame 11 as the player decodes it from the tree's file.
    auto file =
        platform::Movie::OpenFile((fs::path(TVEK_GAME_DIR) / "Video/m_prolog.smk").string());
    ASSERT_TRUE(file);
    const int frames = file->FrameCount();
    SmackerFrame frame;
    for (int f = 0; f <= 11; ++f) {
        ASSERT_TRUE(file->DecodeFrame());
        file->GoToNextFrame();
    }
    frame.pixels.assign(file->Pixels(), file->Pixels() + 320 * 240);
    for (int i = 0; i < 256; ++i)
        frame.palette[i] = {file->Palette()[i].red, file->Palette()[i].green,
                            file->Palette()[i].blue};
    for (const char* mode : {"640x480x16", "640x480x8"}) {
        SCOPED_TRACE(mode);
        const fs::path shot = dir.path / "shot.png";
        const ToolResult run = RunTool(TVEK_DISPLAY_TOOL,
                                       {"--mode", mode, "--movie", "m_prolog", "--frames", "12",
                                        "--screenshot", shot.string()},
                                       exe, {{}, {"SDL_VIDEODRIVER=dummy"}});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("movie m_prolog, " + std::to_string(frames) +
                               " frames at 10.0 frames a second"),
                  std::string::npos)
            << run.out;
        RgbPicture picture;
        ASSERT_TRUE(ReadToolPng(shot, picture));
        ASSERT_EQ(picture.width, 640);
        // Frame 11, each pixel doubled.
        for (int y = 1; y < 240; y += 17)
            for (int x = 3; x < 320; x += 23) {
                const std::uint8_t index = frame.pixels[static_cast<std::size_t>(y) * 320 + x];
                ASSERT_TRUE(Near(picture.At(2 * x + 1, 2 * y + 1), frame.palette[index]))
                    << x << "," << y;
            }
    }
    // A movie the video folder does not hold: the player's message and the file.
    const ToolResult missing = RunTool(TVEK_DISPLAY_TOOL, {"--movie", "m_none", "--frames", "1"},
                                       exe, {{}, {"SDL_VIDEODRIVER=dummy"}});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("Fatal error in Tolvek Bugs: Unable to open Video file.  Please "
                               "make sure the Tolvek Bug CD is in the drive."),
              std::string::npos)
        << missing.err;
    EXPECT_NE(missing.err.find("m_none.smk"), std::string::npos) << missing.err;
}

} // namespace
