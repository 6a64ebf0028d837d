#pragma once
// One surface of the display in plain memory: the stand-in for a DirectDraw surface.
//
// A surface has a role (primary, back buffer, plain, depth buffer, render target), a size, a
// pixel format and a placement (video or system memory; only the budget of the DisplayDevice
// that made it decides which). Pixels are rows of Pitch() bytes, 8-bit indices or 16-bit 5-6-5.
//
// Every drawing call checks its rectangles against the surfaces and fails with InvalidRect
// rather than clip: clipping is the caller's business. Blit stretches with nearest sampling
// (destination column x takes source column left + (x - dleft) * sourceWidth / destWidth) and,
// when keyed, skips the source pixels equal to the source's colour key. FastBlit copies without
// stretching or key. Flip exchanges the pixels of a primary surface and its attached back buffer.
//
// A surface can be lost only through InjectLoss (tests and the tools use it): a lost surface
// fails every call with SurfaceLost, also as the source of a blit, until Restore. Restore keeps
// the pixels as they were. Version() changes whenever the pixels may have changed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/surfaces/DrawResult.h"
#include "platform/surfaces/PixelFormat.h"
#include "platform/surfaces/SurfacePalette.h"

namespace platform {

enum class SurfaceRole { Plain, Primary, BackBuffer, DepthBuffer, RenderTarget };
enum class Placement { Video = 1, System = 2 };

// What a device keeps about the surfaces it made, shared with them: the video memory still
// free and whether the primary surface exists.
struct SurfaceLedger {
    std::size_t freeBytes = 0;
    bool primaryExists = false;
};

class PixelSurface {
public:
    PixelSurface(SurfaceRole role, Placement placement, int width, int height,
                 const PixelFormat& format, std::shared_ptr<SurfaceLedger> ledger = nullptr);
    ~PixelSurface();
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    SurfaceRole Role() const { return role; }
    Placement Where() const { return placement; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Pitch() const { return pitch; }
    const PixelFormat& Format() const { return format; }
    PixelRect Bounds() const { return {0, 0, width, height}; }

    std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * pitch; }
    const std::uint8_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * pitch;
    }
    std::uint32_t PixelAt(int x, int y) const;
    void SetPixelAt(int x, int y, std::uint32_t value);
    // For writers that go through Row(): tells the presenter that the pixels changed.
    void Touch() { ++version; }
    std::uint64_t Version() const { return version; }

    DrawResult SetColorKey(std::uint32_t key);
    std::optional<std::uint32_t> ColorKey() const { return colorKey; }

    DrawResult ColorFill(const PixelRect& rect, std::uint32_t value);
    DrawResult Blit(const PixelRect& destination, const PixelSurface& source,
                    const PixelRect& sourceRect, bool keyed);
    DrawResult FastBlit(int x, int y, const PixelSurface& source, const PixelRect& sourceRect);

    DrawResult Attach(PixelSurface& other);
    // nullptr detaches every attached surface.
    DrawResult Detach(PixelSurface* other);
    PixelSurface* AttachedBackBuffer() const;
    DrawResult Flip();

    // nullptr takes the palette off. Only 8-bit colour surfaces take one.
    DrawResult SetPalette(std::shared_ptr<const SurfacePalette> palette);
    const SurfacePalette* Palette() const { return palette.get(); }

    void InjectLoss() { lost = true; }
    bool IsLost() const { return lost; }
    DrawResult Restore();

private:
    bool Inside(const PixelRect& rect) const;

    SurfaceRole role;
    Placement placement;
    int width;
    int height;
    int pitch;
    PixelFormat format;
    std::vector<std::uint8_t> pixels;
    std::shared_ptr<SurfaceLedger> ledger;
    std::optional<std::uint32_t> colorKey;
    std::shared_ptr<const SurfacePalette> palette;
    std::vector<PixelSurface*> attached;
    PixelSurface* attachedTo = nullptr;
    bool lost = false;
    std::uint64_t version = 0;
};

// Bytes a surface of this size and format takes.
std::size_t SurfaceBytes(int width, int height, const PixelFormat& format);

} // namespace platform
