/*
 * Builds 8-bit bitmaps in memory, runs them through ReadDibFile and checks the resulting picture's
 * size, pixels and colours, or that the file is refused. The refusal cases patch or cut the bytes
 * of one good file, so each has a single reason to fail. The last test hands a picture to DrawDib
 * and reads a pixel back from a 565 surface.
 */
#include "launcher/DibFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "ImageFiles.h"

namespace {

using imagefiles::Bmp;

std::vector<std::uint8_t> Encoded(const Bmp& bmp) {
    return imagefiles::Encode(bmp);
}

// Overwrites four bytes in place, lowest first, as bitmap headers store them: 4097 is written as
// 01 10 00 00. The file must already reach at + 4 bytes.
void SetLong(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(DibFile, ReadsBottomUpAndTopDownRows) {
    // A negative height marks rows stored top first; both forms must give height 3 and the same
    // row order.
    for (int height : {3, -3}) {
        const auto file = Encoded(Bmp{5, height, 8});
        DibPicture picture;
        ASSERT_TRUE(ReadDibFile(file.data(), file.size(), picture)) << height;
        EXPECT_EQ(picture.width, 5);
        EXPECT_EQ(picture.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(picture.pixels[y * 5 + x], x + 16 * y) << height << " " << x << "," << y;
        // The table holds blue, green, red: entry i is (3i, 2i, 255 - i) in red, green, blue.
        EXPECT_EQ(picture.colours[17].red, 51);
        EXPECT_EQ(picture.colours[17].green, 34);
        EXPECT_EQ(picture.colours[17].blue, 238);
    }
}

// Every way a header can lie, each right after a file that reads.
TEST(DibFile, RefusesEveryOtherForm) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Rows of 5 pixels are padded to 8 bytes, so the good file has 24 bytes of pixels: an image
    // size of 16 is one row short, and erasing 8 bytes drops a row.
    const Case cases[] = {
        {"core header", [](auto& f) { SetLong(f, 14, 12); }},
        {"larger header", [](auto& f) { SetLong(f, 14, 108); }},
        {"two planes", [](auto& f) { f[26] = 2; }},
        {"4 bits", [](auto& f) { f[28] = 4; }},
        {"24 bits", [](auto& f) { f[28] = 24; }},
        {"compressed", [](auto& f) { SetLong(f, 30, 1); }},
        {"16 colours", [](auto& f) { SetLong(f, 46, 16); }},
        {"no width", [](auto& f) { SetLong(f, 18, 0); }},
        {"negative width", [](auto& f) { SetLong(f, 18, static_cast<std::uint32_t>(-5)); }},
        {"too wide", [](auto& f) { SetLong(f, 18, 4097); }},
        {"no height", [](auto& f) { SetLong(f, 22, 0); }},
        {"too high", [](auto& f) { SetLong(f, 22, static_cast<std::uint32_t>(-4097)); }},
        {"an image size short of the rows", [](auto& f) { SetLong(f, 34, 16); }},
        {"a row short", [](auto& f) { f.erase(f.end() - 8, f.end()); }},
        {"a byte short", [](auto& f) { f.pop_back(); }},
        {"no pixels", [](auto& f) { f.erase(f.begin() + 14 + 40 + 1024, f.end()); }},
        {"part of the table", [](auto& f) { f.erase(f.begin() + 14 + 40 + 1000, f.end()); }},
        {"height beyond the file", [](auto& f) { SetLong(f, 22, 4096); }},
    };
    const auto good = Encoded(Bmp{5, 3, 8});
    for (const Case& c : cases) {
        DibPicture picture;
        // Fills the picture before each damaged read, so the refusal is also tried on a picture
        // already in use.
        ASSERT_TRUE(ReadDibFile(good.data(), good.size(), picture));
        auto bad = good;
        c.damage(bad);
        EXPECT_FALSE(ReadDibFile(bad.data(), bad.size(), picture)) << c.name;
    }
}

TEST(DibFile, ExtraBytesAndALargerImageSizeAreHarmless) {
    auto file = Encoded(Bmp{5, 3, 8});
    SetLong(file, 34, 1000);
    file.resize(file.size() + 100, 0xAB);
    DibPicture picture;
    ASSERT_TRUE(ReadDibFile(file.data(), file.size(), picture));
    // The last pixel is still (4, 2), value 36, so none of the 0xAB bytes became pixels.
    EXPECT_EQ(picture.pixels.back(), 4 + 16 * 2);
}

TEST(DibFile, DrawingKeepsToTheSurface) {
    // The picture overhangs the surface on both sides, and only the pixel for the surface's last
    // corner has index 7, so a shifted or scaled drawing would show index 1 there.
    const auto file = Encoded(Bmp{700, -500, 8, 40, 0, true, [](int x, int y) {
                                      return std::vector<std::uint8_t>{
                                          static_cast<std::uint8_t>(x == 639 && y == 479 ? 7 : 1)};
                                  }});
    DibPicture picture;
    ASSERT_TRUE(ReadDibFile(file.data(), file.size(), picture));
    platform::PixelSurface surface(platform::SurfaceRole::Plain, platform::Placement::System, 640,
                                   480, platform::FORMAT_RGB565);
    DrawDib(picture, surface);
    // Packs the colour to 5, 6 and 5 bits: red 21, green 14, blue 248 would give 0x107F.
    const platform::RgbColor& c = picture.colours[7];
    EXPECT_EQ(surface.PixelAt(639, 479),
              static_cast<std::uint32_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3));
}

} // namespace
