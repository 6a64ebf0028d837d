#pragma once
// A viewport: a rectangle of a device, seen from a camera frame looking along its +z axis with
// +y up.
//
// Field: half the size of the view at unit distance from the camera, across the wider of the
// rectangle's two dimensions (so a field of 0.5 on a 640 x 480 rectangle shows x from -0.5 to
// 0.5 and y from -0.375 to 0.375 at distance 1).
// Front: the distance from the camera to the front clipping plane.
// Back: the distance from the front plane to the back clipping plane, so the back plane lies at
// front + back from the camera and nothing beyond front + back is drawn.
// Defaults: field 0.5, front 1, back 100.
//
// Render draws one frame's subtree (with the frame's own world placement) over what the
// rectangle holds; it clears neither colour nor depth. The lights that shine are those carried
// anywhere in the hierarchy under the rendered frame's root. ClearZBuffer resets the depths of
// the rectangle. The device must outlive the viewport.
#include <memory>

namespace platform {

class Frame;
class RenderDevice;

class Viewport {
public:
    // Null without a device or a camera, or when the rectangle is empty or not entirely on the
    // device.
    static std::unique_ptr<Viewport> Create(RenderDevice* device, const Frame* camera, int x, int y,
                                            int width, int height);
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    int X() const { return x; }
    int Y() const { return y; }
    int Width() const { return width; }
    int Height() const { return height; }
    const Frame* Camera() const { return camera; }
    RenderDevice* Device() const { return device; }

    float Field() const { return field; }
    float Front() const { return front; }
    float Back() const { return back; }
    // Each is false, changing nothing, for a value that is not above zero.
    bool SetField(float value);
    bool SetFront(float value);
    bool SetBack(float value);

    // False when the frame is null. The camera frame must still be alive.
    bool Render(const Frame* frame);
    void ClearZBuffer();

private:
    Viewport(RenderDevice* device, const Frame* camera, int x, int y, int width, int height);

    RenderDevice* device;
    const Frame* camera;
    int x, y, width, height;
    float field = 0.5f;
    float front = 1.0f;
    float back = 100.0f;
};

} // namespace platform
