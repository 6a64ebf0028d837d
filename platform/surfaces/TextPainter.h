#pragma once
// Text and solid fills on a surface, as the system's drawing calls made them.
//
// Text is one line, never antialiased, drawn in the colour over a transparent background. The
// string is Windows-1252. The font is chosen by face name, height, weight and italic: "Arial"
// and unknown faces are Liberation Sans, "Times New Roman" Liberation Serif, "Courier New"
// Liberation Mono (the fonts with their metrics); weight 600 and up is bold. A negative height
// is the character height in pixels, a positive one the cell height (ascent plus descent), 0 a
// default of 12 pixels per em.
//
// With a box (width and height both non-zero) the line starts at the box's top-left corner,
// is clipped to the box and, when it is wider than the box, ends in "..." after as much of the
// text as fits. Without a box it starts at the point and is clipped only by the surface.
//
// Colours are red, green, blue bytes. On an 8-bit surface the nearest colour of its palette is
// used; without one, the nearest of the system's twenty static colours (entries 0 to 9 and
// 246 to 255). A lost surface fails with SurfaceLost; missing font files
// fail with Generic.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/surfaces/PixelSurface.h"

namespace platform {

struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct FontRequest {
    int height = 0;
    std::string face;
    int weight = 400;
    bool italic = false;
};

std::uint32_t PixelForColor(const PixelSurface& surface, RgbColor color);

// Fills the part of rect that lies on the surface.
DrawResult FillSolid(PixelSurface& surface, const PixelRect& rect, RgbColor color);

DrawResult DrawTextLine(PixelSurface& surface, std::string_view text, int x, int y, RgbColor color,
                        const FontRequest& font, int boxWidth, int boxHeight);

// The width in pixels of the line as DrawTextLine would draw it without a box; -1 without fonts.
int MeasureTextLine(std::string_view text, const FontRequest& font);

// The font file that a request resolves to, or an empty string when none is installed.
std::string FontFileFor(const FontRequest& font);

} // namespace platform
