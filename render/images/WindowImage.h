#pragma once
// A 2D picture (menus, static screens, head-up icons, the level map) held in a system-memory
// surface of the screen's depth, 8 or 16 bits, and drawn with blits. Loaded from its ".wmg"
// data file, made by Convert from the artist's ".bmp". Pure green is its transparent colour
// when the descriptor says so.
//
// ".wmg" payload (little-endian): type 0, width, height (positive: rows bottom-up), width in
// bytes (all signed 32-bit), planes 1 and bits per pixel 8 (16-bit), 256 colours of blue, green,
// red, 0, then the rows, each padded to a multiple of 4 bytes. The reader trusts no field but
// checks each against the descriptor before it allocates.
#include "platform/surfaces/PixelSurface.h"
#include "render/display/Color.h"
#include "render/images/Image.h"

#include <array>
#include <cstdint>
#include <memory>

class WindowImage : public Image {
public:
    WindowImage(int group, const char* directory, const char* name, int width, int height,
                int bitDepth, std::uint8_t transparent);
    ~WindowImage() override;

    const char* SourceExtension() const override { return ".bmp"; }
    const char* DataExtension() const override { return ".wmg"; }
    const char* ClassName() const override { return "WindowImage"; }
    void Convert() override;
    void Load() override;
    void Free() override;
    void ApplyBitDepth(int depth) override;

    // The surface, loading the image on demand.
    platform::PixelSurface& GetSurface();
    const std::array<RgbQuad, 256>& GetPalette() const;
    bool IsTransparent() const { return transparent != 0; }
    int SurfaceDepth() const { return surfaceDepth; }

private:
    // Copies rows of w x h palette indices (bottom-up, rows of widthBytes) into the surface.
    void CopyBitmap(const std::uint8_t* bits, int widthBytes, int x, int y, int w, int h);

    std::unique_ptr<platform::PixelSurface> surface;
    std::unique_ptr<std::array<RgbQuad, 256>> bitmapInfo;
    std::uint8_t transparent;
    int surfaceDepth = 0;
};
