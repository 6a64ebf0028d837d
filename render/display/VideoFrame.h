#pragma once
// What the display asks of the movie player to copy a decoded frame onto a 16-bit screen
// surface (DirectDraw::BlitVideo): whether the palette changed with the frame, the palette, and
// the changed rectangles one by one, each copied by the player itself.
#include <array>
#include <cstdint>

#include "platform/surfaces/PixelSurface.h"
#include "render/display/Color.h"

class VideoFrame {
public:
    virtual bool CheckPalette() = 0;
    virtual const std::array<RgbQuad, 256>& Palette() const = 0;
    // Moves to the next changed rectangle; false when none is left.
    virtual bool GrabNextRect() = 0;
    // Copies the current rectangle onto the surface, its own place moved by (x, y) (taken as
    // 16-bit values); a result whose low 16 bits are not zero stops the copying.
    virtual std::uint32_t Blit(platform::PixelSurface& target, int x, int y) = 0;

protected:
    ~VideoFrame() = default;
};
