// The text of the window pictures on the small display: the game shows a 640 x 480 picture on the
// 320 x 240 display halved, keeping the first pixel of every two each way. Text drawn on the
// picture's grid of 2 x 2 comes out there exactly as the same text drawn at half its height on
// the halved picture, every stroke kept; the pictures the game shows halved are drawn so.
#include "content/pictures/Painters.h"
#include "content/pictures/Picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::array<Rgb, RAMP_COUNT> COLOURS{Rgb{0.1f, 0.15f, 0.4f}, Rgb{0.65f, 0.79f, 0.94f},
                                          Rgb{1.0f, 1.0f, 0.0f}, Rgb{0.5f, 0.5f, 0.5f}};
const Rgb INK{1.0f, 1.0f, 0.0f};

// The picture as the game's halving shows it.
Picture Halved(const Picture& p) {
    Picture half(p.width / 2, p.height / 2, COLOURS);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            half.At(x, y) = p.pixels[static_cast<std::size_t>(2 * y) * p.width + 2 * x];
    return half;
}

std::string Differences(const Picture& a, const Picture& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        count += a.pixels[i] != b.pixels[i];
    return std::to_string(count) + " pixels differ";
}

TEST(PictureTextTest, TextOnTheGridShowsHalvedAsTextDrawnAtHalfItsHeight) {
    const struct {
        const char* text;
        int height;
        bool bold;
    } cases[] = {{"Des insectes partout dans la maison", 20, false},
                 {"Tolvek Bug", 48, true},
                 {"Niveau 1", 24, false},
                 {"Le garage", 18, false},
                 {"Score - Garage", 30, true},
                 {"Continuer", 22, true}};
    for (const auto& c : cases)
        for (const int x : {320, 321}) { // a place between the grid's cells goes to its cell
            Picture big(640, 480, COLOURS);
            big.textGrid = 2;
            big.Fill(Shade(0, 0.3f));
            const int drawn = DrawText(big, c.text, x, 101, c.height, c.bold, INK, true);
            ASSERT_GT(drawn, 0) << "no font installed";
            Picture small(320, 240, COLOURS);
            small.Fill(Shade(0, 0.3f));
            const int alone = DrawText(small, c.text, x / 2, 50, c.height / 2, c.bold, INK, true);
            EXPECT_EQ(drawn, 2 * alone) << c.text;
            const Picture halved = Halved(big);
            EXPECT_TRUE(halved.pixels == small.pixels)
                << c.text << " at " << c.height << ", " << Differences(halved, small);
        }
}

TEST(PictureTextTest, TextTooSmallToReadHalvedIsDrawnNinePixelsHighThere) {
    Picture big(640, 480, COLOURS), small(320, 240, COLOURS);
    big.textGrid = 2;
    DrawText(big, "Le garage", 320, 100, 12, false, INK, true);
    DrawText(small, "Le garage", 160, 50, 9, false, INK, true);
    EXPECT_TRUE(Halved(big).pixels == small.pixels) << Differences(Halved(big), small);
}

// Whether every ink pixel lies in a whole block of 2 x 2 at even places.
bool InkOnTheGrid(const Picture& picture, std::uint8_t ink) {
    Picture p = picture;
    for (int y = 0; y + 1 < p.height; y += 2)
        for (int x = 0; x + 1 < p.width; x += 2) {
            const int inked = (p.At(x, y) == ink) + (p.At(x + 1, y) == ink) +
                              (p.At(x, y + 1) == ink) + (p.At(x + 1, y + 1) == ink);
            if (inked != 0 && inked != 4) return false;
        }
    return true;
}

TEST(PictureTextTest, ThePicturesTheGameShowsHalvedDrawTheirTextOnTheGrid) {
    PaintOptions o;
    o.colours = COLOURS;
    o.lines = {"Tolvek Bug", "Des insectes partout dans la maison"};
    const struct {
        const char* kind;
        int width, height;
        bool grid;
    } cases[] = {{"title", 640, 480, true},    {"map", 640, 480, true},
                 {"backdrop", 640, 480, true}, {"button", 120, 40, true},
                 {"pressed", 120, 40, true},   {"panel", 300, 200, true},
                 {"icon", 64, 64, false}};
    for (const auto& c : cases) {
        const Picture p = PaintWindow(c.kind, c.width, c.height, o);
        // The text's colour: the palette's entry nearest the third colour, yellow.
        std::uint8_t ink = 0;
        int best = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const platform::PaletteColor& e = p.palette[static_cast<std::size_t>(i)];
            const int d =
                (e.red - 255) * (e.red - 255) + (e.green - 255) * (e.green - 255) + e.blue * e.blue;
            if (d < best) best = d, ink = static_cast<std::uint8_t>(i);
        }
        int inked = 0;
        for (const std::uint8_t i : p.pixels)
            inked += i == ink;
        ASSERT_GT(inked, 0) << c.kind;
        EXPECT_EQ(InkOnTheGrid(p, ink), c.grid) << c.kind;
    }
}

} // namespace
