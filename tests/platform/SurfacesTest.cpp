/*
 * Checks the software drawing layer: pixel surfaces and their blits, the device that creates them,
 * the conversion of frames to 16 and 32 bits, text in the Windows code page, text drawing and PNG
 * output. The tests run without a window: they fill small surfaces, mostly RGB565 in system
 * memory, and compare the pixels they read back. Indexed surfaces go through a palette, which has
 * to be set before converting for the colours to mean anything. For PNG files a small reader takes
 * the written file apart again, so that the writer is not checked against itself.
 */
#include "platform/surfaces/DisplayDevice.h"
#include "platform/surfaces/FrameConversion.h"
#include "platform/surfaces/PngFile.h"
#include "platform/surfaces/TextPainter.h"
#include "platform/surfaces/Windows1252.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::DrawResult;
using platform::PixelRect;
using platform::PixelSurface;

PixelSurface Make16(int w, int h) {
    return PixelSurface(platform::SurfaceRole::Plain, platform::Placement::System, w, h,
                        platform::FORMAT_RGB565);
}

// Each pixel a value of its own, so that any misplaced pixel shows.
void Number(PixelSurface& s) {
    // Values start at 1, so that none equals the 0 of a fresh surface. They stay distinct up to a
    // width of 100, since rows are 100 apart.
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x)
            s.SetPixelAt(x, y, 1 + y * 100 + x);
    }
}

std::vector<std::uint32_t> Pixels(const PixelSurface& s) {
    // Row by row from the top left, the order in which the expected lists are written.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x)
            out.push_back(s.PixelAt(x, y));
    }
    return out;
}

TEST(PixelSurface, ColorFillTouchesExactlyTheRect) {
    auto s = Make16(6, 4);
    ASSERT_EQ(s.ColorFill({1, 1, 4, 3}, 0xBEEF), DrawResult::Ok);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // A rectangle's right and bottom edges lie outside it: {1, 1, 4, 3} covers columns 1
            // to 3 and rows 1 to 2.
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(s.PixelAt(x, y), inside ? 0xBEEFu : 0u) << x << "," << y;
        }
    }
    // Reaches one column past the width of 6. The fill is refused, not clipped.
    EXPECT_EQ(s.ColorFill({4, 0, 7, 1}, 1), DrawResult::InvalidRect);
}

