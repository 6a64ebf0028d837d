#include "platform/window/MainWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/clock/Clock.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/surfaces/DisplayDevice.h"
#include "platform/surfaces/FrameConversion.h"
#include "platform/window/WindowManager.h"

#include "WindowManagerStandIn.h"

namespace {

using platform::MainWindow;
using platform::MessageId;
using platform::WindowMessage;

std::vector<WindowMessage> received;
std::int64_t now = 0;

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        received.clear();
        platform::RegisterWindowClass(
            "Test#Class", [](MainWindow&, const WindowMessage& m) { received.push_back(m); });
        window = MainWindow::Create("Test#Class", "Tolvek Bug", 64, 48);
        ASSERT_NE(window, nullptr);
        window->PumpMessages();
        received.clear();
    }
    void TearDown() override {
        window.reset();
        platform::UnregisterWindowClass("Test#Class");
        platform::SetClockSource(nullptr);
    }
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, NeedsARegisteredClass) {
    EXPECT_EQ(MainWindow::Create("No#Such#Class", "x", 10, 10), nullptr);
    EXPECT_FALSE(platform::RegisterWindowClass("Test#Class", nullptr));
    EXPECT_EQ(window->Title(), "Tolvek Bug");
}

TEST_F(MainWindowTest, MovingAndTheMenuStripReportTheClientCorner) {
    window->MoveTo(30, 40);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, MessageId::Move);
    EXPECT_EQ(received[0].x, 30);
    EXPECT_EQ(received[0].y, 40);
    window->SetMenuStrip(true);
    int x = 0, y = 0;
    window->ClientOrigin(x, y);
    EXPECT_EQ(y, 40 + platform::MENU_STRIP_HEIGHT);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].y, 40 + platform::MENU_STRIP_HEIGHT);
    window->MoveTo(30, 40); // no move: no message
    EXPECT_EQ(received.size(), 2u);
}

// Windowed over the desktop's picture a moved client area shows another part of it: the next pump
// sends Paint, after the rest, once however often it moved. A client area that shows its own
// picture, or the full screen, is not painted for a move.
TEST_F(MainWindowTest, AMovedClientAreaOverTheDesktopIsPaintedAgain) {
    platform::PixelSurface desktop(platform::SurfaceRole::Primary, platform::Placement::Video, 200,
                                   150, platform::FORMAT_RGB565);
    const auto paints = [] {
        return std::count_if(received.begin(), received.end(),
                             [](const WindowMessage& m) { return m.id == MessageId::Paint; });
    };
    struct Case {
        const char* name;
        platform::ScreenPlacement placement;
        bool fullScreen;
        long painted;
    };
    const Case cases[] = {
        {"windowed over the desktop", platform::ScreenPlacement::Desktop, false, 1},
        {"windowed, its own picture", platform::ScreenPlacement::ClientArea, false, 0},
        {"full screen", platform::ScreenPlacement::Desktop, true, 0},
    };
    for (const Case& c : cases) {
        window->SetFullScreen(c.fullScreen);
        window->SetScreen(&desktop, c.placement);
        window->MoveTo(0, 0);
        window->PumpMessages();
        received.clear();
        window->MoveTo(30, 40);
        window->MoveTo(31, 40);
        window->Post({MessageId::KeyDown, 'A', 0, 0});
        EXPECT_EQ(paints(), 0) << c.name << ": not at once";
        window->PumpMessages();
        EXPECT_EQ(paints(), c.painted) << c.name;
        if (c.painted) EXPECT_EQ(received.back().id, MessageId::Paint) << c.name << ": last";
        window->PumpMessages();
        EXPECT_EQ(paints(), c.painted) << c.name << ": once";
    }
    window->SetFullScreen(false);
    window->SetScreen(nullptr);
}

