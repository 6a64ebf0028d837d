/*
 * Builds a Mirage on the frame model and attaches a directional light that it owns.
 */
#include "world/lights/Light.h"

#include "framework/core/FatalError.h"
#include "render/models/FrameModel.h"

void RegisterLightClass() {
    static const bool registered = (LIGHT_CLASS_ID.Register("Light", ICON), true);
    (void)registered;
}

Light::Light(const Position& where, const Orientation& facing) {
    Mirage::UseBaseModel(TheFrameModel());
    Mirage::Place(where, facing);
    SetAlwaysOnscreen(true);
    light = platform::DirectionalLight::Create({5.0f, 5.0f, 5.0f});
    if (!light) FatalError("special, Light, CreateLightRGB() failed");
    GetModelFrame()->AddLight(light.get());
    SetIconClass(LIGHT_CLASS_ID);
    EndConstruction();
}

Light::~Light() {
    // Detach before freeing: the frame was given only a raw pointer, and the base class is
    // destroyed after this body.
    GetModelFrame()->DeleteLight(light.get());
    light.reset();
}
