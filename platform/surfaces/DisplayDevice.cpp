/*
 * Holds the virtual display's state and makes surfaces from it. SetCooperation comes first:
 * without a level CreateSurface refuses, and SetDisplayMode needs the exclusive one. The mode,
 * when set, replaces the desktop's size and format, and CreateSurface reads both at the moment of
 * the call. The ledger, shared with the surfaces made here, carries the free video memory and
 * whether a primary exists.
 */
#include "platform/surfaces/DisplayDevice.h"

namespace platform {

// Gives 18 modes, the six sizes at 8 bits first, then at 16 and at 32; EnumerateModes visits them
// in this order.
std::vector<DisplayModeInfo> DisplaySettings::DefaultDisplayModes() {
    std::vector<DisplayModeInfo> modes;
    const int sizes[][2] = {{320, 240}, {512, 384}, {640, 300},
                            {640, 480}, {800, 600}, {1024, 768}};
    for (int bits : {8, 16, 32}) {
        for (const auto& size : sizes)
            modes.push_back({size[0], size[1], bits});
    }
    return modes;
}

DisplayDevice::DisplayDevice(DisplaySettings settings)
    : settings(std::move(settings)), ledger(std::make_shared<SurfaceLedger>()) {
    // this-> reaches the member; the plain name is the parameter, which has already been moved
    // from.
    ledger->freeBytes = this->settings.videoMemoryBytes;
}

void DisplayDevice::EnumerateModes(const std::function<void(const DisplayModeInfo&)>& visit) const {
    for (const auto& each : settings.modes)
        visit(each);
}

// While a mode is set the new size shows only in the desktop getters; DisplayWidth and
// DisplayHeight use it after RestoreDisplayMode.
void DisplayDevice::SetDesktopSize(int width, int height) {
    if (width < 1 || height < 1) return;
    settings.desktopWidth = width;
    settings.desktopHeight = height;
}

DrawResult DisplayDevice::SetCooperation(Cooperation level) {
    cooperation = level;
    return DrawResult::Ok;
}

// With the default list, 640x480 at 32 bits gives UnsupportedMode and 640x481 at 16 gives
// InvalidMode. A failure leaves the earlier mode in force.
DrawResult DisplayDevice::SetDisplayMode(int width, int height, int bitsPerPixel) {
    if (cooperation != Cooperation::Exclusive) return DrawResult::NoExclusiveMode;
    for (const auto& each : settings.modes) {
        if (each.width == width && each.height == height && each.bitsPerPixel == bitsPerPixel) {
            // Only 8 and 16 bits have surfaces here; the others are listed but not shown.
            if (bitsPerPixel != 8 && bitsPerPixel != 16) return DrawResult::UnsupportedMode;
            mode = each;
            modeSet = true;
            return DrawResult::Ok;
        }
    }
    return DrawResult::InvalidMode;
}

DrawResult DisplayDevice::RestoreDisplayMode() {
    // The old values stay in mode, so readers must check modeSet before using them.
    modeSet = false;
    return DrawResult::Ok;
}

PixelFormat DisplayDevice::DisplayFormat() const {
    if (modeSet && mode.bitsPerPixel == 8) return FORMAT_INDEXED8;
    return FORMAT_RGB565;
}

int DisplayDevice::DisplayWidth() const {
    return modeSet ? mode.width : settings.desktopWidth;
}

int DisplayDevice::DisplayHeight() const {
    return modeSet ? mode.height : settings.desktopHeight;
}

DrawResult DisplayDevice::CreateSurface(const SurfaceRequest& request,
                                        std::unique_ptr<PixelSurface>& made) {
    // Emptied before the checks, so a failed call never leaves the caller with an earlier surface.
    made.reset();
    if (cooperation == Cooperation::None) return DrawResult::NoCooperativeLevelSet;
    if (request.role == SurfaceRole::Primary) {
        if (ledger->primaryExists) return DrawResult::PrimarySurfaceAlreadyExists;
        // The request's size and placement are ignored here, and nothing is taken from freeBytes.
        made =
            std::make_unique<PixelSurface>(SurfaceRole::Primary, Placement::Video, DisplayWidth(),
                                           DisplayHeight(), DisplayFormat(), ledger);
        // Set after the surface is made, so an exception while making it leaves the flag clear.
        ledger->primaryExists = true;
        return DrawResult::Ok;
    }
    if (request.width <= 0 || request.height <= 0) return DrawResult::InvalidParams;
    const PixelFormat format =
        request.role == SurfaceRole::DepthBuffer ? FORMAT_DEPTH16 : DisplayFormat();
    Placement placement = request.placement;
    // Must come before the budget test, so that a render target asked for in video memory is
    // neither refused nor charged.
    if (request.role == SurfaceRole::RenderTarget) placement = Placement::System;
    if (placement == Placement::Video) {
        const std::size_t bytes = SurfaceBytes(request.width, request.height, format);
        // Tested before subtracting, so the budget cannot fall below zero; a surface that needs
        // exactly what is left still fits.
        if (bytes > ledger->freeBytes) return DrawResult::OutOfVideoMemory;
        ledger->freeBytes -= bytes;
    }
    made = std::make_unique<PixelSurface>(request.role, placement, request.width, request.height,
                                          format, ledger);
    return DrawResult::Ok;
}

std::shared_ptr<SurfacePalette>
DisplayDevice::CreatePalette(const std::array<PaletteColor, 256>& colors) const {
    auto palette = std::make_shared<SurfacePalette>();
    palette->colors = colors;
    return palette;
}

} // namespace platform
