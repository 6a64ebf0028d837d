/*
 * Ties one target to a depth value per pixel, its colour ramps and the renderer that draws with
 * them, with Create and the setters refusing bad values before anything changes.
 */
#include "platform/rm/RenderDevice.h"

#include "platform/rm/SoftwareRenderer.h"

namespace platform {

// Members are built in declaration order, the renderer last, because it is handed the other three.
// 0xFFFF is the depth of the back plane.
RenderDevice::RenderDevice(const RenderTarget& target)
    : target(target), zBuffer(static_cast<std::size_t>(target.width) * target.height, 0xFFFF),
      renderer(std::make_unique<SoftwareRenderer>(this->target, zBuffer.data(), ramps)) {}

RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderTarget& target) {
    const int bytes = target.indexed ? 1 : 2;
    if (!target.pixels || target.width < 1 || target.height < 1 ||
        target.pitch < target.width * bytes)
        return nullptr;
    return std::unique_ptr<RenderDevice>(new RenderDevice(target));
}

bool RenderDevice::SetTextureQuality(int quality) {
    if (quality != TEXTURE_NEAREST && quality != TEXTURE_LINEAR) return false;
    textureQuality = quality;
    return true;
}

bool RenderDevice::SetShades(int count) {
    // A power of two shares no bit with the number below it: 32 & 31 is 0, but 24 & 23 is 16.
    if (count < 1 || (count & (count - 1)) != 0) return false;
    shades = count;
    return true;
}

void RenderDevice::ClearZBuffer(int left, int top, int right, int bottom) {
    renderer->ClearZ({left, top, right, bottom});
}

} // namespace platform
