#pragma once
// One screen surface: primary, back buffer, z-buffer, render surface or a head-up overlay.
// Only the DirectDraw object makes them. A lost surface is never its caller's problem: each
// operation restores it and tries again before it gives up (fatally).
#include <cstdint>
#include <memory>

#include "platform/surfaces/DisplayDevice.h"
#include "render/display/Rect.h"

// Surface types.
inline constexpr int SURFACE_PLAIN = 1;
inline constexpr int SURFACE_PRIMARY = 2;
inline constexpr int SURFACE_BACK_BUFFER = 3;
inline constexpr int SURFACE_Z_BUFFER = 4;
inline constexpr int SURFACE_RENDER = 5;

// Where a surface lives.
inline constexpr int MEMORY_VIDEO = 1;
inline constexpr int MEMORY_SYSTEM = 2;

class Surface {
public:
    Surface(platform::DisplayDevice* directDraw, int type, std::int32_t bitDepth,
            std::int32_t memory, std::int32_t width, std::int32_t height);
    ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void GetPixelFormat(platform::PixelFormat& format) const;
    void Attach(Surface& other);
    void Detach(Surface* other);
    void Fill();
    void SetPalette(std::shared_ptr<const platform::SurfacePalette> palette);
    void Clear(const Rect& rect);
    void Blit(const Rect& destination, Surface& source, const Rect& sourceRect, bool transparent);
    void Blit(const Rect& destination, platform::PixelSurface& source, const Rect& sourceRect,
              bool transparent);
    void FastBlit(std::int32_t x, std::int32_t y, Surface& source, const Rect& sourceRect);
    void Flip();
    void Restore();

    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    std::int32_t Memory() const { return memory; }
    std::int32_t BitDepth() const { return bitDepth; }
    bool IsTransparent() const { return transparent; }
    platform::PixelSurface& Raw() { return *surface; }
    const platform::PixelSurface& Raw() const { return *surface; }

private:
    std::uint32_t TransparentKey() const;

    std::unique_ptr<platform::PixelSurface> surface;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t memory = MEMORY_SYSTEM;
    std::int32_t bitDepth = 0;
    bool transparent = false;
};