TEST(PixelSurface, BlitsOneToOneStretchedAndKeyed) {
    auto source = Make16(4, 2);
    Number(source); // rows 1 2 3 4 / 101 102 103 104
    // Keyed blits leave out source pixels of value 3, and the target keeps its 9 there.
    source.SetColorKey(3);
    struct Case {
        const char* name;
        PixelRect destination;
        PixelRect from;
        bool keyed;
        std::vector<std::uint32_t> expected; // a 4 x 2 target that was all 9
    };
    // Stretching picks the nearest source pixel and never blends. Halving 4 x 2 to 2 x 1 takes
    // columns 0 and 2 of the first row, which gives 1 and 3. When pixels 2 and 3 are doubled with
    // the key, the 2 is written twice and both places of the 3 stay 9.
    const Case cases[] = {
        {"one to one", {1, 0, 3, 2}, {2, 0, 4, 2}, false, {9, 3, 4, 9, 9, 103, 104, 9}},
        {"keyed", {0, 0, 4, 2}, {0, 0, 4, 2}, true, {1, 2, 9, 4, 101, 102, 103, 104}},
        {"doubled", {0, 0, 4, 2}, {1, 0, 3, 1}, false, {2, 2, 3, 3, 2, 2, 3, 3}},
        {"halved", {0, 0, 2, 1}, {0, 0, 4, 2}, false, {1, 3, 9, 9, 9, 9, 9, 9}},
        {"stretched and keyed", {0, 0, 4, 1}, {1, 0, 3, 1}, true, {2, 2, 9, 9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        auto target = Make16(4, 2);
        target.ColorFill(target.Bounds(), 9);
        ASSERT_EQ(target.Blit(c.destination, source, c.from, c.keyed), DrawResult::Ok) << c.name;
        EXPECT_EQ(Pixels(target), c.expected) << c.name;
    }
}

TEST(PixelSurface, BlitRefusesWhatItCannotDo) {
    auto source = Make16(4, 4);
    auto target = Make16(4, 4);
    auto indexed = PixelSurface(platform::SurfaceRole::Plain, platform::Placement::System, 4, 4,
                                platform::FORMAT_INDEXED8);
    // The same rule holds on both sides: a rectangle that leaves its surface, the target here and
    // the source next, is an error.
    EXPECT_EQ(target.Blit({0, 0, 5, 4}, source, {0, 0, 4, 4}, false), DrawResult::InvalidRect);
    EXPECT_EQ(target.Blit({0, 0, 4, 4}, source, {-1, 0, 3, 4}, false), DrawResult::InvalidRect);
    // A keyed blit needs a key on the source, and none was set.
    EXPECT_EQ(target.Blit({0, 0, 4, 4}, source, {0, 0, 4, 4}, true), DrawResult::NoColorKey);
    // Blits do not convert between formats, not even when the sizes match.
    EXPECT_EQ(target.Blit({0, 0, 4, 4}, indexed, {0, 0, 4, 4}, false), DrawResult::InvalidParams);
}

TEST(PixelSurface, OverlappingBlitWithinOneSurfaceReadsTheOldPixels) {
    auto s = Make16(4, 1);
    Number(s);
    ASSERT_EQ(s.Blit({1, 0, 4, 1}, s, {0, 0, 3, 1}, false), DrawResult::Ok);
    // Copying from left to right in place would read pixels it had just written and give 1 1 1 1.
    EXPECT_EQ(Pixels(s), (std::vector<std::uint32_t>{1, 1, 2, 3}));
}

TEST(PixelSurface, FlipExchangesThePrimaryAndItsAttachedBackBuffer) {
    PixelSurface front(platform::SurfaceRole::Primary, platform::Placement::Video, 2, 1,
                       platform::FORMAT_RGB565);
    PixelSurface back(platform::SurfaceRole::BackBuffer, platform::Placement::Video, 2, 1,
                      platform::FORMAT_RGB565);
    front.ColorFill(front.Bounds(), 1);
    back.ColorFill(back.Bounds(), 2);
    // A primary has nothing to flip to until a back buffer is attached.
    EXPECT_EQ(front.Flip(), DrawResult::NotFlippable);
    ASSERT_EQ(front.Attach(back), DrawResult::Ok);
    EXPECT_EQ(front.Attach(back), DrawResult::SurfaceAlreadyAttached);
    ASSERT_EQ(front.Flip(), DrawResult::Ok);
    // The contents change places while both objects stay what they were, so references to them
    // remain valid across a flip.
    EXPECT_EQ(front.PixelAt(1, 0), 2u);
    EXPECT_EQ(back.PixelAt(1, 0), 1u);
    ASSERT_EQ(front.Detach(&back), DrawResult::Ok);
    EXPECT_EQ(front.Detach(&back), DrawResult::SurfaceNotAttached);
}

TEST(PixelSurface, ALostSurfaceFailsEveryCallUntilRestored) {
    auto target = Make16(2, 2);
    auto source = Make16(2, 2);
    source.InjectLoss();
    // The target is intact, but a lost source is enough to fail the blit.
    EXPECT_EQ(target.Blit({0, 0, 2, 2}, source, {0, 0, 2, 2}, false), DrawResult::SurfaceLost);
    EXPECT_EQ(source.ColorFill({0, 0, 1, 1}, 1), DrawResult::SurfaceLost);
    source.Restore();
    EXPECT_EQ(target.Blit({0, 0, 2, 2}, source, {0, 0, 2, 2}, false), DrawResult::Ok);
}

TEST(PixelSurface, PalettesGoOnlyOnIndexedSurfaces) {
    auto palette = std::make_shared<platform::SurfacePalette>();
    auto colour = Make16(1, 1);
    PixelSurface indexed(platform::SurfaceRole::Plain, platform::Placement::System, 1, 1,
                         platform::FORMAT_INDEXED8);
    EXPECT_EQ(colour.SetPalette(palette), DrawResult::NotPalettized);
    // Taking the palette away is allowed on a surface that could not have one.
    EXPECT_EQ(colour.SetPalette(nullptr), DrawResult::Ok);
    EXPECT_EQ(indexed.SetPalette(palette), DrawResult::Ok);
    EXPECT_EQ(indexed.Palette(), palette.get());
}

TEST(FrameConversion, IndexedPixelsBecome565ThroughThePalette) {
    PixelSurface indexed(platform::SurfaceRole::Primary, platform::Placement::Video, 3, 2,
                         platform::FORMAT_INDEXED8);
    auto palette = std::make_shared<platform::SurfacePalette>();
    // Entries not set here stay black, which the check of entry 0 below relies on.
    palette->colors[7] = {255, 0, 0, 0};
    palette->colors[8] = {0, 255, 0, 0};
    palette->colors[9] = {0x84, 0x86, 0x88, 0};
    indexed.SetPalette(palette);
    indexed.SetPixelAt(0, 0, 7);
    indexed.SetPixelAt(1, 0, 8);
    indexed.SetPixelAt(2, 1, 9);
    std::uint16_t out[2][2] = {};
    // The last argument is the length of an output row in bytes: two pixels of two bytes. The
    // rectangle starts at column 1, so surface pixel (1, 0) lands in out[0][0] and (2, 1) in
    // out[1][1].
    ConvertToRgb565(indexed, {1, 0, 3, 2}, &out[0][0], 4);
    EXPECT_EQ(out[0][0], 0x07E0); // entry 8
    EXPECT_EQ(out[0][1], 0x0000); // entry 0
    // The low bits of each channel are cut off: 0x84, 0x86 and 0x88 become 16, 33 and 17, which
    // pack to 0x8431.
    EXPECT_EQ(out[1][1], (0x84 >> 3) << 11 | (0x86 >> 2) << 5 | (0x88 >> 3));
    auto colour = Make16(2, 1);
    colour.SetPixelAt(1, 0, 0x1234);
    std::uint16_t same[2] = {};
    ConvertToRgb565(colour, colour.Bounds(), same, 4);
    // A surface that is already RGB565 is copied without change.
    EXPECT_EQ(same[1], 0x1234);
}

// A widening with a different, uneven byte for every channel value, so that a value looked up
// in the wrong table or the wrong sixteen shows.
std::vector<std::uint32_t> UnevenWidening() {
    std::vector<std::uint32_t> wide(65536);
    for (std::uint32_t p = 0; p < wide.size(); ++p) {
        // Five bits of red, six of green and five of blue, from the top down.
        const std::uint32_t r = p >> 11, g = p >> 5 & 63, b = p & 31;
        // The opaque top byte is the same for all. For 0xFFFF the channels are 31, 63 and 31,
        // giving red 220, green 316 % 256 = 60 and blue 162, so the result is 0xFFDC3CA2.
        wide[p] = 0xFF000000u | (r * 7 + 3) % 256 << 16 | (g * 5 + 1) % 256 << 8 | (255 - b * 3);
    }
    return wide;
}

TEST(FrameConversion, WideningIsFoundOnlyWhereItWorksChannelByChannel) {
    std::vector<std::uint32_t> wide = UnevenWidening();
    platform::Rgb565Widening widening;
    // Match reads the table of 65536 entries and succeeds only if every entry can be put together
    // from separate values for red, green and blue.
    ASSERT_TRUE(platform::Rgb565Widening::Match(wide.data(), widening));
    EXPECT_EQ(widening.Widen(0xFFFF), wide[0xFFFF]);
    // One pixel that does not follow its channels spoils it.
    wide[0x1234] ^= 0x100;
    platform::Rgb565Widening other;
    // The changed entry differs in one green bit only, so a Match that sampled a few entries could
    // miss it.
    EXPECT_FALSE(platform::Rgb565Widening::Match(wide.data(), other));
}

// Every 16-bit value, in rows whose lengths leave ends shorter than a vector, widened as the
// table says; an 8-bit surface through its palette.
TEST(FrameConversion, EveryPixelIsWidenedAsItsTableSays) {
    const std::vector<std::uint32_t> wide = UnevenWidening();
    platform::Rgb565Widening widening;
    ASSERT_TRUE(platform::Rgb565Widening::Match(wide.data(), widening));
    // 250 rows of 263 make 65750 pixels, enough for all 65536 values; the numbering then starts
    // again at 0.
    const int w = 263, h = 65536 / 263 + 1;
    auto colour = Make16(w, h);
    for (int i = 0; i < w * h; ++i)
        colour.SetPixelAt(i % w, i / w, static_cast<std::uint32_t>(i % 65536));
    // Filled with a marker, so that a write outside the converted columns can be seen.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h + 1, 0xDEADBEEFu);
    // From the second column: the rows start off the vectors' alignment.
    platform::ConvertToWide(colour, {1, 0, w, h}, widening, out.data(), w * 4);
    // Counted and checked once, so that a fault gives one message instead of thousands.
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
            wrong += out[static_cast<std::size_t>(y) * w + x - 1] != wide[(y * w + x) % 65536];
    EXPECT_EQ(wrong, 0);
    // Each row converts 262 columns but advances by 263, which leaves one marker at its end.
    EXPECT_EQ(out[static_cast<std::size_t>(w) - 1], 0xDEADBEEFu); // the rows' ends untouched

    PixelSurface indexed(platform::SurfaceRole::Primary, platform::Placement::Video, 2, 1,
                         platform::FORMAT_INDEXED8);
    auto palette = std::make_shared<platform::SurfacePalette>();
    palette->colors[9] = {0x84, 0x86, 0x88, 0};
    indexed.SetPalette(palette);
    indexed.SetPixelAt(1, 0, 9);
    std::uint32_t two[2] = {};
    platform::ConvertToWide(indexed, indexed.Bounds(), widening, two, 8);
    // Pixel 0 was never set, so it takes palette entry 0, black, and then the widening of 0.
    EXPECT_EQ(two[0], wide[0]);
    // An indexed pixel is first reduced to RGB565 and only then widened, so its colour is looked
    // up under 0x8431, not under the palette's full bytes.
    EXPECT_EQ(two[1], wide[(0x84 >> 3) << 11 | (0x86 >> 2) << 5 | (0x88 >> 3)]);
}

TEST(DisplayDevice, PlacesSurfacesWhileVideoMemoryLasts) {
    platform::DisplaySettings settings;
    // Exactly one surface of 100 x 100 fits.
    settings.videoMemoryBytes = platform::SurfaceBytes(100, 100, platform::FORMAT_RGB565);
    platform::DisplayDevice device(settings);
    std::unique_ptr<PixelSurface> a, b, c;
    const platform::SurfaceRequest video{platform::SurfaceRole::BackBuffer,
                                         platform::Placement::Video, 100, 100};
    // No surface can be created before the cooperation level is set.
    EXPECT_EQ(device.CreateSurface(video, a), DrawResult::NoCooperativeLevelSet);
    device.SetCooperation(platform::Cooperation::Normal);
    ASSERT_EQ(device.CreateSurface(video, a), DrawResult::Ok);
    EXPECT_EQ(a->Where(), platform::Placement::Video);
    // Video memory that has run out is reported; the surface is not moved to system memory by
    // itself.
    EXPECT_EQ(device.CreateSurface(video, b), DrawResult::OutOfVideoMemory);
    // A render target is never in video memory, whatever is asked.
    ASSERT_EQ(device.CreateSurface(
                  {platform::SurfaceRole::RenderTarget, platform::Placement::Video, 10, 10}, c),
              DrawResult::Ok);
    EXPECT_EQ(c->Where(), platform::Placement::System);
    // Destroying a surface gives its memory back to the device, so the same request succeeds now.
    a.reset();
    EXPECT_EQ(device.CreateSurface(video, b), DrawResult::Ok);
}

TEST(DisplayDevice, PrimaryIsTheDesktopWindowedAndTheModeInFullScreen) {
    platform::DisplaySettings settings;
    settings.desktopWidth = 800;
    settings.desktopHeight = 600;
    platform::DisplayDevice device(settings);
    device.SetCooperation(platform::Cooperation::Normal);
    // Only exclusive cooperation may change the mode.
    EXPECT_EQ(device.SetDisplayMode(640, 480, 8), DrawResult::NoExclusiveMode);
    std::unique_ptr<PixelSurface> primary, second;
    // The request names no size: a primary takes its size and format from the desktop or, later,
    // from the mode.
    ASSERT_EQ(device.CreateSurface({platform::SurfaceRole::Primary}, primary), DrawResult::Ok);
    EXPECT_EQ(primary->Width(), 800);
    EXPECT_EQ(primary->Format(), platform::FORMAT_RGB565);
    EXPECT_EQ(device.CreateSurface({platform::SurfaceRole::Primary}, second),
              DrawResult::PrimarySurfaceAlreadyExists);
    // The first primary has to go before another can be created for the new mode.
    primary.reset();
    device.SetCooperation(platform::Cooperation::Exclusive);
    // A mode the device does not offer is refused even in exclusive cooperation.
    EXPECT_EQ(device.SetDisplayMode(640, 400, 8), DrawResult::InvalidMode);
    ASSERT_EQ(device.SetDisplayMode(640, 480, 8), DrawResult::Ok);
    ASSERT_EQ(device.CreateSurface({platform::SurfaceRole::Primary}, primary), DrawResult::Ok);
    EXPECT_EQ(primary->Width(), 640);
    EXPECT_EQ(primary->Format(), platform::FORMAT_INDEXED8);
}

TEST(Windows1252, FrenchTextBecomesUtf8) {
    EXPECT_EQ(platform::Windows1252ToUtf8("abc"), "abc");
    EXPECT_EQ(platform::Windows1252ToUtf8("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9"); // été
    // Between 0x80 and 0x9F the code page departs from Latin-1, so these bytes need a table: 0x9C
    // is U+0153, two bytes in UTF-8.
    EXPECT_EQ(platform::Windows1252ToUtf8("\x9C"
                                          "uf"),
              "\xC5\x93uf"); // œuf
    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // of "eau" is one.
    EXPECT_EQ(platform::Windows1252ToUtf8("l\x92"
                                          "eau"),
              "l\xE2\x80\x99"
              "eau");                                               // l’eau
    EXPECT_EQ(platform::Windows1252ToUtf8("\x80"), "\xE2\x82\xAC"); // €
}

// A file name from disk as the game's text: UTF-8 converted, a name in the code page kept.
TEST(Windows1252, FileNamesFromDisk) {
    // Bytes that are not valid UTF-8 are taken as already being in the code page and returned
    // unchanged. Octal escapes end after three digits, so the letter after them needs no split.
    const struct {
        const char* disk;
        bool utf8;
        const char* game;
    } cases[] = {
        {"abc.sav", true, "abc.sav"},
        {"L\303\251a.sav", true, "L\351a.sav"},  // Léa in UTF-8
        {"L\351a.sav", false, "L\351a.sav"},     // Léa in the code page
        {"\342\202\254.sav", true, "\200.sav"},  // €
        {"a\303", false, "a\303"},               // cut in a sequence
        {"\300\200", false, "\300\200"},         // an overlong NUL
        {"\360\237\220\233.sav", true, "?.sav"}, // beyond the code page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsUtf8(c.disk), c.utf8) << c.disk;
        EXPECT_EQ(platform::FileNameToWindows1252(c.disk), c.game) << c.disk;
    }
}

TEST(TextPainter, ArialIsAnInstalledFaceWithItsMetrics) {
    const platform::FontRequest arial{-16, "Arial", 400, false};
    // The tests need this font on the machine; the message says what to install.
    ASSERT_NE(platform::FontFileFor(arial), "") << "fonts-liberation is not installed";
    EXPECT_NE(platform::FontFileFor(arial).find("LiberationSans-Regular"), std::string::npos);
    EXPECT_NE(platform::FontFileFor({-16, "Arial", 700, true}).find("LiberationSans-BoldItalic"),
              std::string::npos);
    // Bold text is wider than regular text.
    EXPECT_GT(platform::MeasureTextLine("Tolvek", {-16, "Arial", 700, false}),
              platform::MeasureTextLine("Tolvek", arial));
}

// The columns that hold any text pixel.
int RightmostInk(const PixelSurface& s, std::uint32_t background) {
    // Stays -1 when the surface holds nothing but background.
    int right = -1;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.PixelAt(x, y) != background) right = std::max(right, x);
        }
    }
    return right;
}

