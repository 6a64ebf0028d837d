#pragma once
// The display: the stand-in for the DirectDraw interface.
//
// Display modes are virtual: the game's screen is a framebuffer in memory that the window module
// scales onto the real window or monitor. Windowed, the primary surface is the whole desktop,
// at the desktop's size and in its format (16-bit 5-6-5, what the game expects of a desktop);
// in full screen it has the size and depth of the display mode. Every other surface takes the
// format of the display as it is when the surface is made.
//
// The driver's capabilities and its video memory are settings, so that each way of placing the
// surfaces can be reached: a surface asked for in video memory gets it while the budget lasts,
// else the request fails with OutOfVideoMemory. Render targets always live in system memory and
// the primary surface always in video memory, outside the budget.
//
// Rules kept from the driver: surfaces need a cooperation level; SetDisplayMode needs exclusive
// cooperation and a listed mode; there is one primary surface at a time.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/surfaces/PixelSurface.h"

namespace platform {

struct DisplayCaps {
    bool bankSwitched = false;
    bool canBlit = true;
    bool canStretch = true;
};

struct DisplayModeInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

struct DisplaySettings {
    DisplayCaps caps;
    std::size_t videoMemoryBytes = 4u << 20;
    int desktopWidth = 1024;
    int desktopHeight = 768;
    // The desktop's colour depth, as the system reports it to programs (bits per pixel); the
    // desktop surface itself is always kept in 16-bit 5-6-5.
    int desktopBitsPerPixel = 16;
    std::vector<DisplayModeInfo> modes = DefaultDisplayModes();

    // The game's four screen sizes and a few common others, at 8, 16 and 32 bits.
    static std::vector<DisplayModeInfo> DefaultDisplayModes();
};

enum class Cooperation { None, Normal, Exclusive };

struct SurfaceRequest {
    SurfaceRole role = SurfaceRole::Plain;
    Placement placement = Placement::System;
    int width = 0; // 0 for the primary surface, whose size is the display's
    int height = 0;
};

class DisplayDevice {
public:
    explicit DisplayDevice(DisplaySettings settings = {});

    const DisplayCaps& Caps() const { return settings.caps; }
    int DesktopWidth() const { return settings.desktopWidth; }
    int DesktopHeight() const { return settings.desktopHeight; }
    int DesktopBitsPerPixel() const { return settings.desktopBitsPerPixel; }
    // The desktop the game's window is on, as it is now (the window may move to another
    // display); sizes below 1 change nothing. A primary surface made after it has this size.
    void SetDesktopSize(int width, int height);
    std::size_t FreeVideoMemory() const { return ledger->freeBytes; }

    void EnumerateModes(const std::function<void(const DisplayModeInfo&)>& visit) const;

    DrawResult SetCooperation(Cooperation level);
    Cooperation CurrentCooperation() const { return cooperation; }
    DrawResult SetDisplayMode(int width, int height, int bitsPerPixel);
    // Back to the desktop. Harmless when no mode was set.
    DrawResult RestoreDisplayMode();
    bool InDisplayMode() const { return modeSet; }
    // The format new colour surfaces get, and the primary's size.
    PixelFormat DisplayFormat() const;
    int DisplayWidth() const;
    int DisplayHeight() const;

    DrawResult CreateSurface(const SurfaceRequest& request, std::unique_ptr<PixelSurface>& made);
    std::shared_ptr<SurfacePalette>
    CreatePalette(const std::array<PaletteColor, 256>& colors) const;

private:
    DisplaySettings settings;
    std::shared_ptr<SurfaceLedger> ledger;
    Cooperation cooperation = Cooperation::None;
    bool modeSet = false;
    DisplayModeInfo mode;
};

} // namespace platform
