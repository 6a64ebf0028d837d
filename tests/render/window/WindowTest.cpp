/*
 * Tests the window's rectangles, its mode changes, its drawing on the front surface, the cursor
 * timer, the menu strip and the fatal ends. Most tests open a window through the shared fixture,
 * then record a mode with RequestScreenMode or ForceScreenMode and apply it with ChangeScreenMode,
 * which rebuilds the screen. The window, the DirectDraw object and the data layer's screen mode
 * are reached through global state, so tests that set these by hand must keep to an order and
 * clean up. Cases that end the program run in a child process.
 */
#include "render/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/files/GameData.h"
#include "platform/process/InstanceLock.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/WindowProc.h"
#include "tests/TempFolder.h"

#include "WindowFixture.h"

namespace {

// The texture level is fixed at 0 and the seventh argument, which reaches the assets as shading,
// at true; a test that varies either builds its ScreenMode directly.
ScreenMode Mode(int kind, int bits, ScreenSize screen, ScreenSize display, ScreenSize render,
                bool systemMemory = false) {
    return ScreenMode(kind, bits, screen, display, render, 0, true, false, 1, systemMemory);
}

using WindowTest = WindowFixture;

TEST_F(WindowTest, TheDisplayRectIsCentredAndFollowsTheWindow) {
    Open(Mode(1, 16, 1, 3, 3));
    EXPECT_EQ(window->Handle()->Title(), "Tolvek Bug");
    EXPECT_EQ(window->ScreenRect(), Rect(0, 0, 640, 480));
    // A 320 x 240 picture in a 640 x 480 window leaves (640 - 320) / 2 = 160 at each side and (480
    // - 240) / 2 = 120 above and below.
    EXPECT_EQ(window->DisplayRect(), Rect(160, 120, 480, 360));
    EXPECT_EQ(window->RenderRect(), Rect(0, 0, 320, 240));
    window->Handle()->MoveTo(100, 50); // the move reaches OnMove through the procedure
    EXPECT_EQ(window->ScreenRect(), Rect(100, 50, 740, 530));
    // The display rect is in desktop coordinates, so it moves by the same 100, 50: 160 + 100 = 260
    // and 120 + 50 = 170.
    EXPECT_EQ(window->DisplayRect(), Rect(260, 170, 580, 410));
}

TEST_F(WindowTest, FullScreenLetterboxAndBlackSurfaces) {
    Open(Mode(2, 16, 1, 4, 4));
    EXPECT_EQ(window->DisplayRect(), Rect(0, 90, 640, 390));
    EXPECT_TRUE(window->HasFlipChain());
    EXPECT_EQ(window->GetDirectDraw()->GetSurface(0).Width(), 640);
    // The last pixel lies in the lower black band, below the display rect's bottom at 390.
    EXPECT_EQ(window->GetDirectDraw()->GetSurface(0).Raw().PixelAt(639, 479), 0u);
}

TEST_F(WindowTest, RequestsRecordOnlyChanges) {
    Open(Mode(1, 16, 3, 3, 3));
    // Equal to the current mode in every field, so no request is stored.
    window->RequestScreenMode(Mode(1, 16, 3, 3, 3));
    EXPECT_EQ(window->RequestedMode(), nullptr);
    // One differing field, the system memory flag, is enough to count as a change.
    window->RequestScreenMode(Mode(1, 16, 3, 3, 3, true));
    ASSERT_NE(window->RequestedMode(), nullptr);
    EXPECT_TRUE(window->RequestedMode()->systemMemory);
}

TEST_F(WindowTest, ForcingTheSameModeRebuildsTheScreen) {
    Open(Mode(1, 16, 3, 3, 3));
    // A mark that survives unless the back buffer is really replaced.
    window->GetDirectDraw()->GetSurface(1).Raw().SetPixelAt(0, 0, 0x1234);
    // RequestScreenMode would record nothing for an equal mode, and ChangeScreenMode without a
    // recorded mode is fatal.
    window->ForceScreenMode(Mode(1, 16, 3, 3, 3));
    window->ChangeScreenMode();
    EXPECT_EQ(window->RequestedMode(), nullptr);
    EXPECT_EQ(window->GetDirectDraw()->GetSurface(1).Raw().PixelAt(0, 0), 0u); // a new buffer
    EXPECT_EQ(window->GetDirectDraw()->UpdateMethod(), 2);
}

// The window tells the data layer itself: the loaded assets follow depth, texture level and
// shading of every mode it changes into (kind 0 builds nothing and tells nothing).
TEST_F(WindowTest, AModeChangeReachesTheLoadedAssets) {
    // Writes each call into one list, so the test checks the order of the calls as well as their
    // values.
    struct Listener : GameData {
        Listener() : GameData(0, "listener") {}
        const char* ClassName() const override { return "Listener"; }
        void ApplyBitDepth(int bits) override { calls.push_back("depth " + std::to_string(bits)); }
        void ApplyTextureLevel(int level) override {
            calls.push_back("level " + std::to_string(level));
        }
        void ApplyShading(std::uint8_t on) override {
            calls.push_back("shading " + std::to_string(on));
        }
        std::vector<std::string> calls;
    } asset;
    // Loaded before the change, since the modes are passed on to loaded assets.
    asset.ForceLoad();
    // Matches the mode opened next (16 bits, level 0, shading on), so opening reports no change
    // and the list holds just the calls of the later one.
    SetDataScreenMode({16, 0, 1});
    Open(Mode(1, 16, 3, 3, 3));
    window->RequestScreenMode(ScreenMode(2, 8, 1, 1, 1, 2, false, false, 1, false));
    window->ChangeScreenMode();
    EXPECT_EQ(asset.calls, (std::vector<std::string>{"depth 8", "level 2", "shading 0"}));
    window->RequestScreenMode(Mode(0, 16, 3, 3, 3));
    window->ChangeScreenMode();
    EXPECT_EQ(asset.calls.size(), 3u);
    // The kind 0 mode asked for 16 bits, yet the data layer keeps the 8 of the last mode that was
    // built.
    EXPECT_EQ(CurrentDataScreenMode().bitDepth, 8);
    asset.ForceFree();
    // This state outlives the test, so it is put back to its defaults for the tests that follow.
    SetDataScreenMode({});
    // The previous change used up its request, so there is no mode to change into.
    EXPECT_EXIT(window->ChangeScreenMode(), testing::ExitedWithCode(1),
                "No screenmode had been requested for ChangeScreenMode\\(\\) to change into.");
}

// After a change to kind 0 there is no DirectDraw object: drawing does nothing.
TEST_F(WindowTest, NoScreenAfterAChangeToKindZero) {
    Open(Mode(2, 8, 1, 1, 1));
    window->RequestScreenMode(Mode(0, 16, 3, 3, 3));
    window->ChangeScreenMode();
    EXPECT_EQ(window->GetDirectDraw(), nullptr);
    EXPECT_FALSE(window->HasFlipChain());
    platform::PixelSurface image(platform::SurfaceRole::Plain, platform::Placement::System, 8, 8,
                                 platform::FORMAT_RGB565);
    // These calls have no result to check; the test passes if each returns without a DirectDraw
    // object behind it.
    window->Fill(0, COLOR_RED);
    window->ClearSurface(1);
    window->Blit(0, Rect(0, 0, 8, 8), image, Rect(0, 0, 8, 8));
    window->PrintText(0, "x", ScreenPoint(0, 0), COLOR_RED, 10, "Arial", 400, false, 0, 0);
    window->SetPalette({});
    window->FlipToGDI();
    // A later mode builds the screen again.
    window->RequestScreenMode(Mode(1, 16, 3, 3, 3));
    window->ChangeScreenMode();
    ASSERT_NE(window->GetDirectDraw(), nullptr);
}

TEST_F(WindowTest, DrawingOnTheFrontMovesOntoTheDesktop) {
    Open(Mode(1, 16, 3, 3, 3));
    window->Handle()->MoveTo(40, 30);
    // The whole 320 x 240 window is filled, from 40, 30 to 40 + 319 = 359 and 30 + 239 = 269; the
    // pixels just outside must stay black.
    window->Fill(0, COLOR_WHITE);
    const auto& front = window->GetDirectDraw()->GetSurface(0).Raw();
    EXPECT_EQ(front.PixelAt(40, 30), 0xFFFFu);
    EXPECT_EQ(front.PixelAt(359, 269), 0xFFFFu);
    EXPECT_EQ(front.PixelAt(360, 269), 0u);
    EXPECT_EQ(front.PixelAt(39, 30), 0u);
    window->ClearSurface(0);
    EXPECT_EQ(front.PixelAt(40, 30), 0u);
    platform::PixelSurface image(platform::SurfaceRole::Plain, platform::Placement::System, 4, 4,
                                 platform::FORMAT_RGB565);
    // A value that is neither the black of the cleared front nor the earlier white, so it can come
    // from the blit alone.
    image.ColorFill(image.Bounds(), 0x1111);
    window->Blit(0, Rect(0, 0, 4, 4), image, Rect(0, 0, 4, 4));
    EXPECT_EQ(front.PixelAt(40, 30), 0x1111u);
    EXPECT_EQ(front.PixelAt(39, 30), 0u);
}

TEST_F(WindowTest, TheCursorTimer) {
    Open(Mode(1, 16, 3, 3, 3));
    window->ShowCursorBriefly();
    EXPECT_EQ(window->CursorTimer(), CURSOR_TIMER_ID);
    EXPECT_TRUE(window->Handle()->HasTimer(CURSOR_TIMER_ID));
    struct Step {
        std::uint32_t id;
        bool hideNow;
        bool handled, shownAfter;
        std::uint32_t timerAfter;
    };
    // The steps run in order on one window, each starting from the state the last one left: the
    // final row repeats the third, but finds the timer already gone.
    const Step steps[] = {
        {7, true, false, true, CURSOR_TIMER_ID}, // another timer's: nothing changes
        {1, false, true, true, CURSOR_TIMER_ID}, // not playing: the timer keeps running
        {1, true, true, false, 0},               // playing: the cursor goes
        {1, true, false, false, 0},              // no timer any more
    };
    for (const Step& s : steps) {
        // The handler is called directly, so the test doesn't wait for a real timer.
        EXPECT_EQ(window->OnCursorTimer(s.id, s.hideNow), s.handled);
        EXPECT_EQ(window->IsCursorShown(), s.shownAfter);
        EXPECT_EQ(window->CursorTimer(), s.timerAfter);
    }
    EXPECT_FALSE(window->Handle()->HasTimer(CURSOR_TIMER_ID));
    // Starts the timer again, so that the steady cursor has one to stop.
    window->ShowCursorBriefly();
    window->ShowCursorSteadily();
    EXPECT_TRUE(window->IsCursorShown());
    EXPECT_EQ(window->CursorTimer(), 0u);
    EXPECT_FALSE(window->Handle()->HasTimer(CURSOR_TIMER_ID));
}

TEST_F(WindowTest, TheMenuStripIsAttachedOnlyWindowed) {
    platform::DisplaySettings settings;
    // Built by hand rather than with Open, because the window needs its third argument true to get
    // a menu; the display device has to exist first.
    Globals().directDraw = std::make_unique<platform::DisplayDevice>(settings);
    window = std::make_unique<Window>(Mode(1, 16, 3, 3, 3), 0, true, WindowProc);
    Globals().window = window.get();
    EXPECT_TRUE(window->Handle()->HasMenuStrip());
    // The strip takes its height from the top, so the screen rect starts below it and returns to 0
    // once the strip is gone.
    EXPECT_EQ(window->ScreenRect().top, platform::MENU_STRIP_HEIGHT);
    window->HideMenu(false); // windowed: stays
    EXPECT_TRUE(window->Handle()->HasMenuStrip());
    window->HideMenu(true);
    EXPECT_FALSE(window->Handle()->HasMenuStrip());
    EXPECT_EQ(window->ScreenRect().top, 0);
    window->RequestScreenMode(Mode(2, 16, 3, 3, 3));
    window->ChangeScreenMode();
    EXPECT_FALSE(window->Handle()->HasMenuStrip());
    // The argument overrides the mode: with false the full screen window stays without a strip,
    // with true it gets one.
    window->ShowMenu(false);
    EXPECT_FALSE(window->Handle()->HasMenuStrip());
    window->ShowMenu(true);
    EXPECT_TRUE(window->Handle()->HasMenuStrip());
}

// The first window is still alive when the second registers the same class. The child process
// keeps that registration away from the other tests.
TEST(WindowDeathTest, ASecondWindowCannotRegisterTheClass) {
    EXPECT_EXIT(
        {
            Globals().directDraw = std::make_unique<platform::DisplayDevice>();
            Window first(ScreenMode(), 0, false, WindowProc);
            Window second(ScreenMode(), 0, false, WindowProc);
        },
        testing::ExitedWithCode(1), "Unable to register the window class");
}

// The program asks for exit code 0, but the check that runs at exit finds the interfaces still
// there and ends it with 1.
TEST(WindowDeathTest, GlobalsLeftAtExitAreReported) {
    EXPECT_EXIT(
        {
            InitWindowGlobals();
            CreateGlobalInterfaces(Globals());
            std::exit(0);
        },
        testing::ExitedWithCode(1), "global interfaces not destroyed");
}

// Only the game program marks its window (the launcher then stays away); a window of a tool or
// a test leaves no mark.
TEST_F(WindowTest, AWindowAloneLeavesNoMark) {
    const TempFolder folder("tvek-window-locks");
    ASSERT_FALSE(folder.Path().empty());
    ::setenv("TVEK_LOCK_DIR", folder.Path().c_str(), 1);
    // Opened after the lock folder is set, so that a mark would land in the empty temporary folder
    // and a mark from elsewhere can't affect the result.
    Open(Mode(1, 16, 3, 3, 3));
    EXPECT_FALSE(platform::IsClassMarked(WINDOW_CLASS_NAME));
    // The global is a plain pointer to the window the fixture owns, so it is cleared before the
    // window is destroyed.
    Globals().window = nullptr;
    window.reset();
    ::unsetenv("TVEK_LOCK_DIR");
}

} // namespace
