/*
 * Exercises Surface, the wrapper that creates a DirectDraw surface, blits, fills and clears it,
 * and ends the process with a message when a call fails for good. Display supplies a device whose
 * cooperation level is already set, which surface creation needs. The tests call the wrapper and
 * use Raw to reach the surface underneath, to read pixels, plant colours or inject a loss.
 */
#include "render/display/Surface.h"

#include <gtest/gtest.h>

#include "render/display/Color.h"

namespace {

std::unique_ptr<platform::DisplayDevice> Display(std::size_t videoBytes = 4u << 20,
                                                 bool fullScreen8 = false) {
    platform::DisplaySettings settings;
    settings.videoMemoryBytes = videoBytes;
    auto display = std::make_unique<platform::DisplayDevice>(settings);
    if (fullScreen8) {
        // Exclusive cooperation comes before the mode change, because DirectDraw refuses to change
        // the display mode without it.
        display->SetCooperation(platform::Cooperation::Exclusive);
        display->SetDisplayMode(640, 480, 8);
    } else {
        display->SetCooperation(platform::Cooperation::Normal);
    }
    return display;
}

TEST(Surface, TakesSystemMemoryWhenVideoMemoryRunsOut) {
    auto display = Display(1000);
    // 640 x 480 at 2 bytes a pixel is 614400 bytes and cannot fit in 1000. The 10 x 10 surface
    // needs 200 and does. The 4 x 4 one would need just 32, so its place in system memory comes
    // from its type, not from lack of room.
    Surface back(display.get(), SURFACE_BACK_BUFFER, 16, MEMORY_VIDEO, 640, 480);
    EXPECT_EQ(back.Memory(), MEMORY_SYSTEM);
    EXPECT_EQ(back.Width(), 640);
    EXPECT_EQ(back.Height(), 480);
    Surface small(display.get(), SURFACE_PLAIN, 16, MEMORY_VIDEO, 10, 10);
    EXPECT_EQ(small.Memory(), MEMORY_VIDEO);
    Surface render(display.get(), SURFACE_RENDER, 16, MEMORY_VIDEO, 4, 4);
    EXPECT_EQ(render.Memory(), MEMORY_SYSTEM);
}

TEST(Surface, CreationFailuresAreFatal) {
    auto display = Display();
    EXPECT_EXIT(Surface(display.get(), 9, 16, 1, 1, 1), testing::ExitedWithCode(1),
                "Unsupported surface type");
    platform::DisplayDevice uncooperative;
    EXPECT_EXIT(Surface(&uncooperative, SURFACE_PLAIN, 16, 2, 4, 4), testing::ExitedWithCode(1),
                "Could not create surface.DDERR_NOCOOPERATIVELEVELSET");
    // This primary surface must stay alive for the next one to be refused: a display has room for
    // one.
    Surface primary(display.get(), SURFACE_PRIMARY, 16, 1, 0, 0);
    EXPECT_EXIT(Surface(display.get(), SURFACE_PRIMARY, 16, 1, 0, 0), testing::ExitedWithCode(1),
                "Could not create surface.DDERR_PRIMARYSURFACEALREADYEXISTS");
}

TEST(Surface, FillUsesTheTransparentKeyOfTheDepth) {
    auto display = Display();
    Surface colour(display.get(), SURFACE_PLAIN, 16, MEMORY_SYSTEM, 3, 2);
    // Fill without arguments covers the surface with the key colour and makes it transparent:
    // 0x07E0 at 16 bits, index 250 at 8.
    colour.Fill();
    EXPECT_TRUE(colour.IsTransparent());
    EXPECT_EQ(colour.Raw().ColorKey(), 0x07E0u);
    EXPECT_EQ(colour.Raw().PixelAt(2, 1), 0x07E0u);
    auto indexed = Display(4u << 20, true);
    Surface overlay(indexed.get(), SURFACE_PLAIN, 8, MEMORY_SYSTEM, 3, 2);
    overlay.Fill();
    EXPECT_EQ(overlay.Raw().ColorKey(), 250u);
    EXPECT_EQ(overlay.Raw().PixelAt(0, 0), 250u);
}

TEST(Surface, LostSurfacesAreRestoredAndTheBlitRepeated) {
    auto display = Display();
    struct Case {
        const char* name;
        bool destinationLost, sourceLost;
    };
    for (const Case& c : {Case{"destination", true, false}, Case{"source", false, true},
                          Case{"both", true, true}}) {
        Surface target(display.get(), SURFACE_PLAIN, 16, MEMORY_SYSTEM, 4, 4);
        Surface source(display.get(), SURFACE_PLAIN, 16, MEMORY_SYSTEM, 4, 4);
        source.Raw().ColorFill(source.Raw().Bounds(), 0x1234);
        if (c.destinationLost) target.Raw().InjectLoss();
        if (c.sourceLost) source.Raw().InjectLoss();
        // The copy first meets a lost surface; Blit restores what was lost and repeats it. With
        // just the target lost, the source still holds 0x1234 and the repeat delivers it.
        target.Blit(Rect(0, 0, 2, 2), source, Rect(0, 0, 2, 2), false);
        // A restored source comes back black: its pixels were lost with it.
        const std::uint32_t expected = c.sourceLost ? 0 : 0x1234;
        EXPECT_EQ(target.Raw().PixelAt(1, 1), expected) << c.name;
        EXPECT_FALSE(target.Raw().IsLost());
        EXPECT_FALSE(source.Raw().IsLost());
    }
}

TEST(Surface, RestoredSurfacesAreBlackOrTransparent) {
    auto display = Display();
    Surface plain(display.get(), SURFACE_PLAIN, 16, MEMORY_SYSTEM, 2, 2);
    Surface overlay(display.get(), SURFACE_PLAIN, 16, MEMORY_SYSTEM, 2, 2);
    overlay.Fill();
    plain.Raw().ColorFill(plain.Raw().Bounds(), 7);
    overlay.Raw().ColorFill(overlay.Raw().Bounds(), 7);
    plain.Raw().InjectLoss();
    overlay.Raw().InjectLoss();
    // Clearing one pixel is enough to bring the whole surface back. Pixel (1, 1) lies outside the
    // cleared rect, so it shows what the restore left: 0, or the key where Fill had been called.
    // The 7 is gone from both.
    plain.Clear(Rect(0, 0, 1, 1));
    overlay.Clear(Rect(0, 0, 1, 1));
    EXPECT_EQ(plain.Raw().PixelAt(1, 1), 0u);
    EXPECT_EQ(overlay.Raw().PixelAt(1, 1), 0x07E0u);
    EXPECT_EQ(overlay.Raw().PixelAt(0, 0), 0u); // the clear itself, made after the restore
}

TEST(Surface, FailedCallsNameTheResult) {
    auto display = Display();
    Surface a(display.get(), SURFACE_PLAIN, 16, MEMORY_SYSTEM, 4, 4);
    Surface b(display.get(), SURFACE_PLAIN, 16, MEMORY_SYSTEM, 4, 4);
    EXPECT_EXIT(a.Blit(Rect(0, 0, 5, 4), b, Rect(0, 0, 4, 4), false), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: Blit failed: DDERR_INVALIDRECT\n");
    // A copy 4 wide placed at x = 1 ends at 5, one past the edge.
    EXPECT_EXIT(a.FastBlit(1, 0, b, Rect(0, 0, 4, 4)), testing::ExitedWithCode(1),
                "FastBlit failed: DDERR_INVALIDRECT");
    // The overload that takes a raw surface leaves the result out of its message; the line break
    // in the pattern makes sure that nothing follows.
    EXPECT_EXIT(a.Blit(Rect(0, 0, 4, 4), b.Raw(), Rect(0, 0, 4, 5), false),
                testing::ExitedWithCode(1), "Fatal error in Tolvek Bugs: Blit failed\n");
    EXPECT_EXIT(a.SetPalette(std::make_shared<platform::SurfacePalette>()),
                testing::ExitedWithCode(1),
                "SetPalette backsurface call in Surface::SetPalette failed: DDERR_NOTPALETTIZED");
    EXPECT_EXIT(a.Flip(), testing::ExitedWithCode(1), "Flip failed");
    EXPECT_EXIT(a.Detach(&b), testing::ExitedWithCode(1), "Could not detach surface!");
}

} // namespace