// Each of the mouse's three buttons reaches the procedure, pressed and released, in the picture.
TEST_F(MainWindowTest, TheThreeMouseButtonsArriveAsTheirMessages) {
    struct Case {
        std::uint8_t button;
        MessageId down, up;
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, MessageId::LeftButtonDown, MessageId::LeftButtonUp},
        {SDL_BUTTON_RIGHT, MessageId::RightButtonDown, MessageId::RightButtonUp},
        {SDL_BUTTON_MIDDLE, MessageId::MiddleButtonDown, MessageId::MiddleButtonUp}};
    for (const Case& c : cases) {
        received.clear();
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = c.button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = 10;
            event.button.y = 20;
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
        window->PumpMessages();
        std::vector<MessageId> ids;
        for (const WindowMessage& m : received)
            if (m.id != MessageId::MouseMove) ids.push_back(m.id);
        EXPECT_EQ(ids, (std::vector<MessageId>{c.down, c.up})) << int(c.button);
    }
}

TEST_F(MainWindowTest, TimersArriveAsMessagesWhenDue) {
    now = 1000;
    platform::SetClockSource([] { return now; });
    window->SetTimer(1, 1000);
    window->SetTimer(7, 300);
    now = 1299;
    window->PumpMessages();
    EXPECT_TRUE(received.empty());
    now = 1300;
    window->PumpMessages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, MessageId::Timer);
    EXPECT_EQ(received[0].value, 7u);
    window->KillTimer(7);
    now = 2000;
    window->PumpMessages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].value, 1u);
    EXPECT_TRUE(window->HasTimer(1));
    EXPECT_FALSE(window->HasTimer(7));
}

// A surface whose pixels all differ from their neighbours, so a shifted or cut picture shows.
struct Pattern {
    Pattern(int width, int height, platform::PixelFormat format)
        : surface(platform::SurfaceRole::Primary, platform::Placement::Video, width, height,
                  format),
          palette(std::make_shared<platform::SurfacePalette>()) {
        for (int i = 0; i < 256; ++i) {
            palette->colors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                  static_cast<std::uint8_t>(i * 7), 0};
        }
        if (format.indexed) surface.SetPalette(palette);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                surface.SetPixelAt(x, y,
                                   (x * 31 + y * 977 + (format.indexed ? 0 : x * y)) &
                                       (format.indexed ? 0xFF : 0xFFFF));
        }
    }
    // The 5-6-5 colour the screen shows for the pixel.
    std::uint16_t Shown(int x, int y) const {
        const std::uint32_t value = surface.PixelAt(x, y);
        if (!surface.Format().indexed) return static_cast<std::uint16_t>(value);
        const auto& e = palette->colors[value];
        return static_cast<std::uint16_t>((e.red >> 3) << 11 | (e.green >> 2) << 5 | e.blue >> 3);
    }
    platform::PixelSurface surface;
    std::shared_ptr<platform::SurfacePalette> palette;
};

// A desktop-sized primary with a pattern; the window shows the part under its client area.
TEST_F(MainWindowTest, APresentedFrameReadsBackAsTheSurface) {
    struct Case {
        const char* name;
        platform::PixelFormat format;
        int x, y;
    };
    for (const Case& c : {Case{"16-bit", platform::FORMAT_RGB565, 5, 7},
                          Case{"8-bit", platform::FORMAT_INDEXED8, 0, 0}}) {
        Pattern primary(100, 80, c.format);
        window->MoveTo(c.x, c.y);
        window->SetScreen(&primary.surface);
        window->Present();
        std::vector<std::uint16_t> shown;
        int w = 0, h = 0;
        ASSERT_TRUE(window->ReadScreen(shown, w, h)) << c.name;
        ASSERT_EQ(w, 64);
        ASSERT_EQ(h, 48);
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (shown[static_cast<std::size_t>(y) * w + x] != primary.Shown(c.x + x, c.y + y))
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        window->SetScreen(nullptr);
    }
}

