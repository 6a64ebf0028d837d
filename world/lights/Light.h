#pragma once
// A scene light placed in a room: a Mirage whose base model is the frame model and whose frame
// carries a white directional light, five times full strength. It shines along the forward
// direction it is placed with; its position does not change what it lights. The first light of
// a scene takes TheFrameModel itself, every further one an instance with a frame of its own.
// Lights are ICON things: they have no states, and the render pass always keeps their frame in
// the scene.
#include "platform/rm/DirectionalLight.h"
#include "world/things/Mirage.h"

#include <memory>

// Registered by RegisterLightClass, at start-up.
inline constinit ClassID LIGHT_CLASS_ID;
void RegisterLightClass();

class Light : public Mirage {
public:
    static const ClassID& ClassId() { return LIGHT_CLASS_ID; }

    Light(const Position& where, const Orientation& facing);
    ~Light() override;

    platform::DirectionalLight* GetLight() const { return light.get(); }

private:
    std::unique_ptr<platform::DirectionalLight> light;
};
