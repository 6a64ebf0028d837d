#pragma once
// 8-bit pictures of the stand-in content and the Windows bitmap files they are written as.
//
// Palette layout of every stand-in picture: entries 0 to 9 and 246 to 255 are the game's fixed
// screen colours (entry 250 pure green, the transparent key of window images, entry 0 black,
// the transparent colour of textures); entries 10 to 245 hold four ramps of 59 shades, dark to
// light, one per colour the picture is painted with.
#include "platform/surfaces/SurfacePalette.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Rgb = std::array<float, 3>; // 0..1

inline constexpr int RAMP_COUNT = 4;
inline constexpr int RAMP_SHADES = 59;
inline constexpr std::uint8_t INDEX_BLACK = 0;
inline constexpr std::uint8_t INDEX_GREEN = 250;
inline constexpr std::uint8_t INDEX_WHITE = 255;

struct Picture {
    Picture(int width, int height, const std::array<Rgb, RAMP_COUNT>& ramps);

    int width;
    int height;
    std::array<platform::PaletteColor, 256> palette{};
    std::vector<std::uint8_t> pixels; // rows top first
    // The text's pixel size: 2 for a picture the small display shows halved (it keeps one pixel
    // in two each way, the first), so the text is drawn on blocks of 2 x 2 at even places and
    // the halved picture shows it as if drawn at its own size, every stroke kept (and 9 pixels
    // high at least, the least that reads there).
    int textGrid = 1;

    std::uint8_t& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    void Fill(std::uint8_t index);
    // Fills the part of the rectangle that lies on the picture.
    void FillRect(int left, int top, int right, int bottom, std::uint8_t index);
};

// The palette index of a shade of a ramp: shade 0 is darkest, 1 lightest (clamped).
std::uint8_t Shade(int ramp, float shade);

// One line of text (Windows-1252) in the game's font (Liberation Sans for "Arial"), never
// antialiased, drawn in the palette entry nearest the colour; centred on x when `centred`; on
// the picture's text grid. Returns the width drawn, 0 when no font is installed (nothing is
// drawn then).
int DrawText(Picture& picture, const std::string& text, int x, int y, int height, bool bold,
             const Rgb& colour, bool centred);

// The width DrawText would draw the line with; 0 when no font is installed.
int MeasureText(const std::string& text, int height, bool bold);

// A bottom-up 8-bit Windows bitmap: the 14-byte file header, the 40-byte information header,
// 256 colours, then the rows, each padded to a multiple of 4 bytes.
std::vector<std::uint8_t> BitmapFile(const Picture& picture);