// Full screen on a desktop larger than the game's screen (the test drivers' desktop is 1024 x
// 768; under a virtual X display it is whatever the server has): the whole picture, scaled with
// its aspect kept and centred, black bars around it; the screen read back is the picture itself;
// the mouse reports client coordinates. Windowed, the menu strip sits above the picture, unscaled.
TEST_F(MainWindowTest, TheWholePictureFillsTheDesktopWithItsAspectKept) {
    int desktopW = 0, desktopH = 0;
    platform::DesktopSize(desktopW, desktopH);
    ASSERT_GT(desktopW, 640);
    ASSERT_GT(desktopH, 480);
    struct Case {
        int width, height;
        platform::PixelFormat format;
        bool fullScreen;
        // In full screen, the part of the screen that is the client area (none: all of it).
        platform::PixelRect part{};
    };
    const Case cases[] = {
        {640, 480, platform::FORMAT_RGB565, true},
        {640, 480, platform::FORMAT_INDEXED8, true},
        {320, 240, platform::FORMAT_RGB565, true},
        {320, 240, platform::FORMAT_INDEXED8, true},
        {512, 384, platform::FORMAT_RGB565, true},
        {640, 300, platform::FORMAT_INDEXED8, true},
        {640, 300, platform::FORMAT_RGB565, false},
        {640, 480, platform::FORMAT_RGB565, true, {160, 120, 480, 360}},
        {640, 480, platform::FORMAT_INDEXED8, true, {0, 90, 640, 390}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.format.indexed ? " 8-bit" : " 16-bit") +
                                 (c.fullScreen ? " full screen" : " windowed") +
                                 (c.part.Width() > 0 ? " part" : "");
        window->SetFullScreen(c.fullScreen);
        window->SetMenuStrip(!c.fullScreen);
        window->SetClientSize(c.width, c.height);
        window->SetFullScreenPart(c.part);
        window->MoveTo(0, 0);
        // Windowed, the primary is the desktop and the client area shows its part at the origin;
        // in full screen the primary is the screen, and the client area the part asked for.
        int ox = 0, oy = 0;
        window->ClientOrigin(ox, oy);
        const int cw = window->ClientWidth(), ch = window->ClientHeight();
        EXPECT_EQ(cw, c.part.Width() > 0 ? c.part.Width() : c.width) << name;
        EXPECT_EQ(ch, c.part.Height() > 0 ? c.part.Height() : c.height) << name;
        if (c.fullScreen) {
            EXPECT_EQ(ox, c.part.left) << name;
            EXPECT_EQ(oy, c.part.top) << name;
        }
        Pattern primary(c.fullScreen ? c.width : c.width + ox,
                        c.fullScreen ? c.height : c.height + oy, c.format);
        window->SetScreen(&primary.surface);
        // An X server resizes the window when it gets to it, and OpenGL follows a frame later.
        std::vector<std::uint16_t> out;
        int outW = 0, outH = 0;
        const int wantW = c.fullScreen ? desktopW : c.width;
        const int wantH = c.fullScreen ? desktopH : c.height + platform::MENU_STRIP_HEIGHT;
        for (int tries = 0, settled = 0; tries < 200 && settled < 3; ++tries) {
            window->PumpMessages();
            ASSERT_TRUE(window->ReadWindow(out, outW, outH)) << name;
            settled = outW == wantW && outH == wantH ? settled + 1 : 0;
            if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(outW, wantW) << name;
        ASSERT_EQ(outH, wantH) << name;

        std::vector<std::uint16_t> screen;
        int w = 0, h = 0;
        ASSERT_TRUE(window->ReadScreen(screen, w, h)) << name;
        ASSERT_EQ(w, cw);
        ASSERT_EQ(h, ch);
        int wrongScreen = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrongScreen +=
                    screen[static_cast<std::size_t>(y) * w + x] != primary.Shown(ox + x, oy + y);
        EXPECT_EQ(wrongScreen, 0) << name;

        // Where the picture must be: the largest of its shape that fits, centred.
        const int strip = c.fullScreen ? 0 : platform::MENU_STRIP_HEIGHT;
        const double scale =
            std::min(static_cast<double>(outW) / cw, static_cast<double>(outH) / (ch + strip));
        const int shownW = static_cast<int>(std::lround(cw * scale));
        const int shownH = static_cast<int>(std::lround((ch + strip) * scale));
        const int left = (outW - shownW) / 2, top = (outH - shownH) / 2;
        EXPECT_TRUE(shownW == outW || shownH == outH) << name;
        const double pictureTop = top + strip * scale;
        int wrongPicture = 0, wrongBars = 0, wrongStrip = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int sx = static_cast<int>(left + (x + 0.5) * scale);
                const int sy = static_cast<int>(pictureTop + (y + 0.5) * scale);
                wrongPicture +=
                    out[static_cast<std::size_t>(sy) * outW + sx] != primary.Shown(ox + x, oy + y);
            }
        }
        for (int y = 0; y < outH; ++y) {
            for (int x = 0; x < outW; ++x) {
                const std::uint16_t pixel = out[static_cast<std::size_t>(y) * outW + x];
                if (x < left || x >= left + shownW || y < top || y >= top + shownH)
                    wrongBars += pixel != 0;
                else if (y < top + strip * scale - 1)
                    wrongStrip += pixel != platform::Rgb565(192, 192, 192);
            }
        }
        EXPECT_EQ(wrongPicture, 0) << name;
        EXPECT_EQ(wrongBars, 0) << name;
        EXPECT_EQ(wrongStrip, 0) << name;

        // The mouse over the picture's corners and centre, in client coordinates.
        const struct {
            double x, y;
            int clientX, clientY;
        } points[] = {{0.5, 0.5, 0, 0},
                      {cw - 0.5, ch - 0.5, cw - 1, ch - 1},
                      {cw / 2.0 + 0.5, ch / 2.0 + 0.5, cw / 2, ch / 2}};
        for (const auto& p : points) {
            int x = static_cast<int>(left + p.x * scale),
                y = static_cast<int>(pictureTop + p.y * scale);
            window->WindowToClient(x, y);
            EXPECT_EQ(x, p.clientX) << name;
            EXPECT_EQ(y, p.clientY) << name;
        }
        window->SetScreen(nullptr);
        window->SetFullScreenPart({});
    }
}

