/*
 * Runs the DirectDraw class on display devices with chosen abilities and compares pixels, surface
 * memory and fatal messages with values worked out by hand. A test builds a Screen, then a
 * DirectDraw for one ScreenMode, and reaches the surfaces by number: 0 front, 1 back, 2 the render
 * surface that some modes have, 3 to 5 the overlay icons. UpdateScreen carries the picture from
 * the surface drawn into, with the overlays added, to the front. Fatal errors end the process, so
 * EXPECT_EXIT tries them in a child process.
 */
#include "render/display/DirectDraw.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window/MainWindow.h"

namespace {

// A window to present on and a display with the given driver.
struct Screen {
    explicit Screen(platform::DisplaySettings settings = {}) {
        settings.desktopWidth = 800;
        settings.desktopHeight = 600;
        display = std::make_unique<platform::DisplayDevice>(settings);
        platform::RegisterWindowClass("DirectDraw#Test", nullptr);
        window = platform::MainWindow::Create("DirectDraw#Test", "test", 64, 48);
    }
    ~Screen() { platform::UnregisterWindowClass("DirectDraw#Test"); }
    std::unique_ptr<platform::DisplayDevice> display;
    std::unique_ptr<platform::MainWindow> window;
};

// Kind 1 is a window and 2 full screen. The sizes are codes: 1 stands for 640 x 480, 3 for 320 x
// 240 and 4 for 640 x 300. A render size smaller than the display size asks for stretching.
ScreenMode Mode(int kind, int bits, ScreenSize screen, ScreenSize display, ScreenSize render,
                bool systemMemory = false, bool hardware = false) {
    return ScreenMode(kind, bits, screen, display, render, 0, true, hardware, 1, systemMemory);
}

constexpr std::size_t PLENTY = 8u << 20;
constexpr std::size_t NONE = 0;
// 640 x 480 at 2 bytes a pixel is 614400 bytes, one more than this; 320 x 240 takes 153600.
constexpr std::size_t ONLY_SMALL = 640 * 480 * 2 - 1; // no 640x480 buffer, a 320x240 one fits

TEST(DirectDraw, ChoosesTheUpdateMethodForTheCardAndTheMode) {
    struct Case {
        const char* name;
        ScreenMode mode;
        platform::DisplayCaps caps;
        std::size_t video;
        // Method 1 renders into the back buffer and flips, 2 copies the back buffer to the screen
        // unscaled, 3 copies it stretched, 4 stretches a render surface into the back buffer and
        // flips, 5 copies a render surface there unscaled and flips.
        int method;
        int backWidth;
        // Memory kinds: 1 is video memory, 2 is system memory.
        int backMemory;
        int renderMemory; // 0: no render surface
        bool flipChain;
        int zMemory;
    };
    // The three flags in order: bank-switched video memory, has a blitter, can stretch.
    const platform::DisplayCaps good{false, true, true};
    const platform::DisplayCaps banked{true, true, true};
    const platform::DisplayCaps noBlit{false, false, true};
    const platform::DisplayCaps noStretch{false, true, false};
    // Full screen gets a flip chain when a 640 x 480 back buffer fits in video memory; otherwise
    // it falls back to the window methods 2 and 3. There the buffer goes to system memory when the
    // mode asks for it, when the card is bank-switched or lacks the blitter needed, or when video
    // memory is short. With a flip chain the first two reasons add a render surface in system
    // memory instead, giving method 5, and stretching gives method 4.
    const Case cases[] = {
        {"window 1:1", Mode(1, 16, 1, 1, 1), good, PLENTY, 2, 640, 1, 0, false, 2},
        {"window 1:1 system memory", Mode(1, 16, 1, 1, 1, true), good, PLENTY, 2, 640, 2, 0, false,
         2},
        {"window 1:1 no blitter", Mode(1, 16, 1, 1, 1), noBlit, PLENTY, 2, 640, 2, 0, false, 2},
        {"window 1:1 bank-switched", Mode(1, 16, 1, 1, 1), banked, PLENTY, 2, 640, 2, 0, false, 2},
        {"window stretched", Mode(1, 16, 1, 1, 3), good, PLENTY, 3, 320, 1, 0, false, 2},
        {"window stretched no stretcher", Mode(1, 16, 1, 1, 3), noStretch, PLENTY, 3, 320, 2, 0,
         false, 2},
        {"full 1:1", Mode(2, 16, 1, 1, 1), good, PLENTY, 1, 640, 1, 0, true, 2},
        {"full 1:1 hardware", Mode(2, 16, 1, 1, 1, false, true), good, PLENTY, 1, 640, 1, 0, true,
         1},
        {"full 8-bit 1:1", Mode(2, 8, 1, 1, 1), good, PLENTY, 1, 640, 1, 0, true, 2},
        {"full 1:1 system memory", Mode(2, 16, 1, 1, 1, true), good, PLENTY, 5, 640, 1, 2, true, 2},
        {"full 1:1 bank-switched", Mode(2, 16, 1, 1, 1), banked, PLENTY, 5, 640, 1, 2, true, 2},
        {"full 1:1 no video memory", Mode(2, 16, 1, 1, 1), good, NONE, 2, 640, 2, 0, false, 2},
        {"full 1:1 letterbox", Mode(2, 16, 1, 4, 4), good, PLENTY, 1, 640, 1, 0, true, 2},
        {"full stretched", Mode(2, 16, 1, 1, 3), good, PLENTY, 4, 640, 1, 2, true, 2},
        {"full stretched no video memory", Mode(2, 16, 1, 1, 3), good, NONE, 3, 320, 2, 0, false,
         2},
        {"full stretched little video memory", Mode(2, 16, 1, 1, 3), good, ONLY_SMALL, 3, 320, 1, 0,
         false, 2},
        {"full stretched little memory no stretcher", Mode(2, 16, 1, 1, 3), noStretch, ONLY_SMALL,
         3, 320, 2, 0, false, 2},
    };
    for (const Case& c : cases) {
        platform::DisplaySettings settings;
        settings.caps = c.caps;
        settings.videoMemoryBytes = c.video;
        Screen screen(settings);
        DirectDraw dd(screen.display.get(), screen.window.get(), c.mode);
        EXPECT_EQ(dd.UpdateMethod(), c.method) << c.name;
        EXPECT_EQ(dd.GetSurface(1).Width(), c.backWidth) << c.name;
        EXPECT_EQ(dd.GetSurface(1).Memory(), c.backMemory) << c.name;
        EXPECT_EQ(dd.HasSurface(2), c.renderMemory != 0) << c.name;
        if (c.renderMemory) {
            EXPECT_EQ(dd.GetSurface(2).Memory(), c.renderMemory) << c.name;
        }
        EXPECT_EQ(dd.HasFlipChain(), c.flipChain) << c.name;
        EXPECT_EQ(dd.ZBuffer().Memory(), c.zMemory) << c.name;
        // The z-buffer has the size of what the 3D renderer draws into.
        Surface& target = dd.HasSurface(2) ? dd.GetSurface(2) : dd.GetSurface(1);
        EXPECT_EQ(dd.ZBuffer().Width(), target.Width()) << c.name;
        EXPECT_EQ(dd.GetSurface(3).Memory(), c.backMemory) << c.name;
    }
}

TEST(DirectDraw, OverlayTargetsFollowTheDisplay) {
    struct Case {
        ScreenMode mode;
        int x, y;
    };
    // An icon is 36 x 57 and sits 4 in from the top right corner of the display rect. A 320 x 240
    // display centred on 640 x 480 spans x 160 to 480 and y 120 to 360, giving 480 - 36 - 4 = 440
    // and 120 + 4 = 124. The stretched window counts in its 320-wide back buffer instead: 320 - 36
    // - 4 = 280.
    const Case cases[] = {
        {Mode(1, 16, 3, 3, 3), 280, 4},   {Mode(1, 16, 1, 3, 3), 440, 124},
        {Mode(2, 16, 1, 3, 3), 440, 124}, {Mode(2, 16, 1, 4, 4), 600, 94},
        {Mode(1, 16, 1, 1, 3), 280, 4},   {Mode(1, 16, 1, 1, 1), 600, 4},
    };
    for (const Case& c : cases) {
        Screen screen;
        DirectDraw dd(screen.display.get(), screen.window.get(), c.mode);
        for (int i = 0; i < 3; ++i) {
            const int top = c.y + 63 * i;
            EXPECT_EQ(dd.OverlayTarget(i), Rect(c.x, top, c.x + 36, top + 57));
        }
        // Full screen shows the display alone, centred on the screen: the icons lie wholly on it.
        if (c.mode.kind == 2) {
            const int dw = CalculateScreenSizeWidth(c.mode.displaySize);
            const int dh = CalculateScreenSizeHeight(c.mode.displaySize);
            // Both full-screen rows of the table use a 640 x 480 screen. Display size 4 starts at
            // (480 - 300) / 2 = 90 and ends at 390; its lowest icon ends at 94 + 126 + 57 = 277.
            const int left = (640 - dw) / 2, top = (480 - dh) / 2;
            for (int i = 0; i < 3; ++i) {
                const Rect& target = dd.OverlayTarget(i);
                EXPECT_TRUE(target.left >= left && target.top >= top && target.right <= left + dw &&
                            target.bottom <= top + dh)
                    << "icon " << i << " of display size " << c.mode.displaySize;
            }
        }
        // A fresh overlay is all key: invisible.
        EXPECT_EQ(dd.GetSurface(4).Raw().PixelAt(35, 56), 0x07E0u);
    }
    Screen screen;
    EXPECT_EXIT(DirectDraw(screen.display.get(), screen.window.get(), Mode(1, 16, 1, 2, 2)),
                testing::ExitedWithCode(1), "Bad buffer width to target the screen icons toward.");
}

TEST(DirectDraw, ConstructionChecks) {
    Screen screen;
    // These calls spoil one argument at a time and leave the others usable, so the message tells
    // which check fired. The default ScreenMode counts as usable: the object built further down
    // relies on it.
    EXPECT_EXIT(DirectDraw(nullptr, screen.window.get(), ScreenMode()), testing::ExitedWithCode(1),
                "Cannot construct a DirectDraw object without a direct draw interface");
    EXPECT_EXIT(DirectDraw(screen.display.get(), nullptr, ScreenMode()), testing::ExitedWithCode(1),
                "Cannot build DirectDraw object without a window handle");
    EXPECT_EXIT(DirectDraw(screen.display.get(), screen.window.get(), Mode(0, 16, 3, 3, 3)),
                testing::ExitedWithCode(1),
                "Cannot build DirectDraw object without knowing the screen mode");
    EXPECT_EXIT(DirectDraw(screen.display.get(), screen.window.get(), Mode(1, 16, 0, 3, 3)),
                testing::ExitedWithCode(1),
                "Unsupported screen size passed to DirectDraw constructor");
    DirectDraw dd(screen.display.get(), screen.window.get(), ScreenMode());
    // Surfaces are numbered 0 to 5, so 6 is out of range. 2 is in range but has no surface in the
    // default mode, and fails the same way. The pattern is a regular expression, hence the escaped
    // brackets.
    EXPECT_EXIT(dd.GetSurface(6), testing::ExitedWithCode(1),
                "Invalid surface passed to GetSurface\\(\\)");
    EXPECT_EXIT(dd.GetSurface(2), testing::ExitedWithCode(1),
                "Invalid surface passed to GetSurface\\(\\)");
}

TEST(ClipToBounds, ClipsExactlyOnEverySide) {
    // The bounds are 100 x 80, with right and bottom edges exclusive: a destination that ends at x
    // = 0 or starts at y = 80 has no pixel inside and is rejected.
    struct Case {
        const char* name;
        Rect source, destination;
        bool kept;
        Rect expectedSource, expectedDestination;
    };
    const Rect none(0, 0, 0, 0);
    // What is cut from the destination is cut from the source in proportion. In the stretched case
    // 320 x 240 is drawn at 640 x 480, half a source pixel per destination pixel: 100 cut on the
    // left skips 50 source columns, 50 cut at the top skips 25 rows, and the 100 x 80 that remains
    // needs 50 x 40 of source, which therefore ends at 100 and 65.
    const Case cases[] = {
        {"inside", Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), true, Rect(0, 0, 10, 10),
         Rect(5, 5, 15, 15)},
        {"left", Rect(2, 0, 12, 10), Rect(-4, 0, 6, 10), true, Rect(6, 0, 12, 10),
         Rect(0, 0, 6, 10)},
        {"top", Rect(0, 2, 10, 12), Rect(0, -3, 10, 7), true, Rect(0, 5, 10, 12),
         Rect(0, 0, 10, 7)},
        {"right keeps the last column", Rect(0, 0, 10, 10), Rect(95, 0, 105, 10), true,
         Rect(0, 0, 5, 10), Rect(95, 0, 100, 10)},
        {"bottom keeps the last row", Rect(0, 0, 10, 10), Rect(0, 75, 10, 85), true,
         Rect(0, 0, 10, 5), Rect(0, 75, 10, 80)},
        {"left and right", Rect(3, 0, 123, 10), Rect(-10, 0, 110, 10), true, Rect(13, 0, 113, 10),
         Rect(0, 0, 100, 10)},
        {"every side", Rect(0, 0, 110, 90), Rect(-5, -5, 105, 85), true, Rect(5, 5, 105, 85),
         Rect(0, 0, 100, 80)},
        {"stretched", Rect(0, 0, 320, 240), Rect(-100, -50, 540, 430), true, Rect(50, 25, 100, 65),
         Rect(0, 0, 100, 80)},
        {"off to the left", Rect(0, 0, 10, 10), Rect(-10, 0, 0, 10), false, none, none},
        {"off below", Rect(0, 0, 10, 10), Rect(0, 80, 10, 90), false, none, none},
    };
    for (const Case& c : cases) {
        Rect source(c.source), destination(c.destination);
        EXPECT_EQ(ClipToBounds(source, destination, 100, 80), c.kept) << c.name;
        // For a rejected pair just the return value counts; the none entries fill the table and
        // are not compared.
        if (!c.kept) continue;
        EXPECT_EQ(source, c.expectedSource) << c.name;
        EXPECT_EQ(destination, c.expectedDestination) << c.name;
    }
}

