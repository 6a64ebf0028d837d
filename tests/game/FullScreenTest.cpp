// The game's first start as it comes (full screen, the small display) on a real X display of the
// game's own size or larger, 640 x 480 to 1920 x 1080: the program is driven by a script of input
// and takes shots of its window ("shot FILE"), with no mouse ever moving. Every screen must fill
// the same rectangle, the game's display scaled to the desktop with its shape kept and centred,
// black bars outside it; the title's buttons show at once, before and after the name dialog; the
// dialog lies over the middle of the picture at a readable size; the pause picture and the menu bar
// lie on the picture; in play the head-up display shows whole. The shots stay in the build's
// tests/game/shots folder for a person, as PNG.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/surfaces/PngFile.h"

namespace fs = std::filesystem;

namespace {

const std::string PROGRAM = TVEK_PROGRAM;
const fs::path GAME_DIR = TVEK_GAME_DIR;

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint16_t> pixels; // 5-6-5, as the window was read
    std::uint16_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

bool ReadPpm(const fs::path& path, Shot& shot) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int depth = 0;
    if (!(in >> magic >> shot.width >> shot.height >> depth) || magic != "P6" || depth != 255)
        return false;
    in.get();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(shot.width) * shot.height * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return false;
    shot.pixels.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] = static_cast<std::uint16_t>(
            (bytes[3 * i] >> 3) << 11 | (bytes[3 * i + 1] >> 2) << 5 | bytes[3 * i + 2] >> 3);
    return true;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    int count = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The pixels of one colour in a rectangle [x0, x1) x [y0, y1), and their bounds.
