/*
 * Checks and holds the rectangle, camera and clipping distances of a view, and passes itself with
 * the frame to the device's renderer.
 */
#include "platform/rm/Viewport.h"

#include "platform/rm/RenderDevice.h"
#include "platform/rm/SoftwareRenderer.h"

namespace platform {

Viewport::Viewport(RenderDevice* device, const Frame* camera, int x, int y, int width, int height)
    : device(device), camera(camera), x(x), y(y), width(width), height(height) {}

std::unique_ptr<Viewport> Viewport::Create(RenderDevice* device, const Frame* camera, int x, int y,
                                           int width, int height) {
    // Subtracting x from the device's width, where x + width could overflow, keeps the test right
    // for huge sizes: at x 600 on a width of 640, the widest is 40.
    if (!device || !camera || width < 1 || height < 1 || x < 0 || y < 0 ||
        width > device->Width() - x || height > device->Height() - y)
        return nullptr;
    return std::unique_ptr<Viewport>(new Viewport(device, camera, x, y, width, height));
}

bool Viewport::SetField(float value) {
    // Written as a negation so that a NaN is refused too.
    if (!(value > 0.0f)) return false;
    field = value;
    return true;
}

bool Viewport::SetFront(float value) {
    if (!(value > 0.0f)) return false;
    front = value;
    return true;
}

bool Viewport::SetBack(float value) {
    if (!(value > 0.0f)) return false;
    back = value;
    return true;
}

bool Viewport::Render(const Frame* frame) {
    if (!frame) return false;
    device->Renderer().Render(*this, *frame, device->Shades());
    return true;
}

void Viewport::ClearZBuffer() {
    device->ClearZBuffer(x, y, x + width, y + height);
}

} // namespace platform
