/*
 * Builds a 3D render device over the pixels of one surface and, on an 8-bit screen, copies the
 * device's shade ramps into the screen palette.
 */
#include "framework/core/FatalError.h"
#include "platform/rm/RenderDevice.h"
#include "render/display/DirectDraw.h"

std::unique_ptr<platform::RenderDevice> DirectDraw::CreateDevice(int n) {
    platform::PixelSurface& surface = GetSurface(n).Raw();
    const platform::RenderTarget target{surface.Row(0), surface.Width(), surface.Height(),
                                        surface.Pitch(), surface.Format().indexed};
    auto device = platform::RenderDevice::Create(target);
    if (!device) FatalError("Could not create d3d retained mode device from surface.");
    InstallShades(device->Ramps());
    return device;
}

void DirectDraw::InstallShades(const platform::ShadeRamps& ramps) {
    // An equal version means these ramps are already in the palette, so it is not rebuilt.
    if (bitDepth != 8 || !palette || shadesInstalled == ramps.Version()) return;
    // Starts from the current colours, because SetPaletteEntries replaces all 256.
    std::array<RgbQuad, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        const platform::PaletteColor& entry = palette->colors[i];
        colors[i] = {entry.blue, entry.green, entry.red, 0};
    }
    for (int i = platform::ShadeRamps::FIRST; i <= platform::ShadeRamps::LAST; ++i) {
        const platform::ImagePaletteEntry& shade = ramps.Palette()[i];
        colors[i] = {shade.blue, shade.green, shade.red, 0};
    }
    SetPaletteEntries(colors);
    // Recorded last, since SetPaletteEntries resets shadesInstalled to 0.
    shadesInstalled = ramps.Version();
}
