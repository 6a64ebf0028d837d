// Render images, textures and texture sets: conversion from ".mbm", loading ".rmg", their checks.
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"

#include "data/files/BinaryFileOutStream.h"
#include "platform/rm/TextureMap.h"

#include "ImageFiles.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using imagefiles::Bmp;
const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// Render images take the screen's pixel format from static state that all of them share. It is set
// before each test and cleared after it, so that no test depends on the format another one left.
class RenderImageTest : public testing::Test {
protected:
    void SetUp() override { RenderImage::SetImageFormat(platform::FORMAT_RGB565); }
    void TearDown() override { RenderImage::ClearImageFormat(); }
    // The folder and name have to match the "art" and file name given to the RenderImage, since
    // Convert looks for its source by them.
    void Source(const char* name, const std::vector<std::uint8_t>& bytes) {
        TempTree::Write(tree / "Assets" / "art" / (std::string(name) + ".mbm"), bytes);
    }
    TempTree tree;
};

TEST_F(RenderImageTest, ConvertsAnMbmAndLoadsItRaw) {
    // The two bitmaps hold the same picture in different layouts: one bottom-up with a file
    // header, the other top-down (negative height) without one. Both must come out top row first.
    Bmp bottomUp{.width = 6, .height = 6};
    Bmp topDown{.width = 6, .height = -6, .fileHeader = false};
    auto bytes = imagefiles::Encode(bottomUp);
    const auto second = imagefiles::Encode(topDown);
    // An ".mbm" is simply bitmaps one after another, so the second is appended to the first.
    bytes.insert(bytes.end(), second.begin(), second.end());
    Source("pics", bytes);
    RenderImage image(5, "art", "pics", 6, 6, 8, 2);
    // Convert writes the data file that Load reads, so this order is required.
    image.Convert();
    image.Load();
    // An 8-bit image on a 16-bit screen stays 8-bit with its palette.
    const platform::ImageRecord* record = image.GetRLImage(1);
    EXPECT_EQ(record->depth, 8);
    // Rows are packed in memory: 6 pixels take 6 bytes, where a bitmap file pads them to 8.
    EXPECT_EQ(record->bytesPerLine, 6);
    EXPECT_EQ(record->paletteSize, 256);
    // The test palette gives index i the colour 3i, 2i and 255 - i, here 21, 14 and 248. A swap of
    // red and blue would show.
    EXPECT_EQ(record->palette[7], (platform::ImagePaletteEntry{21, 14, 248, 0}));
    for (unsigned n = 0; n < 2; ++n) {
        // Each pixel holds x + 16 * y, so a flipped picture or a wrong row length gives a value
        // that tells where it came from.
        const auto* pixels = static_cast<const std::uint8_t*>(image.GetRLImage(n)->buffer1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(pixels[y * 6 + x], x + 16 * y) << n << ": " << x << ", " << y;
    }
    // This overload gives the caller a record of its own, but the pixels and palette in it are
    // still those of the image. They must not be used after the image is freed.
    std::unique_ptr<platform::ImageRecord> copy;
    image.GetRLImage(0, copy);
    EXPECT_EQ(copy->buffer1, image.GetRLImage(0)->buffer1);
    EXPECT_EQ(copy->palette, record->palette);
    EXPECT_EXIT(image.GetRLImage(2), testing::ExitedWithCode(1),
                FATAL + "GetRLImage index out of range: 2");
    EXPECT_EXIT(image.Load(), testing::ExitedWithCode(1), FATAL + "RenderImage already loaded");
    image.Free();
    EXPECT_EXIT(image.Free(), testing::ExitedWithCode(1), FATAL + "RenderImage not loaded");
    // A picture asked for while unloaded is loaded on demand.
    EXPECT_EQ(static_cast<const std::uint8_t*>(image.GetRLImage(1)->buffer1)[7], 17);
}

TEST_F(RenderImageTest, TrueColourPicturesBecomeTheScreensSixteenBits) {
    Bmp colour{.width = 2, .height = 2, .bits = 24};
    // A 24-bit bitmap stores blue, green, red, so this is red 255, green 128, blue 8.
    colour.pixel = [](int, int) { return std::vector<std::uint8_t>{8, 128, 255}; };
    Source("glow", imagefiles::Encode(colour));
    RenderImage image(5, "art", "glow", 2, 2, 16, 1);
    image.Convert();
    image.Load();
    const platform::ImageRecord* record = image.GetRLImage(0);
    EXPECT_EQ(record->depth, 16);
    EXPECT_EQ(record->bytesPerLine, 4);
    std::uint16_t first;
    // The buffer is untyped bytes; memcpy reads a 16-bit value from it without relying on
    // alignment.
    std::memcpy(&first, record->buffer1, 2);
    // Red 255 >> 3 is 31, green 128 >> 2 is 32 and blue 8 >> 3 is 1: 0xF800 + 0x0400 + 0x0001 =
    // 0xFC01.
    EXPECT_EQ(first, 0xFC01);
    // The image has to be unloaded here, or the Load below would stop at "already loaded" before
    // it looks at the format.
    image.Free();

    RenderImage::SetImageFormat({16, false, false, 0x0F00, 0x00F0, 0x000F}); // 4-4-4 passes
    // Setting an odd 16-bit layout is accepted; the refusal comes when a 16-bit picture has to be
    // converted to it.
    EXPECT_EXIT(image.Load(), testing::ExitedWithCode(1),
                FATAL + "Your video card's 16-bit rgb format is not supported");
}

TEST_F(RenderImageTest, ImageFormatChecks) {
    struct Case {
        platform::PixelFormat format;
        const char* message;
    } cases[] = {
        {platform::FORMAT_DEPTH16, "Cannot load into non-rgb image format"},
        {{8, true, false, 0xE0, 0x1C, 0x03}, "RGB color masks specified for a palettized format"},
        {{12, false, false, 0, 0, 0}, "Bit depth not supported"},
    };
    // The calls run in child processes, so the format from SetUp is still in force after the loop.
    for (const Case& c : cases)
        EXPECT_EXIT(RenderImage::SetImageFormat(c.format), testing::ExitedWithCode(1),
                    FATAL + c.message);
    RenderImage::SetImageFormat(platform::FORMAT_INDEXED8); // an 8-bit screen passes
    RenderImage::ClearImageFormat();
    Source("late", imagefiles::Encode(Bmp{}));
    RenderImage image(5, "art", "late", 4, 4, 8, 1);
    // Conversion works without a screen format; loading does not.
    image.Convert();
    EXPECT_EXIT(image.Load(), testing::ExitedWithCode(1),
                FATAL + "Gamedata image was loaded before SetImageFomat\\(\\) was called");
}

TEST_F(RenderImageTest, ArtistFilesAreCheckedBeforeUse) {
    Bmp small{.width = 4, .height = 4};
    Bmp wide{.width = 8, .height = 4};
    // The count is what the RenderImage is told to expect, and the bytes are what the artist's
    // file really holds.
    struct Case {
        std::vector<std::uint8_t> bytes;
        int count;
        std::string message;
    } cases[] = {
        {imagefiles::Repeat(small, 2), 3,
         "Encountered EOF when reading artist supplied file.  It may have contained too few "
         "bitmaps"},
        {imagefiles::Repeat(small, 3), 2, "Artist supplied file contained too many images"},
        {imagefiles::Repeat(wide, 1), 1, "bmp image dimensions don't match RenderImage: 8 4"},
        {[&] {
             // The second bitmap is 8 wide, but it is reported as differing from the first and not
             // as having the wrong dimensions, the message a single wide bitmap gets.
             auto b = imagefiles::Encode(small);
             auto w = imagefiles::Encode(wide);
             b.insert(b.end(), w.begin(), w.end());
             return b;
         }(),
         2, "bmp images of different formats in .*"},
        // The old 12-byte header, 1-bit pixels, a colour table larger than 8 bits can index,
        // and absurd sizes are refused before anything is allocated.
        {imagefiles::Encode(Bmp{.headerSize = 12}), 1, "Unsupported bitmap in .*"},
        {imagefiles::Encode(Bmp{.bits = 1}), 1, "Unsupported bitmap in .*"},
        {imagefiles::Encode(Bmp{.colorsUsed = 300}), 1, "Unsupported bitmap in .*"},
        {imagefiles::Encode(Bmp{.width = 0}), 1, "Unsupported bitmap in .*"},
        {imagefiles::Encode(Bmp{.width = 5000}), 1, "Unsupported bitmap in .*"},
        {[&] {
             auto b = imagefiles::Encode(small);
             // The headers stay whole and still promise 4 rows, so the fault shows up only while
             // the pixels are read.
             b.erase(b.end() - 5, b.end()); // the last row cut short
             return b;
         }(),
         1, "Error reading file"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same source file, and a new RenderImage expects 4 x 4 pixels at
        // 8 bits from it.
        Source("bad", c.bytes);
        RenderImage image(5, "art", "bad", 4, 4, 8, c.count);
        EXPECT_EXIT(image.Convert(), testing::ExitedWithCode(1), FATAL + c.message) << c.message;
    }
    RenderImage missing(5, "art", "missing", 4, 4, 8, 1);
    EXPECT_EXIT(missing.Convert(), testing::ExitedWithCode(1), FATAL + "Can't open .*missing.mbm");
}

// An ".rmg" payload written directly: a 4 x 4 8-bit record with its fields overridable.
void WriteRmg(const std::string& path, std::int32_t width, std::int32_t depth,
              std::int32_t paletteSize, std::uint32_t count, std::size_t extra = 0) {
    BinaryFileOutStream out(path, BinaryFileStream::STORED);
    // Twelve header values come first. The seventh is the row length worked out from depth and
    // width: 8 / 8 * 4 = 4. For depth 12 the division drops the remainder, so the row length is
    // still 4 and the depth is what is wrong.
    for (std::int32_t v : {width, 4, 1, 1, depth, 0, depth / 8 * width, 0, 0, 0, 0, paletteSize})
        out.WriteInt32(v);
    std::vector<std::uint8_t> zeros(4096, 0);
    // The header keeps the bad palette size, but only 0 to 256 entries are written, so -1 and
    // 70000 do not make this helper read outside its 4096 zeros.
    out.Write(zeros.data(), 4 * static_cast<std::size_t>(std::clamp(paletteSize, 0, 256)));
    out.WriteInt32(static_cast<std::int32_t>(count));
    // Pixels are written for 4 x 4 pictures whatever width the header claims, which is how the
    // 4000-wide case declares more than the file holds.
    out.Write(zeros.data(), 4 * 4 * count + extra);
}

TEST_F(RenderImageTest, DataFilesAreCheckedBeforeAnythingIsAllocated) {
    struct Case {
        std::int32_t width, depth, paletteSize;
        std::uint32_t count;
        std::string message;
        // Being last with a default, it can be left out by the rows that add no bytes after the
        // end.
        std::size_t extra = 0;
    } cases[] = {
        {4, 8, 256, 6, "Gamedata file .*pics_pics.rmg contained too many images"},
        {4, 8, 256, 8, "Gamedata file .*pics_pics.rmg contained too many images"},
        {4000, 8, 256, 7, "Gamedata file .* does not hold pictures of the declared size"},
        {4, 12, 256, 7, "Gamedata file .* has a bad picture format"},
        {4, 8, 70000, 7, "Gamedata file .* has a bad palette size"},
        {4, 8, -1, 7, "Gamedata file .* has a bad palette size"},
        {4, 8, 256, 7, "Game data file .*pics_pics.rmg holds 3 bytes after its end", 3},
    };
    for (const Case& c : cases) {
        WriteRmg((tree / "Data" / "pics_pics.rmg").string(), c.width, c.depth, c.paletteSize,
                 c.count, c.extra);
        // The image expects 7 pictures. A file with 6 and one with 8 both end in the "too many
        // images" message, so the count has to match exactly.
        RenderImage image(5, "art", "pics", 4, 4, 8, 7);
        EXPECT_EXIT(image.Load(), testing::ExitedWithCode(1), FATAL + c.message) << c.message;
    }
}

// Textures ---------------------------------------------------------------------------------

TEST_F(RenderImageTest, TextureConstructionChecks) {
    // None of these pictures is converted or loaded: the Texture constructor judges by the
    // declared size and depth. Each shape breaks a single rule, such as 96 x 96, which is square
    // and below 256 but no power of two. A side of 1 is refused under that rule as well.
    RenderImage square64(5, "art", "a", 64, 64, 8, 1), wide(5, "art", "b", 128, 64, 8, 1),
        huge(5, "art", "c", 512, 512, 8, 1), odd(5, "art", "d", 96, 96, 8, 1),
        tiny(5, "art", "e", 1, 1, 8, 1), deep(5, "art", "f", 64, 64, 16, 1);
    struct Case {
        RenderImage* image;
        float size;
        std::string message;
    } cases[] = {
        {&square64, 0.5f, "texture decal size must be >= 1.0: Texture:SPARKLE"},
        {&square64, -2.0f, "texture decal size must be >= 1.0: Texture:SPARKLE"},
        {&deep, 1.0f, "Texture class only supports 8-bit images: Texture:SPARKLE"},
        {&wide, 1.0f, "Texture class only supports square images: Texture:SPARKLE"},
        {&huge, 1.0f, "Texture class supports only image sizes 256x256 or less: Texture:SPARKLE"},
        {&odd, 1.0f,
         "Texture class only supports images with power-of-two dimensions: Texture:SPARKLE"},
        {&tiny, 1.0f,
         "Texture class only supports images with power-of-two dimensions: Texture:SPARKLE"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(Texture(5, "SPARKLE", c.image, c.size, 1, 0), testing::ExitedWithCode(1),
                    FATAL + c.message)
            << c.message;
    // 1.0 itself is allowed, so the limit on the decal size includes its end.
    Texture accepted(5, "SPARKLE", &square64, 1.0f, 1, 0);
    EXPECT_EQ(accepted.DecalSize(), 1.0f);
}

TEST_F(RenderImageTest, TexturesCopyTheirPictureAndAnimate) {
    Source("spark", imagefiles::Repeat(Bmp{.width = 2, .height = 2}, 3));
    Source("big", imagefiles::Repeat(Bmp{.width = 4, .height = 4}, 1));
    RenderImage frames(5, "art", "spark", 2, 2, 8, 3);
    RenderImage big(5, "art", "big", 4, 4, 8, 1);
    frames.Convert();
    big.Convert();
    Texture texture(5, "SPARK", &frames, 1.8f, 1, 0);
    // Requirements returns the count and points list at the data the texture needs, which is how a
    // caller learns that frames has to be loaded.
    GameData* const* list;
    ASSERT_EQ(texture.Requirements(list), 1);
    EXPECT_EQ(list[0], &frames);

    // The texture copies its first picture while loading, so the picture is loaded first.
    frames.Demand();
    texture.Load();
    platform::TextureMap* map = texture.GetRMTexture();
    EXPECT_EQ(map->DecalOriginX(), 1);
    EXPECT_EQ(map->DecalOriginY(), 1);
    EXPECT_EQ(map->DecalWidth(), 1.8f);
    EXPECT_TRUE(map->DecalTransparency());
    EXPECT_EQ(map->Shades(), 1);
    // Texel 3 of a 2 x 2 picture is x 1, y 1: 1 + 16 = 17.
    EXPECT_EQ(map->Texels()[3], 17);

    // The texture drew from its own copy: changing the picture's memory does not reach it
    // until the texture is told, and showing the picture already shown tells it nothing.
    auto* picture0 = static_cast<std::uint8_t*>(frames.GetRLImage(0)->buffer1);
    picture0[3] = 99;
    // Picture 0 is already shown, so nothing is copied and the 99 stays out of the texture. Code
    // that edits the shown picture cannot refresh it by asking for the same index.
    texture.AnimateImage(frames, 0);
    EXPECT_EQ(map->Texels()[3], 17);
    auto* picture2 = static_cast<std::uint8_t*>(frames.GetRLImage(2)->buffer1);
    picture2[0] = 42;
    // Another index does copy, and it takes the pixels as they are now, with the 42 just written.
    texture.AnimateImage(frames, 2);
    EXPECT_EQ(map->Texels()[0], 42);
    frames.Free(); // the pixels go; the texture keeps what it copied
    EXPECT_EQ(map->Texels()[0], 42);

    // The picture given here is from another image, 4 x 4 instead of 2 x 2.
    EXPECT_EXIT(texture.AnimateImage(big, 0), testing::ExitedWithCode(1),
                FATAL + "improper image used to animate texture: Texture:SPARK");
    EXPECT_EXIT(texture.Load(), testing::ExitedWithCode(1), FATAL + "Texture already loaded");
    texture.Free();
    EXPECT_EXIT(texture.Free(), testing::ExitedWithCode(1), FATAL + "Texture not loaded");
}

TEST_F(RenderImageTest, TextureSets) {
    RenderImage image(5, "art", "x", 4, 4, 8, 1);
    // Two textures share the name "B", so the search below has to choose between them.
    Texture a(5, "A", &image, 1, 0, 0), b(5, "B", &image, 1, 0, 0), b2(5, "B", &image, 1, 0, 1);
    TextureSet empty(5);
    TextureSet three(5, &a, &b, &b2);
    GameData* const* list;
    EXPECT_EQ(empty.Requirements(list), 0);
    ASSERT_EQ(three.Requirements(list), 3);
    // The set hands back the textures it was given, in the order of its constructor.
    EXPECT_EQ(list[2], &b2);
    EXPECT_EQ(three.GetTexture(1), &b);
    // 99 is no valid index, so a search that found something without storing its index would be
    // noticed.
    unsigned index = 99;
    EXPECT_TRUE(three.FindTexture("B", index));
    EXPECT_EQ(index, 1u); // the first of the two
    // Names are compared with regard to case.
    EXPECT_FALSE(three.FindTexture("b", index));
    EXPECT_EQ(three.ClassName(), std::string("TextureSet"));
    EXPECT_EXIT(three.GetTexture(3), testing::ExitedWithCode(1),
                FATAL + "GetTexture index out of range");
    // An empty set has no valid index at all, not even 0.
    EXPECT_EXIT(empty.GetTexture(0), testing::ExitedWithCode(1),
                FATAL + "GetTexture index out of range");
}

} // namespace
