/*
 * Holds 8-bit pictures as palette indices, fills rectangles and draws text in them, and turns them
 * into the bytes of a Windows bitmap. The constructor lays out the palette, and the drawing then
 * works in indices into it: Shade computes one from a ramp and a brightness, while DrawText has
 * the platform pick one for a colour. Text is painted on a scratch surface and carried over cell
 * by cell through FillRect, which does the clipping. BitmapFile only reads the picture.
 */
#include "content/pictures/Picture.h"

#include "platform/surfaces/PixelSurface.h"
#include "platform/surfaces/TextPainter.h"
#include "render/display/Color.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Channels are clamped before rounding, so 1.2 gives 255 instead of wrapping; 0.5 gives 128.
platform::PaletteColor Entry(const Rgb& c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c[0]), byte(c[1]), byte(c[2]), 0};
}

// Dark to full colour over the first 60 %, then towards white.
Rgb RampColour(const Rgb& base, float t) {
    Rgb out;
    // Both branches give the base colour at t = 0.6, so the ramp has no jump. A channel of 0.6
    // runs from 0.09 at t = 0 to 0.94 at t = 1, 85 % of the way to white.
    for (int i = 0; i < 3; ++i) {
        out[static_cast<std::size_t>(i)] =
            t < 0.6f ? base[static_cast<std::size_t>(i)] * (0.15f + 0.85f * t / 0.6f)
                     : base[static_cast<std::size_t>(i)] +
                           (1.0f - base[static_cast<std::size_t>(i)]) * (t - 0.6f) / 0.4f * 0.85f;
    }
    return out;
}

// Low byte first whatever the machine's byte order: 1078 in 4 bytes gives 54, 4, 0, 0.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

Picture::Picture(int width_, int height_, const std::array<Rgb, RAMP_COUNT>& ramps)
    : width(width_), height(height_),
      pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), INDEX_BLACK) {
    // Colours 0 to 9 keep their index and 10 to 19 move to 246 to 255, which leaves room for 4 x
    // 59 = 236 ramp entries between.
    for (int i = 0; i < 20; ++i)
        palette[static_cast<std::size_t>(i < 10 ? i : 236 + i)] =
            FIXED_PALETTE_COLORS[i]->ToPaletteEntry();
    for (int r = 0; r < RAMP_COUNT; ++r)
        for (int s = 0; s < RAMP_SHADES; ++s)
            palette[10 + static_cast<std::size_t>(r * RAMP_SHADES + s)] = Entry(RampColour(
                ramps[static_cast<std::size_t>(r)], static_cast<float>(s) / (RAMP_SHADES - 1)));
}

void Picture::Fill(std::uint8_t index) {
    std::fill(pixels.begin(), pixels.end(), index);
}

// Right and bottom are exclusive: on a picture 10 wide, left -3 and right 4 fill columns 0 to 3.
void Picture::FillRect(int left, int top, int right, int bottom, std::uint8_t index) {
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(width, right); ++x)
            At(x, y) = index;
}

// Must match the constructor's layout: ramp 1 at shade 0.5 is 10 + 59 + 29 = 98. Clamping the ramp
// as well keeps the result off the fixed colours.
std::uint8_t Shade(int ramp, float shade) {
    const int s = static_cast<int>(std::lround(std::clamp(shade, 0.0f, 1.0f) * (RAMP_SHADES - 1)));
    return static_cast<std::uint8_t>(10 + std::clamp(ramp, 0, RAMP_COUNT - 1) * RAMP_SHADES + s);
}

int DrawText(Picture& picture, const std::string& text, int x, int y, int height, bool bold,
             const Rgb& colour, bool centred) {
    const int grid = std::max(1, picture.textGrid);
    // Halved, text below 9 pixels no longer reads: it is drawn at that size at least.
    const int cellHeight = grid > 1 ? std::max(9, height / grid) : std::max(1, height);
    const platform::FontRequest font{-cellHeight, "Arial", bold ? 700 : 400, false};
    const int width = platform::MeasureTextLine(text, font);
    if (width < 0) return 0;
    // Drawn on a surface of the grid's cells holding the picture's palette, so the painter
    // picks from it; the cells it inks are inked in the picture.
    const int cellsWide = (picture.width + grid - 1) / grid,
              cellsHigh = (picture.height + grid - 1) / grid;
    platform::PixelSurface surface(platform::SurfaceRole::Plain, platform::Placement::System,
                                   cellsWide, cellsHigh, platform::FORMAT_INDEXED8);
    auto palette = std::make_shared<platform::SurfacePalette>();
    palette->colors = picture.palette;
    // The palette has to be set before PixelForColor, which looks for the ink in it.
    surface.SetPalette(palette);
    const platform::PaletteColor c = Entry(colour);
    const platform::RgbColor rgb{c.red, c.green, c.blue};
    const auto ink = static_cast<std::uint8_t>(platform::PixelForColor(surface, rgb));
    // Paper only has to differ from the ink, so that the copy below can tell them apart; it never
    // reaches the picture.
    const std::uint8_t paper = ink == 0 ? 1 : 0;
    for (int row = 0; row < cellsHigh; ++row)
        std::fill_n(surface.Row(row), cellsWide, paper);
    // A place between cells goes to the cell it lies in: the text stays on the grid.
    const auto cell = [grid](int v) { return v >= 0 ? v / grid : -((-v + grid - 1) / grid); };
    // The width counts cells, so half of it comes off after x has become a cell: with grid 2, x =
    // 101 and width 21 the line starts at cell 50 - 10 = 40.
    platform::DrawTextLine(surface, text, cell(x) - (centred ? width / 2 : 0), cell(y), rgb, font,
                           0, 0);
    // The cell counts were rounded up, so the last column or row may hang over the edge; FillRect
    // cuts it off.
    for (int row = 0; row < cellsHigh; ++row)
        for (int column = 0; column < cellsWide; ++column)
            if (surface.Row(row)[column] == ink)
                picture.FillRect(column * grid, row * grid, (column + 1) * grid, (row + 1) * grid,
                                 ink);
    return width * grid;
}

// Asks for the same font as DrawText does on a grid of 1, so the widths agree there.
int MeasureText(const std::string& text, int height, bool bold) {
    const platform::FontRequest font{-height, "Arial", bold ? 700 : 400, false};
    return std::max(0, platform::MeasureTextLine(text, font));
}

std::vector<std::uint8_t> BitmapFile(const Picture& picture) {
    // Rounded up to a multiple of 4: a width of 5 takes 8 bytes.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(picture.height);
    const std::uint32_t offset = 14 + 40 + 1024;
    std::vector<std::uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put(out, offset + imageBytes, 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(picture.width), 4);
    // A positive height tells readers that the bottom row comes first, as the loop below writes
    // them.
    Put(out, static_cast<std::uint32_t>(picture.height), 4);
    Put(out, 1, 2); // planes
    Put(out, 8, 2); // bits per pixel
    Put(out, 0, 4); // no compression
    Put(out, imageBytes, 4);
    Put(out, 2835, 4); // 72 dots per inch
    Put(out, 2835, 4);
    Put(out, 256, 4); // colours used
    Put(out, 0, 4);
    for (const platform::PaletteColor& c : picture.palette) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* row =
            picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        out.insert(out.end(), row, row + picture.width);
        out.resize(out.size() + (rowBytes - static_cast<std::uint32_t>(picture.width)), 0);
    }
    return out;
}