TEST(TextPainter, ALongLineEndsInAnEllipsisInsideItsBox) {
    const platform::FontRequest font{-14, "Arial", 400, false};
    const std::string text = "Une tr\xE8s longue ligne qui ne tient pas dans la bo\xEEte";
    const int ellipsis = platform::MeasureTextLine("...", font);
    // The text has to be wider than the box, or no ellipsis would be needed and the test would
    // show nothing.
    ASSERT_GT(platform::MeasureTextLine(text, font), 100);
    auto s = Make16(200, 40);
    // The box starts at (10, 5) and is 100 wide and 20 high, so it covers columns 10 to 109 and
    // rows 5 to 24.
    ASSERT_EQ(platform::DrawTextLine(s, text, 10, 5, {255, 255, 255}, font, 100, 20),
              DrawResult::Ok);
    const int right = RightmostInk(s, 0);
    EXPECT_LT(right, 110);            // clipped to the box
    EXPECT_GE(right, 110 - ellipsis); // ... and it ends with the dots, near the box's edge
    // The last columns are the ellipsis: three dots drawn by the same line alone.
    auto dots = Make16(200, 40);
    // A width and height of 0 mean no box, so the dots are drawn as they are.
    platform::DrawTextLine(dots, "...", 0, 0, {255, 255, 255}, font, 0, 0);
    const int dotsRight = RightmostInk(dots, 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x <= dotsRight; ++x) {
            // Both drawings are lined up at their rightmost ink, which avoids having to know at
            // which column the ellipsis began.
            EXPECT_EQ(s.PixelAt(right - dotsRight + x, 5 + y), dots.PixelAt(x, y)) << x << "," << y;
        }
    }
    // The ink is one colour (no antialiasing) and nothing lies outside the box.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const auto p = s.PixelAt(x, y);
            EXPECT_TRUE(p == 0 || p == 0xFFFF);
            if (p) {
                EXPECT_TRUE(x >= 10 && x < 110 && y >= 5 && y < 25) << x << "," << y;
            }
        }
    }
}

