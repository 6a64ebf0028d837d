#pragma once
// A colour of the 3D layer: red, green and blue as floats, 1.0 being full intensity. Lighting
// may go above 1.0; the renderer clamps what it draws.
namespace platform {

struct Rgb {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

} // namespace platform