// Each pixel a value of its own.
void Number(platform::PixelSurface& s) {
    // Adding 1 keeps the value off 0, the colour of a cleared surface, and the mask keeps it
    // within 16 bits. Before the mask, one step right adds 13 and one step down adds 97, so a copy
    // that is off by a pixel is noticed.
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x)
            s.SetPixelAt(x, y, 1 + ((y * 97 + x * 13) & 0x7FFF));
    }
}

// A raw blit partly outside the surface it lands on shows the same pixels as the whole blit
// onto a surface large enough, inside the target.
TEST(DirectDraw, RawBlitsAreClippedAgainstTheTargetSurface) {
    Screen screen;
    DirectDraw dd(screen.display.get(), screen.window.get(), Mode(1, 16, 3, 3, 3));
    platform::PixelSurface image(platform::SurfaceRole::Plain, platform::Placement::System, 40, 30,
                                 platform::FORMAT_RGB565);
    Number(image);
    struct Case {
        const char* name;
        Rect destination, source;
    };
    const Case cases[] = {
        {"left", Rect(-10, 5, 30, 35), Rect(0, 0, 40, 30)},
        {"top", Rect(3, -7, 43, 23), Rect(0, 0, 40, 30)},
        {"right", Rect(300, 5, 340, 35), Rect(0, 0, 40, 30)},
        {"bottom", Rect(3, 225, 43, 255), Rect(0, 0, 40, 30)},
        {"stretched over the corner", Rect(-20, -10, 60, 50), Rect(0, 0, 40, 30)},
        {"stretched over the far corner", Rect(280, 200, 360, 260), Rect(0, 0, 40, 30)},
    };
    for (const Case& c : cases) {
        // Pixels outside the blit are compared too, so both pictures need the same black
        // background: the back buffer is cleared here, and the big surface is new for each case.
        dd.ClearSurface(1);
        dd.Blit(1, c.destination, image, c.source, false);
        // The expected picture: the whole blit onto a big surface, offset by 100.
        platform::PixelSurface big(platform::SurfaceRole::Plain, platform::Placement::System, 600,
                                   500, platform::FORMAT_RGB565);
        // The destinations reach from -20 to 360 across and from -10 to 260 down. Moved by 100
        // they span 80 to 460 and 90 to 360, inside 600 x 500, so this blit needs no clipping.
        Rect moved(c.destination);
        moved.Offset(100, 100);
        ASSERT_EQ(big.Blit(moved.ToPixelRect(), image, c.source.ToPixelRect(), false),
                  platform::DrawResult::Ok);
        const platform::PixelSurface& back = dd.GetSurface(1).Raw();
        int wrong = 0;
        for (int y = 0; y < back.Height(); ++y) {
            for (int x = 0; x < back.Width(); ++x) {
                if (back.PixelAt(x, y) != big.PixelAt(x + 100, y + 100)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
    // An overlay is smaller than the desktop: clipping against the desktop would fail here.
    dd.Blit(3, Rect(20, 40, 60, 70), image, Rect(0, 0, 40, 30), false);
    EXPECT_EQ(dd.GetSurface(3).Raw().PixelAt(35, 56), image.PixelAt(15, 16));
    // Wholly off the surface: nothing is drawn, nothing fails.
    dd.Blit(3, Rect(40, 0, 80, 30), image, Rect(0, 0, 40, 30), false);
}

// What each update method leaves on the front surface: the rendered picture at the display
// rect, stretched where the sizes differ, with the overlays over it.
TEST(DirectDraw, UpdateScreenShowsTheFrameByEachMethod) {
    struct Case {
        const char* name;
        ScreenMode mode;
        std::size_t video;
        int method;
        Rect screenRect, displayRect;
        int markX, markY; // where overlay 3's corner lands on the front surface
    };
    // The mark is the first overlay target carried over to the front surface. A window at (30, 20)
    // gives 30 + 280 = 310 and 20 + 4 = 24. The stretched window doubles the target (280, 4) to
    // (560, 8), while stretch and flip has it at 640 - 36 - 4 = 600, as in an unstretched picture.
    const Case cases[] = {
        {"flip", Mode(2, 16, 1, 4, 4), PLENTY, 1, Rect(0, 0, 640, 480), Rect(0, 90, 640, 390), 600,
         94},
        {"fast blit window", Mode(1, 16, 3, 3, 3), PLENTY, 2, Rect(30, 20, 350, 260),
         Rect(30, 20, 350, 260), 310, 24},
        {"fast blit full screen", Mode(2, 16, 1, 1, 1), NONE, 2, Rect(0, 0, 640, 480),
         Rect(0, 0, 640, 480), 600, 4},
        {"stretch blit window", Mode(1, 16, 1, 1, 3), PLENTY, 3, Rect(0, 0, 640, 480),
         Rect(0, 0, 640, 480), 560, 8},
        {"stretch and flip", Mode(2, 16, 1, 1, 3), PLENTY, 4, Rect(0, 0, 640, 480),
         Rect(0, 0, 640, 480), 600, 4},
        {"copy and flip", Mode(2, 16, 1, 1, 1, true), PLENTY, 5, Rect(0, 0, 640, 480),
         Rect(0, 0, 640, 480), 600, 4},
    };
    for (const Case& c : cases) {
        platform::DisplaySettings settings;
        settings.videoMemoryBytes = c.video;
        Screen screen(settings);
        DirectDraw dd(screen.display.get(), screen.window.get(), c.mode);
        ASSERT_EQ(dd.UpdateMethod(), c.method) << c.name;
        const Rect renderRect(0, 0, CalculateScreenSizeWidth(c.mode.renderSize),
                              CalculateScreenSizeHeight(c.mode.renderSize));
        // Method 1 renders into the screen-size back buffer at the display rect.
        const int originX = c.method == 1 ? c.displayRect.left : 0;
        const int originY = c.method == 1 ? c.displayRect.top : 0;
        platform::PixelSurface& drawn = dd.GetSurface(dd.HasSurface(2) ? 2 : 1).Raw();
        Number(drawn);
        // A visible mark in overlay 3.
        dd.GetSurface(3).Raw().ColorFill({0, 0, 4, 4}, 0xF800);
        // The copy is taken before UpdateScreen, because that call draws the overlays onto the
        // back buffer and may flip it; afterwards the drawn surface need not hold the plain
        // picture.
        platform::PixelSurface picture(platform::SurfaceRole::Plain, platform::Placement::System,
                                       renderRect.Width(), renderRect.Height(),
                                       platform::FORMAT_RGB565);
        picture.Blit(
            picture.Bounds(), drawn,
            {originX, originY, originX + renderRect.Width(), originY + renderRect.Height()}, false);
        dd.UpdateScreen(c.screenRect, renderRect, c.displayRect);
        const platform::PixelSurface& front = dd.GetSurface(0).Raw();
        const int dw = c.displayRect.Width(), dh = c.displayRect.Height();
        int wrong = 0;
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw / 2; ++x) { // the overlays lie in the right half
                // Nearest pixel by integer division: with 320 columns stretched to 640, x = 4 and
                // x = 5 both read picture column 2.
                const auto expected =
                    picture.PixelAt(x * renderRect.Width() / dw, y * renderRect.Height() / dh);
                if (front.PixelAt(c.displayRect.left + x, c.displayRect.top + y) != expected) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(front.PixelAt(c.markX, c.markY), 0xF800u) << c.name;
    }
}

// In a 640-wide window with a 320 x 240 picture the overlay targets lie beyond the 320-wide back
// buffer they are drawn on: they are clipped away instead of failing the frame.
TEST(DirectDraw, OverlaysOffTheBackBufferAreClippedAway) {
    Screen screen;
    DirectDraw dd(screen.display.get(), screen.window.get(), Mode(1, 16, 1, 3, 3));
    EXPECT_EQ(dd.OverlayTarget(0).left, 440);
    Number(dd.GetSurface(1).Raw());
    dd.UpdateScreen(Rect(0, 0, 640, 480), Rect(0, 0, 320, 240), Rect(160, 120, 480, 360));
    EXPECT_EQ(dd.GetSurface(0).Raw().PixelAt(479, 359), dd.GetSurface(1).Raw().PixelAt(319, 239));
}

TEST(DirectDraw, AWindowHalfOffTheDesktopShowsItsVisiblePart) {
    Screen screen; // the desktop is 800 x 600
    DirectDraw dd(screen.display.get(), screen.window.get(), Mode(1, 16, 3, 3, 3));
    Number(dd.GetSurface(1).Raw());
    // The window starts 160 left of the desktop, so column 160 of the back buffer is the first one
    // visible. From y = 500 just 100 of its 240 rows fit above the desktop's bottom edge at 600,
    // which makes row 99 the last.
    dd.UpdateScreen(Rect(-160, 500, 160, 740), Rect(0, 0, 320, 240), Rect(-160, 500, 160, 740));
    const auto& front = dd.GetSurface(0).Raw();
    const auto& back = dd.GetSurface(1).Raw();
    EXPECT_EQ(front.PixelAt(0, 500), back.PixelAt(160, 0));
    EXPECT_EQ(front.PixelAt(159, 599), back.PixelAt(319, 99));
    // Wholly off: nothing presented.
    dd.GetSurface(0).Clear(Rect(0, 0, 800, 600));
    // This window starts at x = 800, one past the last desktop column, so the column beside it
    // must stay black.
    dd.UpdateScreen(Rect(800, 0, 1120, 240), Rect(0, 0, 320, 240), Rect(800, 0, 1120, 240));
    EXPECT_EQ(front.PixelAt(799, 0), 0u);
}

TEST(DirectDraw, The8BitPaletteKeepsItsFixedColours) {
    Screen screen;
    DirectDraw dd(screen.display.get(), screen.window.get(), Mode(2, 8, 1, 1, 1));
    const auto& built = dd.PaletteEntries();
    EXPECT_EQ(built[0], (platform::PaletteColor{0, 0, 0, PALETTE_RESERVED}));
    EXPECT_EQ(built[9], (platform::PaletteColor{165, 201, 239, PALETTE_READONLY}));
    EXPECT_EQ(built[10], (platform::PaletteColor{}));
    EXPECT_EQ(built[245], (platform::PaletteColor{}));
    EXPECT_EQ(built[246], (platform::PaletteColor{255, 249, 239, PALETTE_READONLY}));
    EXPECT_EQ(built[250], (platform::PaletteColor{0, 255, 0, PALETTE_READONLY}));
    EXPECT_EQ(built[255], (platform::PaletteColor{255, 255, 255, PALETTE_READONLY}));
    ASSERT_NE(dd.GetSurface(0).Raw().Palette(), nullptr);
    EXPECT_EQ(dd.GetSurface(0).Raw().Palette()->colors[9], built[9]);

    std::array<RgbQuad, 256> image{};
    // RgbQuad stores blue first, so {i, 1, 2, 0} reads as red 2, green 1, blue i.
    for (int i = 0; i < 256; ++i)
        image[i] = {static_cast<std::uint8_t>(i), 1, 2, 0};
    dd.SetPaletteEntries(image);
    const auto& shown = dd.GetSurface(0).Raw().Palette()->colors;
    // The image does not replace black at 0 or white at 255. Entries 5 and 254 take the image's
    // colour yet are marked read-only, and 100 takes it with no flag.
    EXPECT_EQ(shown[0], (platform::PaletteColor{0, 0, 0, PALETTE_RESERVED}));
    EXPECT_EQ(shown[255], (platform::PaletteColor{255, 255, 255, PALETTE_READONLY}));
    EXPECT_EQ(shown[5], (platform::PaletteColor{2, 1, 5, PALETTE_READONLY}));
    EXPECT_EQ(shown[100], (platform::PaletteColor{2, 1, 100, 0}));
    EXPECT_EQ(shown[254], (platform::PaletteColor{2, 1, 254, PALETTE_READONLY}));
    // Front and back share one palette object, so a change reaches both.
    EXPECT_EQ(dd.GetSurface(1).Raw().Palette(), dd.GetSurface(0).Raw().Palette());
    EXPECT_EQ(dd.PaletteEntries()[100], (platform::PaletteColor{})); // its own entries stay
    // The key of an 8-bit overlay is entry 250.
    EXPECT_EQ(dd.GetSurface(5).Raw().ColorKey(), 250u);
}

TEST(DirectDraw, SixteenBitScreensHaveNoPalette) {
    Screen screen;
    DirectDraw dd(screen.display.get(), screen.window.get(), Mode(2, 16, 1, 1, 1));
    dd.SetPaletteEntries({});
    EXPECT_EQ(dd.GetSurface(0).Raw().Palette(), nullptr);
    EXPECT_EQ(dd.GetSurface(1).Raw().Palette(), nullptr);
}

TEST(DirectDraw, FillsAndClears) {
    Screen screen;
    DirectDraw dd(screen.display.get(), screen.window.get(), Mode(1, 16, 3, 3, 3));
    auto& back = dd.GetSurface(1).Raw();
    dd.Fill(1, COLOR_ORANGE, Rect(300, 230, 400, 300)); // partly off: GDI clips
    // 255 fills the five red bits (0xF800), and 127 leaves 31 in the six green bits (0x03E0).
    EXPECT_EQ(back.PixelAt(319, 239), 0xFBE0u);         // (255, 127, 0) in 5-6-5
    EXPECT_EQ(back.PixelAt(299, 239), 0u);
    dd.ClearRect(1, Rect(310, 235, 400, 300));
    EXPECT_EQ(back.PixelAt(319, 239), 0u);
    EXPECT_EQ(back.PixelAt(309, 239), 0xFBE0u);
    dd.ClearRect(1, Rect(400, 400, 500, 500)); // wholly outside: nothing
    EXPECT_EQ(back.PixelAt(309, 239), 0xFBE0u);
}

TEST(DirectDraw, PrintsTextInABoxOrFromAPoint) {
    Screen screen;
    DirectDraw dd(screen.display.get(), screen.window.get(), Mode(1, 16, 3, 3, 3));
    const auto& back = dd.GetSurface(1).Raw();
    const std::string text = "Le bourdon vole dans la cuisine \xE0 toute vitesse";
    // The last two numbers are the box, 100 wide and 20 high from (10, 10), so text may touch x 10
    // to 109 and y 10 to 29.
    dd.PrintText(1, text, ScreenPoint(10, 10), COLOR_YELLOW, -14, "Arial", 700, false, 100, 20);
    int right = -1;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (back.PixelAt(x, y) == 0) continue;
            EXPECT_EQ(back.PixelAt(x, y), 0xFFE0u);
            EXPECT_TRUE(x >= 10 && x < 110 && y >= 10 && y < 30);
            right = std::max(right, x);
        }
    }
    EXPECT_GT(right, 95); // filled to the box with the ellipsis
    dd.ClearSurface(1);
    // Width 0 means no box: the line starts at the point and runs on, so its right end lies far
    // past 110.
    dd.PrintText(1, text, ScreenPoint(10, 10), COLOR_YELLOW, -14, "Arial", 700, false, 0, 20);
    right = -1;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (back.PixelAt(x, y) != 0) right = std::max(right, x);
        }
    }
    EXPECT_GT(right, 200); // unclipped
    // This mode has no render surface. Number 2 is still a valid surface number, so PrintText
    // reports it with a message of its own.
    EXPECT_EXIT(dd.PrintText(2, "x", ScreenPoint(0, 0), COLOR_RED, 10, "Arial", 400, false, 0, 0),
                testing::ExitedWithCode(1), "Can't print on a nonexistent surface");
    // A number that names no surface at all fails as every other surface number does.
    EXPECT_EXIT(dd.PrintText(6, "x", ScreenPoint(0, 0), COLOR_RED, 10, "Arial", 400, false, 0, 0),
                testing::ExitedWithCode(1), "Invalid surface passed to GetSurface\\(\\)");
}

} // namespace