// What a Present leaves in the window, read at the window's own 32 bits (the software renderer
// keeps it after presenting).
std::vector<std::uint32_t> Shown32(MainWindow& window, int& width, int& height) {
    SDL_GetRendererOutputSize(window.Renderer(), &width, &height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(window.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4) != 0)
        pixels.clear();
    return pixels;
}

// Under the software renderer a picture shown unscaled and filling the window is widened straight
// into the window's surface; every other way goes through the texture. Either way the window
// shows exactly what the texture shows, overlay on top, black where the primary ends.
TEST_F(MainWindowTest, TheStraightPictureIsTheTexturedOne) {
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(window->Renderer(), &info), 0);
    if (!(info.flags & SDL_RENDERER_SOFTWARE)) GTEST_SKIP() << "a hardware renderer draws";
    int desktopW = 0, desktopH = 0;
    platform::DesktopSize(desktopW, desktopH);
    struct Case {
        const char* name;
        platform::PixelFormat format;
        bool fullScreen, strip, overlay;
        int width, height; // 0: the desktop's
        int x, y;          // windowed: where the client area lies on the primary
        bool straight;
        platform::PixelRect part{}; // full screen: the part of the screen shown
    };
    const Case cases[] = {
        {"16-bit windowed, strip", platform::FORMAT_RGB565, false, true, false, 640, 300, 0, 0,
         true},
        {"16-bit windowed, strip, overlay", platform::FORMAT_RGB565, false, true, true, 64, 48, 0,
         0, true},
        {"16-bit windowed, partly off the primary", platform::FORMAT_RGB565, false, false, false,
         64, 48, 60, 50, true},
        {"8-bit windowed", platform::FORMAT_INDEXED8, false, false, false, 64, 48, 3, 5, true},
        {"16-bit full screen at the desktop's size", platform::FORMAT_RGB565, true, false, true, 0,
         0, 0, 0, true},
        {"8-bit full screen at the desktop's size", platform::FORMAT_INDEXED8, true, false, false,
         0, 0, 0, 0, true},
        {"16-bit full screen, scaled", platform::FORMAT_RGB565, true, false, false, 640, 480, 0, 0,
         true},
        {"8-bit full screen, scaled, overlay", platform::FORMAT_INDEXED8, true, false, true, 320,
         240, 0, 0, true},
        {"16-bit full screen, scaled, odd size", platform::FORMAT_RGB565, true, false, false, 333,
         207, 0, 0, true},
        {"16-bit full screen, a part scaled",
         platform::FORMAT_RGB565,
         true,
         false,
         true,
         640,
         480,
         0,
         0,
         true,
         {160, 120, 480, 360}},
        {"8-bit full screen, a letterbox part scaled",
         platform::FORMAT_INDEXED8,
         true,
         false,
         false,
         640,
         480,
         0,
         0,
         true,
         {0, 90, 640, 390}},
    };
    for (const Case& c : cases) {
        const int width = c.width ? c.width : desktopW, height = c.height ? c.height : desktopH;
        window->SetFullScreen(c.fullScreen);
        window->SetMenuStrip(c.strip);
        window->SetClientSize(width, height);
        window->SetFullScreenPart(c.part);
        window->MoveTo(c.x, c.y);
        window->PumpMessages();
        int ox = 0, oy = 0;
        window->ClientOrigin(ox, oy);
        Pattern primary(c.fullScreen ? width : 100, c.fullScreen ? height : 80, c.format);
        primary.surface.SetPixelAt(0, 0, 0); // black, as the widening gives it
        window->SetScreen(&primary.surface);
        // Half-transparent over the picture's corner.
        if (c.overlay)
            window->SetOverlay([&] {
                SDL_SetRenderDrawColor(window->Renderer(), 200, 40, 90, 128);
                const SDL_Rect box{2, 3, 20, 10};
                SDL_RenderFillRect(window->Renderer(), &box);
            });
        int w = 0, h = 0, refW = 0, refH = 0;
        window->Present();
        const bool straight = window->DrewStraight();
        const std::vector<std::uint32_t> shown = Shown32(*window, w, h);
        platform::MainWindow::UseStraightDrawing(false);
        window->Present();
        const bool referenceStraight = window->DrewStraight();
        const std::vector<std::uint32_t> reference = Shown32(*window, refW, refH);
        platform::MainWindow::UseStraightDrawing(true);
        window->SetOverlay(nullptr);
        window->SetScreen(nullptr);
        window->SetFullScreenPart({});

        EXPECT_EQ(straight, c.straight) << c.name;
        EXPECT_FALSE(referenceStraight) << c.name;
        ASSERT_FALSE(shown.empty()) << c.name;
        ASSERT_EQ(w, refW) << c.name;
        ASSERT_EQ(h, refH) << c.name;
        int differ = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            differ += (shown[i] & 0xFFFFFF) != (reference[i] & 0xFFFFFF);
        EXPECT_EQ(differ, 0) << c.name;
        if (c.fullScreen && (c.width != 0 || c.part.Width() > 0)) continue;
        // Unscaled: each pixel of the picture is its own, off the primary black.
        const int top = h - height;
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int px = ox + x, py = oy + y;
                const bool on = px < primary.surface.Width() && py < primary.surface.Height();
                const std::uint32_t pixel = shown[static_cast<std::size_t>(top + y) * w + x];
                const std::uint16_t want = on ? primary.Shown(px, py) : 0;
                const std::uint16_t got =
                    platform::Rgb565(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
                // The overlay's box lies in the window's pixels (the strip's corner is its origin).
                const bool underOverlay =
                    c.overlay && x >= 2 && x < 22 && top + y >= 3 && top + y < 13;
                wrong += !underOverlay && got != want;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// Ctrl+C and SIGTERM close the window as the close box does, even when the shell started the
// program with SIGINT ignored; with the last window gone the old disposition is back.
TEST(MainWindowSignals, InterruptAndTerminateCloseTheWindow) {
    for (const int number : {SIGINT, SIGTERM}) {
        received.clear();
        std::signal(number, SIG_IGN);
        platform::RegisterWindowClass(
            "Test#Class", [](MainWindow&, const WindowMessage& m) { received.push_back(m); });
        auto window = MainWindow::Create("Test#Class", "Tolvek Bug", 64, 48);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->PumpMessages());
        std::raise(number);
        EXPECT_FALSE(window->PumpMessages()) << number;
        int closes = 0;
        for (const WindowMessage& m : received)
            closes += m.id == MessageId::Close;
        EXPECT_EQ(closes, 1) << number;
        window.reset();
        platform::UnregisterWindowClass("Test#Class");
        struct sigaction now {};
        sigaction(number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << number;
        std::signal(number, SIG_DFL);
    }
}

// Caught before the window exists (the launcher, once marked as running), a quit signal is kept for
// the first window, whose first pump closes it; with that window gone the old disposition is back.
TEST(MainWindowSignals, ASignalBeforeTheWindowClosesItOnceCaught) {
    for (const int number : {SIGINT, SIGTERM}) {
        received.clear();
        std::signal(number, SIG_IGN);
        platform::CatchQuitSignalsBeforeTheWindow();
        std::raise(number);
        platform::RegisterWindowClass(
            "Test#Class", [](MainWindow&, const WindowMessage& m) { received.push_back(m); });
        auto window = MainWindow::Create("Test#Class", "Tolvek Bug", 64, 48);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->PumpMessages()) << number;
        EXPECT_EQ(std::count_if(received.begin(), received.end(),
                                [](const WindowMessage& m) { return m.id == MessageId::Close; }),
                  1)
            << number;
        window.reset();
        platform::UnregisterWindowClass("Test#Class");
        struct sigaction now {};
        sigaction(number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << number;
        std::signal(number, SIG_DFL);
    }
}

// Reading the game's picture is no showing of it: the window still takes up the change.
TEST_F(MainWindowTest, AReadScreenLeavesTheChangeForTheWindowToShow) {
    platform::PixelSurface primary(platform::SurfaceRole::Primary, platform::Placement::Video, 64,
                                   48, platform::FORMAT_RGB565);
    primary.ColorFill(primary.Bounds(), 0x0000);
    window->MoveTo(0, 0);
    window->SetScreen(&primary);
    window->Present();
    primary.ColorFill(primary.Bounds(), 0xF800);
    std::vector<std::uint16_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadScreen(pixels, w, h));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xF800), 64 * 48);
    window->PumpMessages();
    ASSERT_TRUE(window->ReadWindow(pixels, w, h));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xF800), w * h);
    window->SetScreen(nullptr);
}

