/*
 * Draws a short animation for a movie name and encodes it with WriteSmacker. A hash of the name
 * picks the colours, the height of the bounce and the direction of the ball, so movies can be told
 * apart by more than their title. Each frame gets a palette and is then painted from back to
 * front: background bands, title, ball, progress bar. Shapes other than the ball keep to the 4 x 4
 * block grid, which lets most of the picture be coded as blocks of a single colour.
 */
#include "content/movies/StandInMovie.h"

#include "content/sounds/StandInWave.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace {

// Both must be multiples of 4, or WriteSmacker ends in its fatal error. This gives 80 x 60 blocks.
constexpr int WIDTH = 320, HEIGHT = 240;
// Palette indices: the background takes 10 to 137 and the ball 138 to 169, so changing a number of
// shades means moving what comes after it.
constexpr int BACKGROUND = 10; // 128 shades, one per band of four rows
constexpr int BALL = 138;      // 32 shades, the ball's rings
constexpr int BAR = 200;
constexpr int TEXT = 240;
constexpr int SHADOW = 241;
constexpr int SCALE = 4; // one letter pixel is one block

// Block letters, 5 x 7, one string per row, for A-Z, 0-9 and '_'.
struct Glyph {
    // Upper case only, as GlyphOf converts its argument before comparing.
    char c;
    const char* rows[7];
};
// DrawText reads seven rows of five characters without checking, so every string must be that
// long.
constexpr Glyph GLYPHS[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
};

// Returns null for a character without a glyph, such as '-' or a space. The cast to unsigned char
// is needed because toupper is undefined for negative values.
const Glyph* GlyphOf(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : GLYPHS)
        if (g.c == upper) return &g;
    return nullptr;
}

// A colour of this hue (degrees) and brightness (0..1), in 6-bit components.
SmackerColor Hue(double hue, double bright, double saturation = 0.8) {
    // Each component is full within 60 degrees of its own hue and fades to nothing at 120. Hue(0,
    // 1.0) gives red 63, and green and blue 13, the grey share of 0.2 * 63. Adding 360 brings a
    // slightly negative hue into range, since fmod keeps the sign: -20 becomes 340.
    const auto part = [&](double offset) {
        const double x = std::fmod(hue + offset + 360.0, 360.0);
        const double k = std::clamp(std::abs(x - 180.0) / 60.0 - 1.0, 0.0, 1.0);
        const double v = bright * (1.0 - saturation + saturation * k);
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 63.0));
    };
    return {part(0.0), part(240.0), part(120.0)};
}

// Right and bottom are exclusive. The rectangle is clipped to the picture, so callers may pass one
// that sticks out.
void Fill(std::vector<std::uint8_t>& pixels, int left, int top, int right, int bottom,
          std::uint8_t colour) {
    for (int y = std::max(0, top); y < std::min(HEIGHT, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(WIDTH, right); ++x)
            pixels[static_cast<std::size_t>(y) * WIDTH + x] = colour;
}

void DrawText(std::vector<std::uint8_t>& pixels, std::string_view text, int top,
              std::uint8_t colour, int shift) {
    // Five columns and an empty one make 24 pixels a letter; the last letter's gap is left out of
    // the width. Eight letters are 188 wide and would start at 66, which is rounded down to 64 to
    // stay on the block grid. A name too wide for the picture starts left of it and is clipped by
    // Fill.
    const int advance = 6 * SCALE;
    const int width = static_cast<int>(text.size()) * advance - SCALE;
    const int left = (WIDTH - width) / 2 / SCALE * SCALE + shift;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = GlyphOf(text[i]);
        // An unknown character still takes up its place, leaving a gap.
        if (!glyph) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph->rows[row][col] == '#') {
                    const int x = left + static_cast<int>(i) * advance + col * SCALE;
                    const int y = top + shift + row * SCALE;
                    Fill(pixels, x, y, x + SCALE, y + SCALE, colour);
                }
    }
}

} // namespace

