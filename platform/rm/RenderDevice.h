#pragma once
// The device: a render target (RenderTarget.h) with its own 16-bit z-buffer of the same size,
// and the software renderer that viewports draw with. Drawing goes straight into the target's
// memory, so Update has nothing left to do.
//
// Options keep their Retained Mode values: texture quality 0 nearest (the only sampling drawn)
// or 1 linear; dithering on or off (never drawn: output is undithered); shades a power of two,
// the length of the colour ramps on 8-bit targets (ShadeRamps.h), whose palette entries the
// owner of the palette copies from Ramps().
// A viewport made on a device must be released before it.
#include "platform/rm/RenderTarget.h"
#include "platform/rm/ShadeRamps.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class SoftwareRenderer;

inline constexpr int TEXTURE_NEAREST = 0;
inline constexpr int TEXTURE_LINEAR = 1;

class RenderDevice {
public:
    // Null when the target has no pixels, a size below 1 or rows shorter than its width.
    static std::unique_ptr<RenderDevice> Create(const RenderTarget& target);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    const RenderTarget& Target() const { return target; }
    int Width() const { return target.width; }
    int Height() const { return target.height; }

    int TextureQuality() const { return textureQuality; }
    bool SetTextureQuality(int quality);
    bool Dither() const { return dither; }
    void SetDither(bool on) { dither = on; }
    int Shades() const { return shades; }
    // False for a count that is not a power of two.
    bool SetShades(int count);

    bool Update() { return true; }
    // The target's memory moved (a flip exchanges the pixels of two surfaces): the device draws
    // at the new address, of the same size and pitch, from now on.
    void SetPixels(std::uint8_t* pixels) { target.pixels = pixels; }

    // Every depth in the rectangle (clipped to the device) goes to the back plane.
    void ClearZBuffer(int left, int top, int right, int bottom);
    const std::uint16_t* ZBuffer() const { return zBuffer.data(); }

    SoftwareRenderer& Renderer() { return *renderer; }
    ShadeRamps& Ramps() { return ramps; }
    const ShadeRamps& Ramps() const { return ramps; }

private:
    explicit RenderDevice(const RenderTarget& target);

    RenderTarget target;
    std::vector<std::uint16_t> zBuffer;
    ShadeRamps ramps;
    std::unique_ptr<SoftwareRenderer> renderer;
    int textureQuality = TEXTURE_NEAREST;
    bool dither = true;
    int shades = 32;
};

} // namespace platform
