/*
 * Keeps the frame as palette indices and looks colours up only while blitting, so new frame bytes
 * or a new palette reach a surface at the next Blit, at the scale fixed on construction.
 */
#include "platform/video/VideoBuffer.h"

#include <algorithm>

namespace platform {

// An 800 x 600 area gives 2 and 2; the floor of 1 keeps Blit from dividing by zero.
VideoBuffer::VideoBuffer(int areaWidth, int areaHeight)
    : scaleX(std::max(1, areaWidth / MOVIE_WIDTH)), scaleY(std::max(1, areaHeight / MOVIE_HEIGHT)),
      pixels(static_cast<std::size_t>(MOVIE_WIDTH) * MOVIE_HEIGHT) {}

void VideoBuffer::SetPalette(const std::array<std::uint32_t, 256>& rgb) {
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = rgb[i];
        // Low bits are dropped, not rounded: 0x00FF8040 gives 31, 32 and 8, packed as 0xFC08.
        colours[i] = static_cast<std::uint16_t>((c >> 19 & 0x1F) << 11 | (c >> 10 & 0x3F) << 5 |
                                                (c >> 3 & 0x1F));
    }
}

DrawResult VideoBuffer::Blit(PixelSurface& target, int x, int y, const PixelRect& rect) const {
    if (target.IsLost()) return DrawResult::SurfaceLost;
    if (target.Format().bitsPerPixel != 16 || target.Format().indexed || target.Format().depth)
        return DrawResult::InvalidRect;
    if (rect.left < 0 || rect.top < 0 || rect.right > MOVIE_WIDTH || rect.bottom > MOVIE_HEIGHT ||
        rect.Width() <= 0 || rect.Height() <= 0)
        return DrawResult::InvalidRect;
    // Clipping moves only the bounds; with x = -5 and scale 2, column 0 still reads index 5 / 2 =
    // 2.
    const int left = std::max(0, x + rect.left * scaleX);
    const int top = std::max(0, y + rect.top * scaleY);
    const int right = std::min(target.Width(), x + rect.right * scaleX);
    const int bottom = std::min(target.Height(), y + rect.bottom * scaleY);
    for (int ty = top; ty < bottom; ++ty) {
        const std::uint8_t* row =
            pixels.data() + static_cast<std::size_t>((ty - y) / scaleY) * MOVIE_WIDTH;
        auto* out = reinterpret_cast<std::uint16_t*>(target.Row(ty));
        for (int tx = left; tx < right; ++tx)
            out[tx] = colours[row[(tx - x) / scaleX]];
    }
    // Also reached when clipping leaves nothing to draw, which counts as Ok.
    target.Touch();
    return DrawResult::Ok;
}

} // namespace platform