TEST(TextPainter, WithoutABoxTheWholeLineIsDrawn) {
    const platform::FontRequest font{-14, "Arial", 400, false};
    const std::string text = "Une tr\xE8s longue ligne qui ne tient pas dans la bo\xEEte";
    auto s = Make16(400, 30);
    ASSERT_EQ(platform::DrawTextLine(s, text, 3, 2, {255, 0, 0}, font, 0, 0), DrawResult::Ok);
    const int width = platform::MeasureTextLine(text, font);
    const int right = RightmostInk(s, 0);
    // The text starts at column 3, so its measured width ends at column 2 + width. The ink has to
    // reach one of the last three columns, since the final letter may leave a little space after
    // it.
    EXPECT_GT(right, 3 + width - 4);
    EXPECT_LT(right, 3 + width);
    // Any green or blue bit would survive the OR and make the result differ.
    EXPECT_EQ(s.PixelAt(right, 2) | 0xF800, 0xF800u); // red ink only
}

TEST(TextPainter, IndexedSurfacesTakeTheNearestPaletteColour) {
    PixelSurface s(platform::SurfaceRole::Plain, platform::Placement::System, 4, 1,
                   platform::FORMAT_INDEXED8);
    auto palette = std::make_shared<platform::SurfacePalette>();
    palette->colors[17] = {250, 10, 10, 0};
    palette->colors[18] = {10, 10, 250, 0};
    s.SetPalette(palette);
    // Unlike ColorFill, this clips: only columns 0 and 1 of the single row lie inside. Pure red
    // has no entry of its own, and 17 is the closest.
    ASSERT_EQ(platform::FillSolid(s, {-5, -5, 2, 9}, {255, 0, 0}), DrawResult::Ok);
    EXPECT_EQ(Pixels(s), (std::vector<std::uint32_t>{17, 17, 0, 0}));
    // Without a palette of its own: the system's static colours.
    PixelSurface bare(platform::SurfaceRole::Plain, platform::Placement::System, 3, 1,
                      platform::FORMAT_INDEXED8);
    platform::FillSolid(bare, {0, 0, 1, 1}, {255, 255, 255});
    platform::FillSolid(bare, {1, 0, 2, 1}, {250, 10, 10});
    platform::FillSolid(bare, {2, 0, 3, 1}, {190, 190, 190});
    // White is entry 255, red 249 and light grey, 192 in each channel, entry 7; the second and
    // third colours are only near theirs.
    EXPECT_EQ(Pixels(bare), (std::vector<std::uint32_t>{255, 249, 7}));
}

} // namespace

