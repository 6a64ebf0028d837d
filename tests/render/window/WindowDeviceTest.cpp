// The Retained Mode device and viewport of the window.
#include "render/window/Window.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/rm/Mesh.h"
#include "platform/rm/TextureMap.h"
#include "render/display/D3DDrivers.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/WindowProc.h"

#include "WindowFixture.h"

namespace {

// Fixes the last arguments to true, false and 1, so a test that needs others builds a ScreenMode
// itself. As the expectations below show, kind 1 is windowed, kind 2 full screen and kind 0 leaves
// no device; size 1 gives 640 x 480, size 3 gives 320 x 240 and size 4 gives 640 x 300.
ScreenMode Mode(int kind, int bits, ScreenSize screen, ScreenSize display, ScreenSize render,
                int textureLevel = 0, bool systemMemory = false) {
    return ScreenMode(kind, bits, screen, display, render, textureLevel, true, false, 1,
                      systemMemory);
}

class WindowDeviceTest : public WindowFixture {
protected:
    // The address of the first row identifies a surface's memory, so comparing it with the
    // device's target proves that both share pixels. Fetch it again after a mode change, which
    // rebuilds the surfaces.
    std::uint8_t* SurfacePixels(int n) {
        return window->GetDirectDraw()->GetSurface(n).Raw().Row(0);
    }
    // An unlit triangle two units ahead of the camera, over the middle of the view.
    static std::unique_ptr<platform::Mesh> FacingTriangle() {
        auto mesh = platform::Mesh::Create();
        const unsigned faces[] = {0, 1, 2};
        mesh->AddGroup(3, 1, 3, faces);
        // At y = 0 the triangle spans x from -1 to 1, so the centre pixel the tests read lies well
        // inside it.
        const platform::MeshVertex corners[] = {
            {{-2, 2, 2}, {}, 0, 0}, {{2, 2, 2}, {}, 0, 0}, {{0, -2, 2}, {}, 0, 0}};
        mesh->SetVertices(0, 0, 3, corners);
        // Without lighting the group colour reaches the pixel unchanged, which lets the tests
        // compare exact values.
        mesh->SetGroupQuality(0, platform::QUALITY_UNLIT_FLAT);
        return mesh;
    }
    std::unique_ptr<platform::Frame> camera = platform::Frame::Create(nullptr);
};

TEST_F(WindowDeviceTest, TheDeviceDrawsOnTheRenderSurfaceElseTheBackBuffer) {
    Open(Mode(2, 16, 1, 1, 1, 0, true)); // system memory: a render surface of its own
    ASSERT_TRUE(window->GetDirectDraw()->HasSurface(2));
    EXPECT_EQ(window->GetDevice()->Target().pixels, SurfacePixels(2));
    // ForceScreenMode just records the mode; the device and surfaces are replaced in
    // ChangeScreenMode, so both calls are needed.
    window->ForceScreenMode(Mode(1, 16, 3, 3, 3));
    window->ChangeScreenMode();
    ASSERT_FALSE(window->GetDirectDraw()->HasSurface(2));
    EXPECT_EQ(window->GetDevice()->Target().pixels, SurfacePixels(1));
    EXPECT_EQ(window->GetDevice()->Width(), 320);
}

TEST_F(WindowDeviceTest, TheDriverIsChosenForTheModeOrLeftToTheDefault) {
    // Has to run before the window opens, because the driver is picked from this list.
    EnumerateD3DDrivers();
    Open(Mode(1, 16, 3, 3, 3)); // software, mono
    ASSERT_NE(window->GetDriver(), nullptr);
    // Compares addresses, not GUID values: the window points into the driver list itself.
    EXPECT_EQ(window->GetDriver(), &D3DDriverList()[0].guid);
    // Built directly because it differs from Mode() in the two arguments that helper fixes: true
    // and 2 in place of false and 1.
    ScreenMode hardware(1, 16, 3, 3, 3, 0, true, true, 2, false);
    window->ForceScreenMode(hardware);
    window->ChangeScreenMode();
    EXPECT_EQ(window->GetDriver(), nullptr);
    ASSERT_NE(window->GetDevice(), nullptr); // the default driver draws all the same
}

TEST_F(WindowDeviceTest, ConstructionOptionsFollowDepthAndTextureLevel) {
    // In 8 bits the texture level decides: level 2 gives 8 shades of 32 colours, the lower levels
    // 1 shade and 128 colours. In 16 bits levels 0 and 2 give the same result.
    struct Case {
        int bits, level, shades, colors;
    } cases[] = {{8, 2, 8, 32}, {8, 1, 1, 128}, {8, 0, 1, 128}, {16, 2, 32, 256}, {16, 0, 32, 256}};
    Open(Mode(1, 16, 3, 3, 3));
    for (const Case& c : cases) {
        window->ForceScreenMode(Mode(2, c.bits, 1, 1, 1, c.level));
        window->ChangeScreenMode();
        EXPECT_EQ(window->GetDevice()->Shades(), c.shades) << c.bits << " " << c.level;
        // The texture defaults are static, not part of a device, so they have to be read after
        // each mode change and before the next one.
        EXPECT_EQ(platform::TextureMap::DefaultColors(), c.colors) << c.bits << " " << c.level;
        EXPECT_EQ(platform::TextureMap::DefaultShades(), 1);
        EXPECT_EQ(window->GetDevice()->TextureQuality(), platform::TEXTURE_NEAREST);
        EXPECT_FALSE(window->GetDevice()->Dither());
    }
}

// In 8 bits the 3D colours live in palette entries 10 to 245. A static screen's or a movie's
// palette replaces them; the next 3D frame shown has its own colours again, and the other
// entries keep what that palette gave them (black and white at the ends).
TEST_F(WindowDeviceTest, ThreeDColoursSurviveAPaletteChange) {
    Open(Mode(2, 8, 1, 1, 1));
    platform::Viewport* viewport = window->CreateViewport(camera.get());
    auto mesh = FacingTriangle();
    // The half green comes out as 128, since 0.5 x 255 = 127.5 is rounded up.
    mesh->SetGroupColour(0, {1.0f, 0.5f, 0.0f});
    auto scene = platform::Frame::Create(nullptr);
    scene->AddVisual(mesh.get());
    // Taken once and read after every update; this holds because the test makes no mode change.
    const platform::PixelSurface& front = window->GetDirectDraw()->GetSurface(0).Raw();
    // A pixel in 8 bits is a palette index, so the visible colour depends on both the pixel and
    // the palette of the moment.
    auto shown = [&] {
        const platform::PaletteColor c = front.Palette()->colors[front.PixelAt(320, 240)];
        return std::array<int, 3>{c.red, c.green, c.blue};
    };
    // The second pass is the real check: it starts with the grey palette left by the first and
    // must still show orange.
    for (int frame = 0; frame < 2; ++frame) {
        window->ClearZBuffer();
        ASSERT_TRUE(viewport->Render(scene.get()));
        window->UpdateScreen();
        EXPECT_EQ(shown(), (std::array<int, 3>{255, 128, 0})) << frame;
        const std::uint32_t index = front.PixelAt(320, 240);
        EXPECT_GE(index, 10u);
        EXPECT_LE(index, 245u);
        std::array<RgbQuad, 256> grey{};
        // Fills all 256 entries, the 3D range and both ends included. Nothing is redrawn
        // afterwards, so the same pixel index now resolves to grey.
        grey.fill({90, 90, 90, 0});
        window->SetPalette(grey);
        EXPECT_EQ(shown(), (std::array<int, 3>{90, 90, 90})); // the static screen's palette
    }
    // The loop ends on the grey palette, so one more frame is needed to put the 3D colours back
    // before the entries outside their range are checked.
    window->ClearZBuffer();
    ASSERT_TRUE(viewport->Render(scene.get()));
    window->UpdateScreen();
    EXPECT_EQ(front.Palette()->colors[0], (platform::PaletteColor{0, 0, 0, PALETTE_RESERVED}));
    // Entry 250 lies above 245, so the 3D frame leaves it at the grey value, while entries 0 and
    // 255 are black and white although the grey palette covered them too.
    EXPECT_EQ(front.Palette()->colors[250].green, 90);
    EXPECT_EQ(front.Palette()->colors[255].blue, 255);
}

TEST_F(WindowDeviceTest, TheViewportCoversTheRenderRect) {
    // The letterboxed picture starts at (480 - 300) / 2 = 90. In the last case the viewport starts
    // at 0, 0 although the picture is smaller than the window: the centring belongs to the display
    // rect, not to the render rect.
    struct Case {
        ScreenMode mode;
        int x, y, width, height;
    } cases[] = {
        {Mode(2, 16, 1, 4, 4), 0, 90, 640, 300}, // letterboxed, flipped
        {Mode(2, 16, 1, 1, 1), 0, 0, 640, 480},
        {Mode(1, 16, 1, 3, 3), 0, 0, 320, 240},
    };
    Open(Mode(1, 16, 3, 3, 3));
    for (const Case& c : cases) {
        window->ForceScreenMode(c.mode);
        window->ChangeScreenMode(); // releases the viewport with the device
        ASSERT_EQ(window->GetViewport(), nullptr);
        // Leaves a mark for CreateViewport to erase. In the letterboxed case row 5 lies above the
        // viewport, which begins at row 90, so the clearing must reach beyond the viewport.
        window->GetDirectDraw()->GetSurface(1).Raw().SetPixelAt(5, 5, 0x1234);
        platform::Viewport* viewport = window->CreateViewport(camera.get());
        ASSERT_NE(viewport, nullptr);
        EXPECT_EQ(viewport->X(), c.x);
        EXPECT_EQ(viewport->Y(), c.y);
        EXPECT_EQ(viewport->Width(), c.width);
        EXPECT_EQ(viewport->Height(), c.height);
        EXPECT_EQ(viewport->Camera(), camera.get());
        EXPECT_EQ(window->GetDirectDraw()->GetSurface(1).Raw().PixelAt(5, 5), 0u); // blacked
    }
}

TEST_F(WindowDeviceTest, ViewportChecks) {
    Open(Mode(1, 16, 3, 3, 3));
    // Opening a window makes no viewport. EXPECT_EXIT runs its statement in a child process, so
    // the fatal end leaves this test's window as it was.
    EXPECT_EXIT(window->ClearZBuffer(), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: Window::ClearZBuffer called when there is no "
                "viewport");
    window->CreateViewport(camera.get());
    EXPECT_EXIT(window->CreateViewport(camera.get()), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: CreateViewport: viewport already exists");
    // The release happens in the child process too; without it the check for an existing viewport
    // would end the game first, with another message.
    EXPECT_EXIT(
        {
            window->ReleaseViewport();
            window->CreateViewport(nullptr);
        },
        testing::ExitedWithCode(1), "Fatal error in Tolvek Bugs: error creating viewport");
    // The parent still holds its viewport here, so this call releases it and the next one finds
    // none.
    window->ReleaseViewport();
    window->ReleaseViewport(); // none: nothing happens
    EXPECT_EQ(window->GetViewport(), nullptr);
    window->ForceScreenMode(Mode(0, 16, 3, 3, 3));
    window->ChangeScreenMode();
    window->UpdateScreen(); // no device: nothing happens
    EXPECT_EXIT(window->CreateViewport(camera.get()), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: no device in CreateViewport");
}

TEST_F(WindowDeviceTest, AFrameRenderedThroughTheWindowReachesTheScreen) {
    Open(Mode(1, 16, 3, 3, 3));
    platform::Viewport* viewport = window->CreateViewport(camera.get());
    auto mesh = FacingTriangle();
    mesh->SetGroupColour(0, {0, 1, 0});
    auto scene = platform::Frame::Create(nullptr);
    scene->AddVisual(mesh.get());
    window->ClearZBuffer();
    ASSERT_TRUE(viewport->Render(scene.get()));
    // Read before UpdateScreen: the frame is in the back buffer first. Full green is 0x07E0 in
    // 5-6-5 bits, and 160, 120 is the middle of 320 x 240.
    EXPECT_EQ(window->GetDirectDraw()->GetSurface(1).Raw().PixelAt(160, 120), 0x07E0u);
    window->UpdateScreen();
    // Windowed: the 320 x 240 picture is shown in the display rect on the desktop.
    const Rect& shown = window->DisplayRect();
    EXPECT_EQ(
        window->GetDirectDraw()->GetSurface(0).Raw().PixelAt(shown.left + 160, shown.top + 120),
        0x07E0u);
}

TEST_F(WindowDeviceTest, TheDeviceFollowsItsSurfaceThroughFlips) {
    Open(Mode(2, 16, 1, 1, 1)); // full screen, flipped
    ASSERT_EQ(window->GetDirectDraw()->UpdateMethod(), 1);
    // Created once, outside the loop, so the same viewport and device must keep drawing on the
    // right buffer after each flip.
    platform::Viewport* viewport = window->CreateViewport(camera.get());
    auto mesh = FacingTriangle();
    auto scene = platform::Frame::Create(nullptr);
    scene->AddVisual(mesh.get());
    // Three different colours make a stale buffer visible: a frame drawn on the wrong surface
    // would show an earlier colour or black.
    for (const std::uint32_t colour : {0xF800u, 0x001Fu, 0x07E0u}) {
        // Turns the 5-6-5 pixel value into the matching full red, green or blue, so the expected
        // pixel and the drawn colour come from one value.
        mesh->SetGroupColour(0, {colour == 0xF800u ? 1.0f : 0.0f, colour == 0x07E0u ? 1.0f : 0.0f,
                                 colour == 0x001Fu ? 1.0f : 0.0f});
        window->ClearZBuffer();
        ASSERT_TRUE(viewport->Render(scene.get()));
        window->UpdateScreen();
        EXPECT_EQ(window->GetDirectDraw()->GetSurface(0).Raw().PixelAt(320, 240), colour);
    }
}

} // namespace
