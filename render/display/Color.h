#pragma once
// The game's colour: red, green, blue and alpha floats meant to lie in 0..1 (nothing clamps
// them), and the named colours. Twenty of them are the fixed entries of the 8-bit screen
// palette; COLOR_GREEN is the transparent key of every overlay and image.
#include <cstdint>

#include "platform/surfaces/PixelFormat.h"
#include "platform/surfaces/SurfacePalette.h"

// A palette colour in the order the movie player and the images deliver them.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

class Color {
public:
    constexpr Color(float red, float green, float blue, float alpha)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    float GetComponent(int index) const;
    void SetComponent(int index, float value);
    constexpr bool operator==(const Color& other) const = default;

    // Each component c becomes floor(c * 255), of which the low 8 bits are kept.
    std::uint32_t ToColorRef() const; // red | green << 8 | blue << 16
    platform::PaletteColor ToPaletteEntry() const;
    std::uint32_t ToPackedRGB() const; // red << 16 | green << 8 | blue
    std::uint32_t ToPixel(const platform::PixelFormat& format) const;

    float red;
    float green;
    float blue;
    float alpha;
};

// Material colours in the data files: red, green and blue floats; alpha is neither written nor
// read. Any stream with WriteFloat / ReadFloat will do.
template <class Out>
requires requires(Out& out, float value) {
    out.WriteFloat(value);
}
Out& operator<<(Out& out, const Color& color) {
    out.WriteFloat(color.red);
    out.WriteFloat(color.green);
    out.WriteFloat(color.blue);
    return out;
}

template <class In>
requires requires(In& in) {
    in.ReadFloat();
}
In& operator>>(In& in, Color& color) {
    color.red = in.ReadFloat();
    color.green = in.ReadFloat();
    color.blue = in.ReadFloat();
    return in;
}

inline constexpr Color COLOR_BLACK{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color COLOR_DARK_RED{0.5f, 0.0f, 0.0f, 0.0f};
inline constexpr Color COLOR_DARK_GREEN{0.0f, 0.5f, 0.0f, 0.0f};
inline constexpr Color COLOR_DARK_YELLOW{0.5f, 0.5f, 0.0f, 0.0f};
inline constexpr Color COLOR_DARK_BLUE{0.0f, 0.0f, 0.5f, 0.0f};
inline constexpr Color COLOR_DARK_MAGENTA{0.5f, 0.0f, 0.5f, 0.0f};
inline constexpr Color COLOR_DARK_CYAN{0.0f, 0.5f, 0.5f, 0.0f};
inline constexpr Color COLOR_LIGHT_GREY{0.75f, 0.75f, 0.75f, 0.0f};
inline constexpr Color COLOR_MONEY_GREEN{0.75f, 0.86f, 0.75f, 0.0f};
inline constexpr Color COLOR_SKY_BLUE{0.65f, 0.79f, 0.94f, 0.0f};
inline constexpr Color COLOR_CREAM{1.0f, 0.98f, 0.94f, 0.0f};
inline constexpr Color COLOR_MEDIUM_GREY{0.625f, 0.625f, 0.64f, 0.0f};
inline constexpr Color COLOR_DARK_GREY{0.5f, 0.5f, 0.5f, 0.0f};
inline constexpr Color COLOR_RED{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color COLOR_GREEN{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Color COLOR_YELLOW{1.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Color COLOR_BLUE{0.0f, 0.0f, 1.0f, 0.0f};
inline constexpr Color COLOR_MAGENTA{1.0f, 0.0f, 1.0f, 0.0f};
inline constexpr Color COLOR_CYAN{0.0f, 1.0f, 1.0f, 0.0f};
inline constexpr Color COLOR_WHITE{1.0f, 1.0f, 1.0f, 0.0f};
inline constexpr Color COLOR_PINK{1.0f, 0.0f, 0.75f, 0.0f};
inline constexpr Color COLOR_ORANGE{1.0f, 0.5f, 0.0f, 0.0f};
inline constexpr Color COLOR_BROWN{0.5f, 0.25f, 0.0f, 0.0f};
inline constexpr Color COLOR_CHARCOAL{0.25f, 0.25f, 0.25f, 0.0f};
inline constexpr Color COLOR_DEEP_RED{0.25f, 0.0f, 0.0f, 0.0f};
inline constexpr Color COLOR_DEEP_GREEN{0.0f, 0.25f, 0.0f, 0.0f};
inline constexpr Color COLOR_DEEP_BLUE{0.0f, 0.0f, 0.25f, 0.0f};

// Entries 0 to 9 and 246 to 255 of the 8-bit screen palette, in entry order; pure green, the
// transparent key, is entry 250.
inline constexpr const Color* FIXED_PALETTE_COLORS[20] = {
    &COLOR_BLACK,       &COLOR_DARK_RED,     &COLOR_DARK_GREEN, &COLOR_DARK_YELLOW,
    &COLOR_DARK_BLUE,   &COLOR_DARK_MAGENTA, &COLOR_DARK_CYAN,  &COLOR_LIGHT_GREY,
    &COLOR_MONEY_GREEN, &COLOR_SKY_BLUE,     &COLOR_CREAM,      &COLOR_MEDIUM_GREY,
    &COLOR_DARK_GREY,   &COLOR_RED,          &COLOR_GREEN,      &COLOR_YELLOW,
    &COLOR_BLUE,        &COLOR_MAGENTA,      &COLOR_CYAN,       &COLOR_WHITE};