namespace {

// A PNG as the writer makes it: its chunks checked (lengths and CRCs), the header's fields, and
// the rows inflated, each with its filter byte.
struct PngRead {
    // Becomes true only at the very end, so a reader that stops early leaves a result the test
    // rejects.
    bool ok = false;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> header; // the 13 bytes of IHDR
    std::vector<std::uint8_t> rows;
};

PngRead ReadPng(const std::string& bytes) {
    PngRead png;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // PNG stores its numbers with the highest byte first.
    const auto big = [&](std::size_t at) {
        return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
               std::uint32_t{b[at + 2]} << 8 | b[at + 3];
    };
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return png;
    std::string packed;
    std::vector<std::string> types;
    // A chunk is 12 bytes plus its data: length, type and CRC take four bytes each.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = big(at);
        // Checked before the CRC, which would otherwise be read past the end of a file that was
        // cut short.
        if (at + 12 + length > bytes.size()) return png;
        // The CRC covers the type and the data but not the length, hence length + 4 bytes from at
        // + 4.
        if (crc32(0, b + at + 4, length + 4) != big(at + 8 + length)) return png;
        types.push_back(bytes.substr(at + 4, 4));
        if (types.back() == "IHDR") png.header.assign(b + at + 8, b + at + 8 + length);
        if (types.back() == "IDAT") packed.append(bytes, at + 8, length);
        at += 12 + length;
    }
    // The pixels are expected in a single IDAT chunk; a writer that split them would fail here,
    // although PNG allows it.
    if (types != std::vector<std::string>{"IHDR", "IDAT", "IEND"} || png.header.size() != 13)
        return png;
    // The signature takes 8 bytes and the first chunk's length and type another 8, so the width is
    // at 16 and the height at 20.
    png.width = big(8 + 8);
    png.height = big(8 + 12);
    // Each row has three bytes a pixel and one filter byte in front.
    png.rows.resize((png.width * 3 + 1) * png.height);
    uLongf size = png.rows.size();
    // uncompress changes size to what it really wrote, so too few rows are noticed as well as too
    // many.
    png.ok = uncompress(png.rows.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                        packed.size()) == Z_OK &&
             size == png.rows.size();
    return png;
}

