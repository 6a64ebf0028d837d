// tvek-display run as a person or a script runs it: the pictures it writes hold the whole
// screen in every kind of screen; without a display it stops at once and says what to do; Ctrl+C
// and SIGTERM end it the orderly way.
#include "ToolRun.h"
#include "render/display/Color.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The 8-bit-a-channel colour a PNG holds for a colour, within what 5-6-5 and the palette lose.
bool Near(const std::uint8_t* rgb, const Color& color) {
    const float want[3] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - want[i] * 255.0f) > 10.0f) return false;
    return true;
}

std::string Hex(const std::uint8_t* rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

// Under the offscreen driver, as the README shows it, whose desktop is 1024 x 768.
ToolResult Show(const std::vector<std::string>& args, const fs::path& shot, RgbPicture& picture) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--screenshot", shot.string()});
    const ToolResult run =
        RunTool(TVEK_DISPLAY_TOOL, all, shot.parent_path(), {{}, {"SDL_VIDEODRIVER=offscreen"}});
    if (run.code == 0) ReadToolPng(shot, picture);
    return run;
}

// The test picture: four ramps across the top (grey, red, green, blue, 59 steps each, over the
// rendered width), dark blue below. Each screenshot is the whole 640 x 480 screen, the ramps at
// their places whatever the depth, the kind of screen or the rendered size.
TEST(TvekDisplayTest, TheTestPictureIsWholeInEveryKindOfScreen) {
    const ScratchDirectory dir("tvek-display-test");
    const struct {
        std::vector<std::string> args;
        int renderWidth;
    } cases[] = {
        {{"--mode", "640x480x16"}, 640},
        {{"--mode", "640x480x16", "--fullscreen"}, 640},
        {{"--mode", "640x480x8"}, 640},
        {{"--mode", "640x480x16", "--render", "320x240"}, 320},
        {{"--mode", "640x480x8", "--render", "320x240"}, 320},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--scene", "test", "--frames", "3"});
        std::string name;
        for (const std::string& arg : c.args)
            name += arg + " ";
        RgbPicture picture;
        const ToolResult run = Show(args, dir.path / "test.png", picture);
        ASSERT_EQ(run.code, 0) << name << run.err;
        EXPECT_NE(run.out.find("wrote "), std::string::npos) << run.out;
        ASSERT_EQ(picture.width, 640) << name;
        ASSERT_EQ(picture.height, 480) << name;
        const double scale = 640.0 / c.renderWidth;
        const int band = c.renderWidth * 3 / 4 / 12; // the rendered height is 3/4 of the width
        for (int ramp = 0; ramp < 4; ++ramp) {
            for (int step : {0, 20, 40}) {
                const float v = step / 58.0f;
                const Color want = ramp == 0   ? Color(v, v, v, 0)
                                   : ramp == 1 ? Color(v, 0, 0, 0)
                                   : ramp == 2 ? Color(0, v, 0, 0)
                                               : Color(0, 0, v, 0);
                const double left = step * c.renderWidth / 59,
                             right = (step + 1) * c.renderWidth / 59;
                const int x = static_cast<int>((left + right) / 2 * scale);
                const int y = static_cast<int>((ramp * band + band / 2.0) * scale);
                EXPECT_TRUE(Near(picture.At(x, y), want))
                    << name << " ramp " << ramp << " step " << step << " at " << x << "," << y
                    << " shows " << Hex(picture.At(x, y));
            }
        }
        EXPECT_TRUE(Near(picture.At(630, 470), COLOR_DARK_BLUE))
            << name << " shows " << Hex(picture.At(630, 470));
    }
}

