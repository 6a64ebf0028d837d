#include "framework/core/FatalError.h"
#include "platform/rm/ColorCube.h"
#include "platform/rm/RenderDevice.h"
#include "render/display/DirectDraw.h"

std::unique_ptr<platform::RenderDevice> DirectDraw::CreateDevice(int n) {
    platform::PixelSurface& surface = GetSurface(n).Raw();
    const platform::RenderTarget target{surface.Row(0), surface.Width(), surface.Height(),
                                        surface.Pitch(), surface.Format().indexed};
    auto device = platform::RenderDevice::Create(target);
    if (!device) FatalError("Could not create d3d retained mode device from surface.");
    InstallColorCube();
    return device;
}

void DirectDraw::InstallColorCube() {
    if (bitDepth != 8 || !palette) return;
    std::array<RgbQuad, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        const platform::PaletteColor& entry = palette->colors[i];
        colors[i] = {entry.blue, entry.green, entry.red, 0};
    }
    for (int i = platform::ColorCube::FIRST; i <= platform::ColorCube::LAST; ++i) {
        const platform::ImagePaletteEntry cube = platform::ColorCube::Entry(i);
        colors[i] = {cube.blue, cube.green, cube.red, 0};
    }
    SetPaletteEntries(colors);
}
