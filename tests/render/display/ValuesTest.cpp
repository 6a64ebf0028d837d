// ScreenMode, DisplayMode, Rect, Color and the result names.
#include <gtest/gtest.h>

#include <vector>

#include "platform/surfaces/DisplayDevice.h"
#include "render/display/Color.h"
#include "render/display/DDErrorName.h"
#include "render/display/DisplayMode.h"
#include "render/display/Rect.h"
#include "render/display/ScreenMode.h"

namespace {

// EXPECT_EXIT looks for its pattern anywhere in stderr, so a case needs this prefix only where the
// start of the message matters.
constexpr const char* FATAL = "Fatal error in Tolvek Bugs: ";

TEST(ScreenSize, CodesGiveTheirPixelSizes) {
    const int table[][3] = {{1, 640, 480}, {2, 512, 384}, {3, 320, 240}, {4, 640, 300}};
    for (const auto& row : table) {
        EXPECT_EQ(CalculateScreenSizeWidth(row[0]), row[1]);
        EXPECT_EQ(CalculateScreenSizeHeight(row[0]), row[2]);
    }
    // A fatal error ends the process, so EXPECT_EXIT runs the call in a child and the test goes
    // on. Size 0 has a message of its own, apart from codes outside 1 to 4.
    EXPECT_EXIT(CalculateScreenSizeWidth(0), testing::ExitedWithCode(1),
                "Calculating width for an empty size!");
    EXPECT_EXIT(CalculateScreenSizeHeight(0), testing::ExitedWithCode(1),
                "Calculating height for an empty size!");
    EXPECT_EXIT(CalculateScreenSizeWidth(5), testing::ExitedWithCode(1),
                "Unknown ScreenSize passed to CalculateScreenSizeWidth.");
    EXPECT_EXIT(CalculateScreenSizeHeight(-1), testing::ExitedWithCode(1),
                "Unknown ScreenSize passed to CalculateScreenSizeHeight.");
}

TEST(ScreenMode, DefaultsAndEquality) {
    const ScreenMode standard;
    EXPECT_EQ(standard, ScreenMode(1, 16, 3, 3, 3, 0, true, false, 1, false));
    // Just the last argument differs from the defaults, so equality has to compare that one too.
    EXPECT_NE(standard, ScreenMode(1, 16, 3, 3, 3, 0, true, false, 1, true));
    // 15 bits count as 16; a depth such as 12 comes back as 0 rather than ending the program.
    EXPECT_EQ(NormalizeBitDepth(15), 16);
    EXPECT_EQ(NormalizeBitDepth(12), 0);
}

TEST(DisplayModes, OnlyTheGameSizesAt8And16BitsAreListed) {
    platform::DisplaySettings settings;
    // 640 x 480 x 15 is listed as size 1 at 16 bits. The 24-bit mode drops out by depth, and 640 x
    // 400, 800 x 600 and 320 x 200 by size. The others keep the device's order.
    settings.modes = {{640, 480, 15}, {640, 480, 24}, {640, 400, 8},  {800, 600, 16},
                      {320, 200, 8},  {320, 240, 8},  {640, 300, 16}, {320, 240, 8}};
    platform::DisplayDevice device(settings);
    EXPECT_EXIT(IsScreenModeAvailable(1, 16), testing::ExitedWithCode(1),
                "DirectDraw system has not been initialized");
    EnumerateDisplayModes(&device);
    std::vector<std::pair<int, int>> listed;
    for (const auto& mode : DisplayModes())
        listed.emplace_back(mode.screenSize, mode.bitDepth);
    // A mode listed twice (two refresh rates) is kept twice.
    EXPECT_EQ(listed, (std::vector<std::pair<int, int>>{{1, 16}, {3, 8}, {4, 16}, {3, 8}}));
    EXPECT_TRUE(IsScreenModeAvailable(1, 16));
    EXPECT_FALSE(IsScreenModeAvailable(1, 8));
    // Freeing returns to the state before EnumerateDisplayModes, in which a query is fatal instead
    // of answering false.
    FreeDisplayModes();
    EXPECT_EXIT(IsScreenModeAvailable(1, 16), testing::ExitedWithCode(1),
                "DirectDraw system has not been initialized");
}

TEST(Rect, StaysValid) {
    // Equal left and right edges are valid and give width 0, while a right edge of 9 against a
    // left edge of 10 is refused.
    const Rect empty(10, 10, 10, 20);
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EXIT(Rect(10, 10, 9, 20), testing::ExitedWithCode(1),
                std::string(FATAL) + "Rect told to construct an invalid rectangle");
    Rect r(0, 0, 20, 20);
    // This would push an edge to 30, past its opposite at 20. It happens in the child process, so
    // r is unchanged for the next step.
    EXPECT_EXIT(r.SetSide(0, 30), testing::ExitedWithCode(1),
                "Rect::SetSide logic failed consistency check");
    // Side numbers above 3 do not wrap round: 7 and 9 both reach the bottom edge. Modulo 4, 9
    // would be side 1 and could not read 5 here.
    r.SetSide(7, 5);
    EXPECT_EQ(r, Rect(0, 0, 20, 5));
    EXPECT_EQ(r.GetSide(9), 5);
    // The corners may come in any order because the axes are sorted separately: x 5 and 2 become 2
    // to 5, y stays 7 to 9.
    r.SetRect(ScreenPoint(5, 7), ScreenPoint(2, 9));
    EXPECT_EQ(r, Rect(2, 7, 5, 9));
    // A single point covers 1 by 1, as right and bottom lie just outside the rectangle.
    EXPECT_EQ(Rect(ScreenPoint(3, 4)), Rect(3, 4, 4, 5));
}

TEST(Rect, Intersect) {
    struct Case {
        Rect a, b, expected;
    };
    // Without overlap the result has no area and sits at the top left corner of a, as 4, 6, 4, 6
    // shows. Touching edges count as no overlap.
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Rect(0, 0, 0, 0)}, // touching edges
        {Rect(0, 0, 10, 10), Rect(5, 5, 20, 20), Rect(5, 5, 10, 10)},
        {Rect(4, 6, 10, 10), Rect(50, 50, 60, 60), Rect(4, 6, 4, 6)},
        {Rect(-5, -5, 5, 5), Rect(0, 0, 100, 100), Rect(0, 0, 5, 5)},
    };
    for (const auto& c : cases) {
        // Intersect changes the rectangle it is called on, so the constant case is copied first.
        Rect r(c.a);
        r.Intersect(c.b);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(Color, Conversions) {
    EXPECT_EQ(COLOR_LIGHT_GREY.ToColorRef(), 191u | 191u << 8 | 191u << 16);
    EXPECT_EQ(COLOR_SKY_BLUE.ToPaletteEntry(), (platform::PaletteColor{165, 201, 239, 0}));
    EXPECT_EQ(COLOR_ORANGE.ToPackedRGB(), 0xFF7F00u);
    // The masks decide the pixel, not the depth alone: both formats have 16 bits, yet full green
    // is 0x07E0 in one and 0x03E0 in the other.
    const platform::PixelFormat rgb555{16, false, false, 0x7C00, 0x03E0, 0x001F};
    EXPECT_EQ(COLOR_GREEN.ToPixel(platform::FORMAT_RGB565), 0x07E0u);
    EXPECT_EQ(COLOR_GREEN.ToPixel(rgb555), 0x03E0u);
    EXPECT_EQ(COLOR_DARK_GREY.ToPixel(platform::FORMAT_RGB565), 15u << 11 | 31u << 5 | 15u);
    // An empty mask leaves no bits to place blue in, so the conversion is fatal.
    const platform::PixelFormat noBlue{16, false, false, 0xF800, 0x07E0, 0};
    EXPECT_EXIT(COLOR_RED.ToPixel(noBlue), testing::ExitedWithCode(1),
                "Blue color mask was invalid.");
}

TEST(Color, Components) {
    Color c = COLOR_PINK;
    EXPECT_EQ(c.GetComponent(2), 0.75f);
    // Component 1 is green; the other three values must stay as they were.
    c.SetComponent(1, 0.5f);
    EXPECT_EQ(c, Color(1.0f, 0.5f, 0.75f, 0.0f));
    EXPECT_EXIT(c.GetComponent(3), testing::ExitedWithCode(1),
                "Invalid Color Component specified in GetComponent");
    EXPECT_EXIT(c.SetComponent(-1, 0), testing::ExitedWithCode(1),
                "Invalid Color Componant specified in SetComponent \\(float\\)");
}

// The least a stream needs for the Color operators. Reading past the written values makes at()
// throw, so an operator that also read alpha would fail the test.
struct FloatStream {
    std::vector<float> values;
    std::size_t next = 0;
    void WriteFloat(float v) { values.push_back(v); }
    float ReadFloat() { return values.at(next++); }
};

TEST(Color, StreamsCarryRedGreenBlueButNotAlpha) {
    FloatStream stream;
    stream << Color(0.1f, 0.2f, 0.3f, 0.9f);
    EXPECT_EQ(stream.values, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // Alpha starts at 0.5, unlike the 0.9 that was streamed, to show that reading leaves it alone.
    Color back(0, 0, 0, 0.5f);
    stream >> back;
    EXPECT_EQ(back, Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(DDErrorName, NamesTheResults) {
    // The longest name below has 34 characters, which with the terminating zero fills the 35 bytes
    // exactly. A longer name needs a larger buffer in the callers.
    char buffer[35];
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "DD_OK"},
        {static_cast<std::int32_t>(platform::DrawResult::SurfaceLost), "DDERR_SURFACELOST"},
        {static_cast<std::int32_t>(0x80070057u), "DDERR_INVALIDPARAMS"},
        {platform::SurfaceCode(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
        {platform::SurfaceCode(680), "DDERR_NOTPAGELOCKED"},
        {12345, ""},
    };
    // The buffer is reused, so the unknown code 12345 has to write an empty string, or the name
    // before it would still be there.
    for (const auto& [code, name] : cases) {
        DDErrorName(code, buffer);
        EXPECT_STREQ(buffer, name);
    }
}

} // namespace