// The 3D scene after ten frames: the same pixels windowed and in full screen (whose window fills
// a 1024 x 768 desktop); in 8 bits the same shapes: the red pyramid on the right, the green ball
// in the middle, the chequered cube on the left, black in the bottom right corner.
TEST(TvekDisplayTest, The3DSceneIsWholeInEveryKindOfScreen) {
    const ScratchDirectory dir("tvek-display-3d");
    RgbPicture windowed, full, indexed;
    for (auto [args, picture] :
         {std::pair<std::vector<std::string>, RgbPicture*>{{"--mode", "640x480x16"}, &windowed},
          {{"--mode", "640x480x16", "--fullscreen"}, &full},
          {{"--mode", "640x480x8"}, &indexed}}) {
        args.insert(args.end(), {"--frames", "10"}); // the default scene
        const ToolResult run = Show(args, dir.path / "3d.png", *picture);
        ASSERT_EQ(run.code, 0) << args[1] << run.err;
        ASSERT_EQ(picture->width, 640);
        ASSERT_EQ(picture->height, 480);
    }
    EXPECT_EQ(windowed.rgb, full.rgb);
    for (const RgbPicture* picture : {&windowed, &indexed}) {
        const std::uint8_t* pyramid = picture->At(530, 300);
        EXPECT_TRUE(pyramid[0] > 2 * pyramid[1] && pyramid[0] > 2 * pyramid[2]) << Hex(pyramid);
        const std::uint8_t* ball = picture->At(290, 220);
        EXPECT_TRUE(ball[1] > 2 * ball[0] && ball[1] > ball[2]) << Hex(ball);
        const std::uint8_t* cube = picture->At(100, 250);
        EXPECT_GT(cube[0] + cube[1] + cube[2], 200) << Hex(cube);
        const std::uint8_t* corner = picture->At(620, 460);
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << Hex(corner);
    }
}

// No display at all, or one that cannot be opened: it stops at once, says why and what to do,
// and opens nothing.
TEST(TvekDisplayTest, WithoutADisplayItStopsAndSaysWhatToDo) {
    const ScratchDirectory dir("tvek-display-none");
    const ToolEnvironment none{{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
                               {}};
    const ToolEnvironment unreachable{{"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
                                      {"DISPLAY=:64999"}};
    const struct {
        const ToolEnvironment& environment;
        const char* why;
    } cases[] = {
        {none, "tvek-display: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {unreachable, "tvek-display: no display: could not open DISPLAY=:64999\n"},
    };
    for (const auto& c : cases) {
        RunningTool tool(TVEK_DISPLAY_TOOL, {"--scene", "3d"}, dir.path, c.environment);
        const ToolResult run = tool.Wait(std::chrono::seconds(20));
        EXPECT_EQ(run.code, 1) << c.why;
        EXPECT_EQ(run.err.rfind(c.why, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("set DISPLAY"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("SDL_VIDEODRIVER=offscreen tvek-display --frames N --screenshot "
                               "FILE.png"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Ctrl+C quits as Escape and the close box do, even when started from a script with SIGINT
// ignored; so does SIGTERM. The orderly end still writes the screenshot.
TEST(TvekDisplayTest, InterruptAndTerminateQuitInOrder) {
    const ScratchDirectory dir("tvek-display-signal");
    for (const int number : {SIGINT, SIGTERM}) {
        const fs::path shot = dir.path / ("signal-" + std::to_string(number) + ".png");
        ToolEnvironment environment;
        environment.ignoreInterrupt = true;
        RunningTool tool(TVEK_DISPLAY_TOOL, {"--screenshot", shot.string()}, dir.path, environment);
        ASSERT_TRUE(tool.Started());
        ASSERT_TRUE(tool.WaitForOutput("tvek-display: 640x480", std::chrono::seconds(30)));
        tool.Signal(number);
        const ToolResult run = tool.Wait(std::chrono::seconds(10));
        EXPECT_EQ(run.code, 0) << number << run.err;
        EXPECT_NE(run.out.find("wrote " + shot.string() + " (640x480)"), std::string::npos)
            << run.out;
        RgbPicture picture;
        EXPECT_TRUE(ReadToolPng(shot, picture));
    }
}

} // namespace