// Each 5-6-5 channel is widened by repeating its top bits: full stays full, nothing stays nothing.
TEST(PngFile, WritesThePixelsAsEightBitRgb) {
    TempFolder temp{"tvek-png"};
    const std::string path = temp.Path() + "/shot.png";
    // Three pixels on each of two rows: white, black, red; green, blue, a dim grey.
    const std::vector<std::uint16_t> pixels = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x0841};
    ASSERT_TRUE(platform::WritePng565(path, pixels, 3, 2));
    const PngRead png = ReadPng(ReadWholeFile(path));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    // The first 8 header bytes are the width and height; these are the five that follow.
    EXPECT_EQ(std::vector<std::uint8_t>(png.header.begin() + 8, png.header.end()),
              (std::vector<std::uint8_t>{8, 2, 0, 0, 0}))
        << "8 bits, RGB, no interlace";
    // Each row starts with filter byte 0, meaning unfiltered. The dim grey 0x0841 has channels 1,
    // 2 and 1: 1 << 3 and 2 << 2 are both 8, and the repeated top bits add nothing.
    EXPECT_EQ(png.rows, (std::vector<std::uint8_t>{0, 255, 255, 255, 0, 0, 0,   255, 0, 0, //
                                                   0, 0,   255, 0,   0, 0, 255, 8,   8, 8}));
}

TEST(PngFile, RefusesWhatItCannotWriteAndKeepsTheOldFile) {
    TempFolder temp{"tvek-png"};
    const std::string path = temp.Path() + "/shot.png";
    // A good file has to be there first, so that a refused write can be seen to leave it alone.
    ASSERT_TRUE(platform::WritePng565(path, {0x1234}, 1, 1));
    const std::string before = ReadWholeFile(path);
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::uint16_t> pixels;
        int width, height;
    };
    const Case cases[] = {
        {"fewer pixels than the size", path, {1, 2, 3}, 2, 2},
        {"no width", path, {}, 0, 4},
        {"a negative height", path, {1}, 1, -1},
        {"a folder that does not exist", temp.Path() + "/missing/shot.png", {1}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(platform::WritePng565(c.path, c.pixels, c.width, c.height)) << c.what;
        // Reads the first file in every case, also in the one that was to write elsewhere.
        EXPECT_EQ(ReadWholeFile(path), before) << c.what;
    }
    // The writer does not create folders that are not there.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() + "/missing"));
}

} // namespace
