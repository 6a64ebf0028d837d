#pragma once
// The video buffer of the 16-bit screens: a movie frame of 320 x 240 indices, the movie's
// palette turned into 5-6-5 colours, and the whole-number scale that fills the area the buffer
// was opened for (area width / 320 and area height / 240, at least 1). Blit draws one rectangle
// of the frame onto a 16-bit surface, scaled, its corner at (x, y) plus the rectangle's own
// place times the scale, clipped to the surface.
#include "platform/surfaces/PixelSurface.h"
#include "platform/video/Movie.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

class VideoBuffer {
public:
    VideoBuffer(int areaWidth, int areaHeight);

    int ScaleX() const { return scaleX; }
    int ScaleY() const { return scaleY; }
    std::uint8_t* Memory() { return pixels.data(); }
    int Pitch() const { return MOVIE_WIDTH; }
    // 0x00RRGGBB colours.
    void SetPalette(const std::array<std::uint32_t, 256>& colours);
    DrawResult Blit(PixelSurface& target, int x, int y, const PixelRect& rect) const;

private:
    int scaleX;
    int scaleY;
    std::vector<std::uint8_t> pixels;
    std::array<std::uint16_t, 256> colours{};
};

} // namespace platform
