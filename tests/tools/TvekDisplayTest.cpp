// tvek-display run as a person or a script runs it: the pictures it writes hold the whole
// screen in every kind of screen; the play scene is seen and heard; without a display it stops at
// once and says what to do; Ctrl+C and SIGTERM end it the orderly way.
#include "ToolRun.h"
#include "content/sounds/StandInWave.h"
#include "render/display/Color.h"
#include "tests/audio/MixSearch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// Under the offscreen driver, as docs/tvek-display.md shows it, whose desktop is 1024 x 768.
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

// The play scene after 30 frames of the game's tick: the room (its chequered floor and far wall),
// balls of all four colours, sprites and the crate's texture are in the picture, and a second run
// draws the same picture.
TEST(TvekDisplayTest, ThePlaySceneShowsTheRoomAndTheThingsInIt) {
    const ScratchDirectory dir("tvek-display-play");
    RgbPicture first, again;
    for (RgbPicture* picture : {&first, &again}) {
        const ToolResult run =
            Show({"--scene", "play", "--frames", "30"}, dir.path / "play.png", *picture);
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(picture->width, 640);
        ASSERT_EQ(picture->height, 480);
    }
    EXPECT_EQ(first.rgb, again.rgb);

    // The texels as the scene writes them; the balls by their hue, lit.
    const Color floorLight(200 / 255.0f, 200 / 255.0f, 196 / 255.0f, 0),
        floorDark(96 / 255.0f, 96 / 255.0f, 104 / 255.0f, 0), farWall(0.35f, 0.45f, 0.60f, 0),
        star(1.0f, 230 / 255.0f, 40 / 255.0f, 0), heart(230 / 255.0f, 30 / 255.0f, 60 / 255.0f, 0),
        crate(230 / 255.0f, 120 / 255.0f, 20 / 255.0f, 0);
    const struct {
        const char* name;
        std::function<bool(const std::uint8_t*)> is;
        int least;
    } parts[] = {
        {"light floor squares", [&](const std::uint8_t* p) { return Near(p, floorLight); }, 20000},
        {"dark floor squares", [&](const std::uint8_t* p) { return Near(p, floorDark); }, 20000},
        {"far wall", [&](const std::uint8_t* p) { return Near(p, farWall); }, 5000},
        {"stars", [&](const std::uint8_t* p) { return Near(p, star); }, 300},
        {"hearts", [&](const std::uint8_t* p) { return Near(p, heart); }, 50},
        {"crate", [&](const std::uint8_t* p) { return Near(p, crate); }, 50},
        {"red balls",
         [](const std::uint8_t* p) { return p[0] > 120 && p[0] > 3 * p[1] && p[0] > 3 * p[2]; },
         1000},
        {"green balls",
         [](const std::uint8_t* p) { return p[1] > 100 && p[1] > 2 * p[0] && p[1] > 2 * p[2]; },
         1000},
        {"blue balls",
         [](const std::uint8_t* p) { return p[2] > 100 && p[2] > 2 * p[0] && 2 * p[2] > 3 * p[1]; },
         1000},
        {"yellow balls",
         [&](const std::uint8_t* p) {
             return p[0] > 120 && p[1] > 120 && 3 * p[2] < p[0] && !Near(p, star);
         },
         1000},
    };
    for (const auto& part : parts) {
        int count = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                count += part.is(first.At(x, y)) ? 1 : 0;
        EXPECT_GE(count, part.least) << part.name;
    }
}

// The play scene heard: 90 frames at the game's pace, the card's output written by SDL's disk
// driver (8-bit stereo at 22050 Hz). Both ears hold the balls' ping, the stars' zing (a chirp,
// looked for at two points of its octave) and the crate's whirr, each far louder than a frequency
// nothing in the scene plays.
TEST(TvekDisplayTest, ThePlaySceneIsHeardThroughTheDiskDriver) {
    const ScratchDirectory dir("tvek-display-heard");
    const fs::path capture = dir.path / "capture.raw";
    const ToolResult run =
        RunTool(TVEK_DISPLAY_TOOL, {"--scene", "play", "--frames", "90", "--paced"}, dir.path,
                {{},
                 {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk",
                  "SDL_DISKAUDIOFILE=" + capture.string()}});
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream file(capture, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    // The frames alone take a second and a half.
    ASSERT_GT(bytes.size(), 2u * 22050);
    Channel ears[2];
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        for (int ear = 0; ear < 2; ++ear)
            ears[ear].push_back(static_cast<std::uint8_t>(bytes[i + ear]) - 128.0);

    const StandInShape ping = DescribeStandIn("ping"), zing = DescribeStandIn("zing"),
                       whirr = DescribeStandIn("whirr");
    ASSERT_EQ(ping.kind, StandInShape::TONE);
    ASSERT_EQ(whirr.kind, StandInShape::TONE);
    ASSERT_EQ(zing.kind, StandInShape::CHIRP);
    ASSERT_TRUE(zing.rising);
    // A tone of amplitude 20 has a power of 100; the quiet frequency stays below a tenth of that.
    constexpr double HEARD = 100.0, UNHEARD = 10.0;
    constexpr std::size_t FRAME = 735, SHORT = 256; // a chirp moves on within a frame
    const struct {
        const char* name;
        double frequency;
        std::size_t window;
    } heard[] = {
        {"ping", ping.frequency, FRAME},
        {"whirr", whirr.frequency, FRAME},
        {"zing, a third up", zing.frequency * std::pow(2.0, 1.0 / 3.0), SHORT},
        {"zing, two thirds up", zing.frequency * std::pow(2.0, 2.0 / 3.0), SHORT},
    };
    for (const Channel& ear : ears) {
        for (const auto& sound : heard)
            EXPECT_GT(Loudest(ear, sound.frequency, sound.window), HEARD) << sound.name;
        EXPECT_LT(Loudest(ear, 2500.0, FRAME), UNHEARD);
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
// ignored; so does SIGTERM. The orderly end still writes the screenshot. The same holds for the
// play scene, paced by the game's own tick.
TEST(TvekDisplayTest, InterruptAndTerminateQuitInOrder) {
    const ScratchDirectory dir("tvek-display-signal");
    const struct {
        int number;
        const char* scene;
    } cases[] = {{SIGINT, "3d"}, {SIGTERM, "3d"}, {SIGINT, "play"}};
    for (const auto [number, scene] : cases) {
        const fs::path shot = dir.path / ("signal-" + std::to_string(number) + ".png");
        ToolEnvironment environment;
        environment.ignoreInterrupt = true;
        RunningTool tool(TVEK_DISPLAY_TOOL, {"--scene", scene, "--screenshot", shot.string()},
                         dir.path, environment);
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