TEST_F(MainWindowTest, ThePartOffTheDesktopShowsBlack) {
    platform::PixelSurface primary(platform::SurfaceRole::Primary, platform::Placement::Video, 70,
                                   50, platform::FORMAT_RGB565);
    primary.ColorFill(primary.Bounds(), 0xFFFF);
    window->MoveTo(20, 10); // 14 columns and 8 rows lie beyond the desktop's 70 x 50
    window->SetScreen(&primary);
    std::vector<std::uint16_t> shown;
    int w = 0, h = 0;
    window->Present();
    ASSERT_TRUE(window->ReadScreen(shown, w, h));
    EXPECT_EQ(shown[0], 0xFFFF);
    EXPECT_EQ(shown[49], 0xFFFF);
    EXPECT_EQ(shown[50], 0x0000);
    EXPECT_EQ(shown[static_cast<std::size_t>(39) * w], 0xFFFF);
    EXPECT_EQ(shown[static_cast<std::size_t>(40) * w], 0x0000);
    window->SetScreen(nullptr);
}

// What a hardware renderer could draw with: a DRM render node or NVIDIA's control device. A card
// node alone is a display without a renderer of its own (the firmware's frame buffer).
TEST(GraphicsDevice, IsARenderNodeOrNvidiasDevice) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<const char*> files; // under the devices folder
        const char* found;              // "" for none
    };
    const Case cases[] = {
        {"nothing", {}, ""},
        {"an empty dri folder", {"dri/"}, ""},
        {"a card node alone", {"dri/card0", "dri/by-path/"}, ""},
        {"a render node", {"dri/card0", "dri/renderD128"}, "dri/renderD128"},
        {"NVIDIA's device", {"nvidiactl", "nvidia0"}, "nvidiactl"},
        {"other devices", {"null", "snd/", "nvidia-modeset-like"}, ""},
    };
    const fs::path root = fs::temp_directory_path() / ("tvek-devices-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string file : c.files) {
            if (file.back() == '/') {
                fs::create_directories(root / file);
                continue;
            }
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file).put('\0');
        }
        EXPECT_EQ(platform::GraphicsDevice(root.string()),
                  *c.found ? (root / c.found).string() : std::string());
    }
    fs::remove_all(root);
    EXPECT_EQ(platform::GraphicsDevice(root.string()), "");
}

