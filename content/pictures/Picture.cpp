#include "content/pictures/Picture.h"

#include "platform/surfaces/PixelSurface.h"
#include "platform/surfaces/TextPainter.h"
#include "render/display/Color.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

platform::PaletteColor Entry(const Rgb& c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c[0]), byte(c[1]), byte(c[2]), 0};
}

// Dark to full colour over the first 60 %, then towards white.
Rgb RampColour(const Rgb& base, float t) {
    Rgb out;
    for (int i = 0; i < 3; ++i) {
        out[static_cast<std::size_t>(i)] =
            t < 0.6f ? base[static_cast<std::size_t>(i)] * (0.15f + 0.85f * t / 0.6f)
                     : base[static_cast<std::size_t>(i)] +
                           (1.0f - base[static_cast<std::size_t>(i)]) * (t - 0.6f) / 0.4f * 0.85f;
    }
    return out;
}

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

Picture::Picture(int width_, int height_, const std::array<Rgb, RAMP_COUNT>& ramps)
    : width(width_), height(height_),
      pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), INDEX_BLACK) {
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

void Picture::FillRect(int left, int top, int right, int bottom, std::uint8_t index) {
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(width, right); ++x)
            At(x, y) = index;
}

std::uint8_t Shade(int ramp, float shade) {
    const int s = static_cast<int>(std::lround(std::clamp(shade, 0.0f, 1.0f) * (RAMP_SHADES - 1)));
    return static_cast<std::uint8_t>(10 + std::clamp(ramp, 0, RAMP_COUNT - 1) * RAMP_SHADES + s);
}

int DrawText(Picture& picture, const std::string& text, int x, int y, int height, bool bold,
             const Rgb& colour, bool centred) {
    const platform::FontRequest font{-height, "Arial", bold ? 700 : 400, false};
    const int width = platform::MeasureTextLine(text, font);
    if (width < 0) return 0;
    if (centred) x -= width / 2;
    // Drawn on a surface holding the picture, so the painter picks from its palette.
    platform::PixelSurface surface(platform::SurfaceRole::Plain, platform::Placement::System,
                                   picture.width, picture.height, platform::FORMAT_INDEXED8);
    auto palette = std::make_shared<platform::SurfacePalette>();
    palette->colors = picture.palette;
    surface.SetPalette(palette);
    for (int row = 0; row < picture.height; ++row)
        std::copy_n(&picture.At(0, row), picture.width, surface.Row(row));
    const platform::PaletteColor c = Entry(colour);
    platform::DrawTextLine(surface, text, x, y, {c.red, c.green, c.blue}, font, 0, 0);
    for (int row = 0; row < picture.height; ++row)
        std::copy_n(surface.Row(row), picture.width, &picture.At(0, row));
    return width;
}

int MeasureText(const std::string& text, int height, bool bold) {
    const platform::FontRequest font{-height, "Arial", bold ? 700 : 400, false};
    return std::max(0, platform::MeasureTextLine(text, font));
}

std::vector<std::uint8_t> BitmapFile(const Picture& picture) {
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