std::vector<SmackerFrame> DrawStandInMovie(std::string_view name) {
    const std::uint32_t h = StandInHash(name);
    const double hue = static_cast<double>(h % 360);
    // Separate bits of the hash are used: bits 9 to 11 give a rise of 0.6 to 0.95, and bit 12 the
    // direction.
    const double rise = 0.6 + static_cast<double>(h >> 9 & 7) * 0.05; // how high the ball bounces
    const bool leftward = h >> 12 & 1;
    std::vector<SmackerFrame> frames(STAND_IN_FRAMES);
    for (int f = 0; f < STAND_IN_FRAMES; ++f) {
        SmackerFrame& frame = frames[static_cast<std::size_t>(f)];
        // Colours move on every eight frames.
        const double shift = 25.0 * (f / 8);
        // The palette depends on the frame only through shift, whose integer division gives 0 for
        // frames 0 to 7 and 25 for 8 to 15. WriteSmacker therefore stores one palette for each
        // such group.
        for (int i = 0; i < 128; ++i)
            frame.palette[BACKGROUND + i] = Hue(hue + shift, 0.15 + 0.55 * i / 127.0);
        for (int i = 0; i < 32; ++i)
            frame.palette[BALL + i] = Hue(hue + 180.0 - shift, 0.45 + 0.55 * i / 31.0, 0.9);
        for (int i = BALL + 32; i <= LAST_MOVIE_COLOR; ++i)
            frame.palette[i] = {32, 32, 32};
        // Set after the grey filler, which starts at 170 and would overwrite any of these three
        // within its range.
        frame.palette[BAR] = Hue(hue + 90.0 + shift, 0.9);
        frame.palette[TEXT] = {62, 62, 58};
        frame.palette[SHADOW] = {3, 3, 6};

        std::vector<std::uint8_t>& pixels = frame.pixels;
        pixels.assign(static_cast<std::size_t>(WIDTH) * HEIGHT, 0);
        // Spreads 128 shades over 60 bands: band 0 gets index 10, band 30 gets 74 and band 59 gets
        // 137.
        for (int band = 0; band < HEIGHT / 4; ++band)
            Fill(pixels, 0, band * 4, WIDTH, band * 4 + 4,
                 static_cast<std::uint8_t>(BACKGROUND + band * 127 / (HEIGHT / 4 - 1)));
        // The shadow goes first, one letter pixel down and to the right, so the title covers it
        // where they overlap.
        DrawText(pixels, name, 24, SHADOW, SCALE);
        DrawText(pixels, name, 24, TEXT, 0);

        // The ball crosses once and bounces three times.
        const double t = static_cast<double>(f) / (STAND_IN_FRAMES - 1);
        // cx runs between 40 and 280, so with a radius of 22 the ball stays inside the picture.
        const double cx = 40.0 + 240.0 * (leftward ? 1.0 - t : t);
        // The sine is zero at t = 0, 1/3, 2/3 and 1, where the ball touches down. Its lower edge
        // is then at 222, above the bar; even at the highest rise its upper edge stays at 73.5,
        // below the title.
        const double cy = 200.0 - 110.0 * rise * std::abs(std::sin(3.0 * std::numbers::pi * t));
        const double radius = 22.0;
        for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
            for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
                // Measured from the pixel's centre. The index falls from 169 in the middle to 138
                // at the rim, and the palette darkens with it.
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d > radius || x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) continue;
                pixels[static_cast<std::size_t>(y) * WIDTH + x] =
                    static_cast<std::uint8_t>(BALL + 31 - static_cast<int>(d / radius * 31.0));
            }

        // Dividing by 4 and multiplying again moves the bar's end in whole blocks. In the last
        // frame it is 304 wide and ends at 312, 8 pixels from the edge like its start.
        Fill(pixels, 8, 228, 8 + (WIDTH - 16) * (f + 1) / STAND_IN_FRAMES / 4 * 4, 232,
             static_cast<std::uint8_t>(BAR));
    }
    return frames;
}

// Passes no samples, so the movie has no sound track.
std::vector<std::uint8_t> MakeStandInMovie(std::string_view name) {
    return WriteSmacker(WIDTH, HEIGHT, STAND_IN_FRAME_RATE, DrawStandInMovie(name));
}