// On a real display without a graphics device the window takes the software path at once: no
// OpenGL library comes into the process.
TEST_F(MainWindowTest, NoOpenGlIsLoadedWithoutAGraphicsDevice) {
    if (!platform::HasRealDisplay()) GTEST_SKIP() << "no real display";
    if (!platform::GraphicsDevice().empty()) GTEST_SKIP() << "a graphics device is here";
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(window->Renderer(), &info), 0);
    EXPECT_STREQ(info.name, "software");
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    std::vector<std::string> mapped;
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libGL") != std::string::npos || line.find("/libEGL") != std::string::npos ||
            line.find("/libLLVM") != std::string::npos)
            mapped.push_back(line);
    EXPECT_EQ(mapped, std::vector<std::string>{});
}

// Full screen is asked of a window manager, where one runs; with none (a bare X server) nobody
// would answer, and the window covers the display on its own. Either way it covers the display.
TEST_F(MainWindowTest, FullScreenIsAskedOfAWindowManager) {
    if (!platform::HasRealDisplay()) GTEST_SKIP() << "no real display";
    SDL_Window* sdlWindow = SDL_RenderGetWindow(window->Renderer());
    ASSERT_NE(sdlWindow, nullptr);
    if (!windowtest::StandInWindowManager(sdlWindow, false)) GTEST_SKIP() << "not on X";
    ASSERT_FALSE(platform::WindowManagerRuns(sdlWindow)) << "a window manager runs here";
    int desktopW = 0, desktopH = 0;
    platform::DesktopSize(desktopW, desktopH);
    for (const bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "a window manager" : "none");
        ASSERT_TRUE(windowtest::StandInWindowManager(sdlWindow, manager));
        EXPECT_EQ(platform::WindowManagerRuns(sdlWindow), manager);
        window->SetFullScreen(true);
        const bool asked = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                           SDL_WINDOW_FULLSCREEN_DESKTOP;
        EXPECT_EQ(asked, manager);
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(sdlWindow, &x, &y);
        SDL_GetWindowSize(sdlWindow, &w, &h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, desktopW);
        EXPECT_EQ(h, desktopH);
        window->SetFullScreen(false);
        EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    }
    windowtest::StandInWindowManager(sdlWindow, false);
    EXPECT_FALSE(platform::WindowManagerRuns(sdlWindow));
}

TEST(ErrorBox, UnderTheDummyDriverTheBoxIsStderrAlone) {
    ASSERT_FALSE(platform::HasRealDisplay());
    EXPECT_EQ(platform::NoDisplayReason(), ""); // chosen on purpose
    EXPECT_EXIT(
        {
            platform::InstallErrorBox();
            platform::ShowErrorBox("Fatal error in Tolvek Bugs", "no box here");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "^Fatal error in Tolvek Bugs: no box here\n$");
}

} // namespace
