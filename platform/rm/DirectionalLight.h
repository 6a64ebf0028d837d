#pragma once
// A directional light: it shines along the +z axis of each frame that carries it, with a colour
// whose components may exceed 1.0 (lit results are clamped). A light lights the meshes of the
// hierarchy under its own frame's root only: a hierarchy drawn as its own root gets none of it.
// Destroying a light takes it off every frame.
#include "platform/rm/Rgb.h"

#include <memory>

namespace platform {

class DirectionalLight {
public:
    static std::unique_ptr<DirectionalLight> Create(Rgb colour);
    ~DirectionalLight();
    DirectionalLight(const DirectionalLight&) = delete;
    DirectionalLight& operator=(const DirectionalLight&) = delete;

    Rgb Colour() const { return colour; }
    void SetColour(Rgb value) { colour = value; }

private:
    explicit DirectionalLight(Rgb colour) : colour(colour) {}
    Rgb colour;
};

} // namespace platform
