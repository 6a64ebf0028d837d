#pragma once
// The screen of one ScreenMode: its surfaces (0 front, 1 back buffer, 2 render surface, 3 to 5
// the head-up overlays), the z-buffer, the 8-bit palette, how a finished frame reaches the
// front (the update method) and the drawing services on the surfaces. A mode change deletes the
// object and builds a new one.
//
// Update methods: 1 flip, 2 fast blit, 3 stretch blit, 4 stretch and flip, 5 copy and flip.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/surfaces/DisplayDevice.h"
#include "render/display/Color.h"
#include "render/display/Rect.h"
#include "render/display/ScreenMode.h"
#include "render/display/ScreenPoint.h"
#include "render/display/Surface.h"
#include "render/display/VideoFrame.h"

namespace platform {
class MainWindow;
class RenderDevice;
class ShadeRamps;
} // namespace platform

// Palette-entry flags that tell the 3D renderer which entries it may take for its shades.
inline constexpr std::uint8_t PALETTE_RESERVED = 0x80;
inline constexpr std::uint8_t PALETTE_READONLY = 0x40;

// Every overlay is this size.
inline constexpr int SCREEN_ICON_WIDTH = 36;
inline constexpr int SCREEN_ICON_HEIGHT = 57;

class DirectDraw {
public:
    DirectDraw(platform::DisplayDevice* directDraw, platform::MainWindow* window,
               const ScreenMode& mode);
    ~DirectDraw();
    DirectDraw(const DirectDraw&) = delete;
    DirectDraw& operator=(const DirectDraw&) = delete;

    Surface& GetSurface(int n);
    bool HasSurface(int n) const;
    void GetPixelFormat(platform::PixelFormat& format) const;

    // The Retained Mode device drawing into surface n (the window passes 2 when there is a
    // render surface, else 1); on an 8-bit screen it takes palette entries 10 to 245 for its
    // colour ramps.
    std::unique_ptr<platform::RenderDevice> CreateDevice(int n);
    // Puts the device's colour ramps into entries 10 to 245 of an 8-bit screen's palette
    // unless they are there already: after the ramps grew, or after another palette (a static
    // screen's, a movie's) replaced them.
    void InstallShades(const platform::ShadeRamps& ramps);

    void UpdateScreen(const Rect& screenRect, const Rect& renderRect, const Rect& displayRect);
    // Clips destination to the desktop and trims source to the part that lands in what is
    // left; false when nothing is left.
    bool ClipToScreen(Rect& source, Rect& destination) const;
    void BlitScreenIcons(Surface& target);

    // Palette, text and drawing.
    void BuildPalette(const ScreenMode& mode);
    void SetPaletteEntries(const std::array<RgbQuad, 256>& colors);
    void Blit(int n, const Rect& destination, platform::PixelSurface& source,
              const Rect& sourceRect, bool transparent);
    // The movie player's frame copy onto surface n, at the point: a new palette first, then
    // every changed rectangle until one answers to stop. Fatal "Couldn't get DC for Blit" when
    // the surface is lost.
    void BlitVideo(int n, VideoFrame& video, const ScreenPoint& point);
    void PrintText(int n, const std::string& text, const ScreenPoint& point, const Color& color,
                   std::int32_t height, const std::string& faceName, std::int32_t weight,
                   bool italic, std::int32_t boxWidth, std::int32_t boxHeight);
    void Fill(int n, const Color& color, const Rect& rect);
    void ClearSurface(int n);
    void ClearRect(int n, const Rect& rect);

    std::int32_t Kind() const { return kind; }
    ScreenSize GetScreenSize() const { return screenSize; }
    std::int32_t BitDepth() const { return bitDepth; }
    std::int32_t UpdateMethod() const { return updateMethod; }
    bool HasFlipChain() const { return flipChain == 2; }
    const std::array<platform::PaletteColor, 256>& PaletteEntries() const { return paletteEntries; }
    const Rect& OverlayTarget(int overlay) const { return overlayTargets[overlay]; }
    Surface& ZBuffer() { return *zBuffer; }

private:
    void CheckCaps();
    void Build(const ScreenMode& mode);
    void SetCooperativeLevel(std::int32_t kind);
    int SetScreenMode(const ScreenMode& mode);
    std::int32_t BuildSurfaces(const ScreenMode& mode, int scale);
    void BuildScreenIcons(const ScreenMode& mode);
    void TakePaletteOff();
    void AttachPalette();

    platform::DisplayDevice* directDraw;
    platform::MainWindow* window;
    std::unique_ptr<Surface> front;
    std::unique_ptr<Surface> back;
    std::unique_ptr<Surface> render;
    std::unique_ptr<Surface> zBuffer;
    std::array<std::unique_ptr<Surface>, 3> overlays;
    std::array<Rect, 3> overlayTargets{Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)};
    std::int16_t flipChain = 0;
    std::shared_ptr<const platform::SurfacePalette> palette;
    std::array<platform::PaletteColor, 256> paletteEntries{};
    std::uint64_t shadesInstalled = 0; // the ramps' version the palette holds, 0 for none
    std::int32_t kind = 0;
    ScreenSize screenSize = 0;
    std::int32_t bitDepth = 0;
    std::int32_t zBufferDepth = 16;
    std::int32_t updateMethod = 0;
    bool bankSwitched = false;
    bool canBlit = false;
    bool canStretch = false;
};

// Clips destination to (0, 0, width, height) and trims source in proportion, so that a blit of
// the trimmed source onto the clipped destination shows the same pixels; false when nothing of
// the destination is left.
bool ClipToBounds(Rect& source, Rect& destination, std::int32_t width, std::int32_t height);
