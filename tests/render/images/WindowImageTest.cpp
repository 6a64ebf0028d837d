// Window images: conversion from ".bmp", loading ".wmg" into surfaces of the screen's depth.
#include "render/images/WindowImage.h"

#include "data/files/BinaryFileOutStream.h"
#include "render/display/GlobalInterfaces.h"

#include "ImageFiles.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

using imagefiles::Bmp;
const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// Window images are loaded through the shared display device in Globals, so each test gets a new
// one. Images must be freed before a test body ends, since a loaded one is fatal to destroy.
class WindowImageTest : public testing::Test {
protected:
    void SetUp() override {
        Globals().directDraw = std::make_unique<platform::DisplayDevice>();
        // DirectDraw changes the display mode only for a program with exclusive access, so this
        // precedes any call of Depth.
        Globals().directDraw->SetCooperation(platform::Cooperation::Exclusive);
    }
    void TearDown() override { Globals().directDraw.reset(); }
    void Depth(int bits) { Globals().directDraw->SetDisplayMode(640, 480, bits); }
    void Source(const char* name, const Bmp& bmp) {
        TempTree::Write(tree / "Assets" / "icons" / (std::string(name) + ".bmp"),
                        imagefiles::Encode(bmp));
    }
    // The colour the test bitmaps give index i, as a 5-6-5 pixel.
    static std::uint32_t Pixel565(int i) {
        // Index 7 gives red 21, green 14, blue 248. The multiplication comes before the mask,
        // which keeps the low 8 bits for larger indices.
        const int r = i * 3 & 255, g = i * 2 & 255, b = 255 - i;
        // Index 7 becomes 2 << 11 | 3 << 5 | 31, which is 0x107F.
        return static_cast<std::uint32_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    }
    TempTree tree;
};

TEST_F(WindowImageTest, LoadsRowForRowInEitherDepth) {
    Source("ic_9", Bmp{.width = 6, .height = 5}); // rows padded to 8 bytes in the file
    WindowImage image(9, "icons", "ic_9", 6, 5, 8, 0);
    // One conversion serves both depths below, because the data file does not depend on the
    // screen.
    image.Convert();
    EXPECT_TRUE(std::filesystem::exists(tree / "Data" / "ic_9_ic_9.wmg"));
    for (int bits : {8, 16}) {
        // The surface takes its depth from the display mode at the time of Load, so the mode is
        // set first.
        Depth(bits);
        image.Load();
        EXPECT_EQ(image.SurfaceDepth(), bits);
        platform::PixelSurface& surface = image.GetSurface();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const int index = x + 16 * y;
                // An 8-bit surface keeps the palette index; a 16-bit one holds the colour that the
                // palette gives for it.
                ASSERT_EQ(surface.PixelAt(x, y),
                          bits == 8 ? static_cast<std::uint32_t>(index) : Pixel565(index))
                    << bits << ": " << x << ", " << y;
            }
        EXPECT_EQ(image.GetPalette()[7].red, 21);
        // The last constructor argument is 0 here, and the surface gets no colour key.
        EXPECT_FALSE(surface.ColorKey().has_value());
        image.Free();
    }
}

TEST_F(WindowImageTest, TransparentImagesKeyPureGreen) {
    Source("hud", Bmp{});
    WindowImage image(9, "icons", "hud", 4, 4, 8, 1);
    image.Convert();
    Depth(8);
    image.Load();
    // At 8 bits the key is a palette index, at 16 bits the pixel value of full green, so it has to
    // be worked out again when the depth changes.
    EXPECT_EQ(image.GetSurface().ColorKey(), 250u);
    // A new screen depth reloads the image in it.
    Depth(16);
    image.ApplyBitDepth(16);
    EXPECT_EQ(image.SurfaceDepth(), 16);
    EXPECT_EQ(image.GetSurface().ColorKey(), 0x07E0u);
    image.Free();
}

TEST_F(WindowImageTest, Checks) {
    Source("pic", Bmp{});
    Source("deep", Bmp{.bits = 24});
    Source("wide", Bmp{.bits = 32});
    WindowImage pic(9, "icons", "pic", 4, 4, 8, 0);
    // It names the same picture as pic but claims a width of 5, so it reads the file that
    // pic.Convert writes and fails on the size.
    WindowImage wrongSize(9, "icons", "pic", 5, 4, 8, 0);
    WindowImage deep8(9, "icons", "deep", 4, 4, 8, 0);
    WindowImage deep16(9, "icons", "deep", 4, 4, 16, 0);
    WindowImage wide(9, "icons", "wide", 4, 4, 16, 0);
    WindowImage missing(9, "icons", "missing", 4, 4, 8, 0);
    pic.Convert();
    // A 24-bit source converts when 16 bits were asked for; it is Load that turns the result down.
    deep16.Convert();
    EXPECT_EXIT(wrongSize.Load(), testing::ExitedWithCode(1),
                FATAL + "Specified height and width do not match actual!");
    EXPECT_EXIT(deep16.Load(), testing::ExitedWithCode(1),
                FATAL + "Window Image does not support loading true color bitmaps.");
    EXPECT_EXIT(deep8.Convert(), testing::ExitedWithCode(1),
                FATAL + "Found a truecolor image on disk, but expected an 8-bit image.");
    EXPECT_EXIT(wide.Convert(), testing::ExitedWithCode(1),
                FATAL + "Unsupported bitdepth passed to WinImage::Convert\\(\\).");
    EXPECT_EXIT(missing.Convert(), testing::ExitedWithCode(1),
                FATAL + "Error loading WindowImage.");
    EXPECT_EXIT(pic.GetPalette(), testing::ExitedWithCode(1),
                FATAL + "WinodwImage isn't loaded yet.");
    EXPECT_EXIT(pic.Free(), testing::ExitedWithCode(1), FATAL + "WindowImage not loaded");
    {
        // Rows of 4 bytes and 2 bytes more.
        BinaryFileOutStream out((tree / "Data" / "long_long.wmg").string(),
                                BinaryFileStream::SMALLEST);
        for (std::int32_t v : {0, 4, 4, 4})
            out.WriteInt32(v);
        out.WriteInt16(1);
        out.WriteInt16(8);
        // 256 palette entries of 4 bytes make 1024, the 4 x 4 pixels 16, and the last 2 bytes are
        // the surplus that Load must report.
        const std::string rest(1024 + 16 + 2, '\x07');
        out.Write(rest.data(), rest.size());
    }
    WindowImage tooLong(9, "icons", "long", 4, 4, 8, 0);
    EXPECT_EXIT(tooLong.Load(), testing::ExitedWithCode(1),
                FATAL + "Game data file .*long_long.wmg holds 2 bytes after its end");
    // This load is in the test's own process, so that the second one fails in a child and pic is
    // still loaded afterwards.
    pic.Load();
    EXPECT_EXIT(pic.Load(), testing::ExitedWithCode(1), FATAL + "WinodwImage already loaded");
    // The inner block makes the destructor run inside the child while the image is still loaded.
    EXPECT_EXIT(
        {
            WindowImage doomed(9, "icons", "pic", 4, 4, 8, 0);
            doomed.Load();
        },
        testing::ExitedWithCode(1), FATAL + "WindowImage was never freed");
    pic.Free();
}

} // namespace