Box Find(const Shot& shot, int x0, int y0, int x1, int y1, std::uint16_t colour) {
    Box box{x1, y1, -1, -1, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (shot.At(x, y) == colour) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

int NotBlack(const Shot& shot, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += shot.At(x, y) != 0;
    return count;
}

constexpr std::uint16_t FACE = 0xC618;        // the controls' grey (192, 192, 192)
constexpr std::uint16_t WHITE = 0xFFFF;       // the pause picture's letters
constexpr std::uint16_t LIVES_BADGE = 0x40E2; // the head-up lives icon's dark brick, in play
constexpr std::uint16_t ZAPS_BADGE = 0x1865;  // the zaps icon's dark violet

struct Desktop {
    int width, height;
};

class FullScreenTest : public testing::TestWithParam<Desktop> {
protected:
    FullScreenTest() : scratch("tvek-full-screen") {
        for (const char* folder : {"Data", "Control", "Assets", "Video", "help"})
            fs::create_directory_symlink(GAME_DIR / folder, scratch.path / folder);
        fs::create_directory(scratch.path / "Exe");
        std::ofstream(scratch.path / "registry")
            << "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe="
            << (scratch.path / "Exe").string()
            << "\n[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n2=1\n";
    }
    ScratchDirectory scratch;
};

TEST_P(FullScreenTest, EveryScreenFillsTheGamesRectangleOnAWideVirtualXDisplay) {
    const Desktop desktop = GetParam();
    const std::string size = std::to_string(desktop.width) + "x" + std::to_string(desktop.height);
    const fs::path shots = scratch.path / "shots";
    fs::create_directory(shots);
    const char* names[] = {"title", "dialog", "title-after-dialog", "play", "pause", "menu"};
    std::ofstream(scratch.path / "script")
        << "state 14\nwait 30\n"
        << "shot " << (shots / "title.ppm").string() << "\n"
        << "key n\nwait 10\n" // Nouveau: the name dialog
        << "shot " << (shots / "dialog.ppm").string() << "\n"
        << "type abc\nkey enter\nwait 10\n"
        << "shot " << (shots / "title-after-dialog.ppm").string() << "\n"
        << "key enter\nstate 1\nwait 240\n" // Jouer, past the level map
        << "shot " << (shots / "play.ppm").string() << "\n"
        << "key escape\nstate 2\nwait 10\n"
        << "shot " << (shots / "pause.ppm").string() << "\n"
        << "menubar\nwait 5\n"
        << "shot " << (shots / "menu.ppm").string() << "\n"
        << "key escape\nwait 3\nmenu 40093\nwait 3\nkey enter\n"; // Quitter, confirmed
    ToolEnvironment environment;
    environment.unset = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    environment.set = {
        "SDL_AUDIODRIVER=dummy", "TVEK_REGISTRY=" + (scratch.path / "registry").string(),
        "TVEK_SCRIPT=" + (scratch.path / "script").string(), "TVEK_TRACE=1", "TVEK_SEED=7"};
    RunningTool tool(TVEK_XVFB_RUN,
                     {"-a", "-s", "-screen 0 " + size + "x24 -nolisten tcp", PROGRAM, "-noMovies"},
                     scratch.path / "Exe", environment);
    ASSERT_TRUE(tool.Started());
    const ToolResult run = tool.Wait(std::chrono::seconds(120));
    ASSERT_EQ(run.code, 0) << run.err;

    // The game's 4:3 display scaled to the desktop, centred.
    const int shownW = std::min(desktop.width, desktop.height * 4 / 3);
    const int shownH = shownW * 3 / 4;
    const int left = (desktop.width - shownW) / 2, top = (desktop.height - shownH) / 2;
    const int right = left + shownW, bottom = top + shownH;
    const fs::path kept = fs::path(TVEK_SHOTS_DIR);
    fs::create_directories(kept);
    for (const char* name : names) {
        Shot shot;
        ASSERT_TRUE(ReadPpm(shots / (std::string(name) + ".ppm"), shot)) << name;
        ASSERT_EQ(shot.width, desktop.width) << name;
        ASSERT_EQ(shot.height, desktop.height) << name;
        EXPECT_TRUE(
            platform::WritePng565((kept / (std::string(name) + "_" + size + ".png")).string(),
                                  shot.pixels, shot.width, shot.height));
        // Black bars outside the rectangle.
        const int bars = NotBlack(shot, 0, 0, shot.width, top) +
                         NotBlack(shot, 0, bottom, shot.width, shot.height) +
                         NotBlack(shot, 0, top, left, bottom) +
                         NotBlack(shot, right, top, shot.width, bottom);
        EXPECT_EQ(bars, 0) << name << " on " << size;
    }
    const auto load = [&](const char* name) {
        Shot shot;
        ReadPpm(shots / (std::string(name) + ".ppm"), shot);
        return shot;
    };
    // The title and play reach every edge of the rectangle: a band a hundredth deep along each
    // side is mostly not black.
    for (const char* name : {"title", "play"}) {
        const Shot shot = load(name);
        const int band = std::max(2, shownH / 100);
        const struct {
            const char* side;
            int x0, y0, x1, y1;
        } sides[] = {{"top", left, top, right, top + band},
                     {"bottom", left, bottom - band, right, bottom},
                     {"left", left, top, left + band, bottom},
                     {"right", right - band, top, right, bottom}};
        for (const auto& s : sides) {
            const int area = (s.x1 - s.x0) * (s.y1 - s.y0);
            EXPECT_GT(NotBlack(shot, s.x0, s.y0, s.x1, s.y1), area / 2)
                << name << " does not reach the " << s.side << " edge on " << size;
        }
    }
    // The head-up display, at the picture's right, whole: the lives icon (its dark brick badge)
    // lies below the picture's top edge and is as tall as the zaps icon (its dark violet one).
    {
        const Shot shot = load("play");
        const Box lives = Find(shot, right - shownW / 4, top, right, bottom, LIVES_BADGE);
        const Box zaps = Find(shot, right - shownW / 4, top, right, bottom, ZAPS_BADGE);
        ASSERT_GT(lives.count, 0) << size;
        ASSERT_GT(zaps.count, 0) << size;
        EXPECT_GT(lives.top, top) << size;
        EXPECT_NEAR(lives.Height(), zaps.Height(), shownH / 240 + 1) << size;
        EXPECT_LT(lives.bottom, zaps.top) << size;
        EXPECT_LT(zaps.bottom, bottom - 1) << size;
    }
    // The title's buttons show without the mouse, before and after the dialog, in the lowest
    // sixth of the picture and across it.
    for (const char* name : {"title", "title-after-dialog"}) {
        const Box buttons = Find(load(name), left, bottom - shownH / 6, right, bottom, FACE);
        EXPECT_GT(buttons.count, shownW * shownH / 200) << name << " on " << size;
        EXPECT_LT(buttons.left, left + shownW / 8) << name << " on " << size;
        EXPECT_GT(buttons.right, right - shownW / 8) << name << " on " << size;
    }
    // The name dialog: centred over the picture, between a third and nine tenths of its width.
    {
        const Shot shot = load("dialog");
        const Box face = Find(shot, left, top + shownH / 6, right, bottom - shownH / 6, FACE);
        ASSERT_GT(face.count, 0) << size;
        EXPECT_NEAR((face.left + face.right) / 2.0, (left + right) / 2.0, shownW / 50.0) << size;
        EXPECT_NEAR((face.top + face.bottom) / 2.0, (top + bottom) / 2.0, shownH / 20.0) << size;
        EXPECT_GT(face.Width(), shownW / 3) << size;
        EXPECT_LT(face.Width(), shownW * 9 / 10) << size;
    }
    // Paused: the menu bar runs along the picture's top, and the pause picture's letters lie in
    // its middle (the open menu's highlight is white too: the pause alone).
    for (const char* name : {"pause", "menu"}) {
        const Shot shot = load(name);
        const int row = top + 2;
        EXPECT_GT(Find(shot, left, row, right, row + 1, FACE).count, shownW * 3 / 4)
            << name << " on " << size;
        if (std::string(name) != "pause") continue;
        const Box letters = Find(shot, left, top + shownH / 10, right, bottom, WHITE);
        ASSERT_GT(letters.count, 0) << name << " on " << size;
        EXPECT_NEAR((letters.left + letters.right) / 2.0, (left + right) / 2.0, shownW / 20.0)
            << name << " on " << size;
        EXPECT_NEAR((letters.top + letters.bottom) / 2.0, (top + bottom) / 2.0, shownH / 10.0)
            << name << " on " << size;
    }
    // The menu opened from the bar drops below it, on the picture.
    {
        const Box popup =
            Find(load("menu"), left, top + shownH / 20, left + shownW / 2, top + shownH / 4, FACE);
        EXPECT_GT(popup.count, shownW * shownH / 200) << size;
    }
}

// Windowed at 640 x 480 on a desktop of that size the window with its menu strip would be 640 x
// 500, its bottom rows off the screen: it is scaled down to fit, its shape kept, the title in it.
TEST(SmallDesktopTest, AWindowNeverOutgrowsTheDesktop) {
    ScratchDirectory scratch("tvek-small-desktop");
    for (const char* folder : {"Data", "Control", "Assets", "Video", "help"})
        fs::create_directory_symlink(GAME_DIR / folder, scratch.path / folder);
    fs::create_directory(scratch.path / "Exe");
    std::ofstream(scratch.path / "registry")
        << "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe="
        << (scratch.path / "Exe").string()
        << "\n[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n2=1\n";
    const fs::path shot = scratch.path / "window.ppm";
    // The screen settings from the title's second row: a window, "Haute résolution".
    std::ofstream(scratch.path / "script")
        << "state 14\nbutton 0\nwait 3\ntype abc\nkey enter\nwait 3\nbutton 5\nwait 3\n"
        << "control 1010\nwait 2\ncontrol 1019\nwait 2\ncontrol 1\nwait 30\n"
        << "shot " << shot.string() << "\nclose\nwait 3\nkey enter\n";
    ToolEnvironment environment;
    environment.unset = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    environment.set = {
        "SDL_AUDIODRIVER=dummy", "TVEK_REGISTRY=" + (scratch.path / "registry").string(),
        "TVEK_SCRIPT=" + (scratch.path / "script").string(), "TVEK_TRACE=1", "TVEK_SEED=7"};
    RunningTool tool(TVEK_XVFB_RUN,
                     {"-a", "-s", "-screen 0 640x480x24 -nolisten tcp", PROGRAM, "-noMovies"},
                     scratch.path / "Exe", environment);
    ASSERT_TRUE(tool.Started());
    const ToolResult run = tool.Wait(std::chrono::seconds(120));
    ASSERT_EQ(run.code, 0) << run.err;
    Shot window;
    ASSERT_TRUE(ReadPpm(shot, window));
    EXPECT_LE(window.width, 640);
    EXPECT_LE(window.height, 480);
    EXPECT_NEAR(window.width * 500.0 / window.height, 640.0, 2.0)
        << window.width << " x " << window.height;
    EXPECT_GT(NotBlack(window, 0, 0, window.width, window.height), window.width * window.height / 2)
        << "the title, scaled";
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenTest,
                         testing::Values(Desktop{640, 480}, Desktop{800, 600}, Desktop{1280, 1024},
                                         Desktop{1920, 1080}),
                         [](const testing::TestParamInfo<Desktop>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
