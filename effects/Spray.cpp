/*
 * Throws one drop of spray whose speed, spin and lifetime come from a control file.
 * LoadSprayParameters must run before the first drop is made, since until then the block is all
 * zeros and the flight motive is merely default-built. Each drop reads the block as it is
 * constructed, so its velocity and spin are fixed from then on.
 */
#include "effects/Spray.h"

#include "data/files/ParameterBlocks.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"

SprayParameters sprayParameters{};

namespace {

struct SprayAssets {
    RenderImage image{15, "Primitives", "spray", 16, 16, 8, 1};
    Texture texture{15, "CLOUD", &image, 1.0f, 0, 0};
    TextureSet set{15, &texture};
    SimpleModel model{15, "Primitives", "spray", &set};
};

SprayAssets& Assets() {
    static SprayAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

MotiveState flight;

} // namespace

void LoadSprayParameters() {
    LoadControlFile("spray", &sprayParameters, sizeof sprayParameters);
    // The motive is built here and not as a constant, because its duration is known only once the
    // block has been read.
    flight = MotiveState(0, sprayParameters.sprayLifetime);
}

SimpleModel& Spray::Model() {
    return Assets().model;
}

const MotiveState& Spray::FlightMotive() {
    return flight;
}

Spray::Spray(const Position& where, const Orientation& facing) {
    UseBaseModel(Model());
    Place(where, facing);
    const Direction& forward = facing.forward;
    // Both vectors lie along forward, so the drop turns about its own path: with forward (0, 1,
    // 0), a speed of 30 and a spin of 6 give (0, 30, 0) and (0, 6, 0).
    SetVelocity(forward * sprayParameters.spraySpeed, forward * sprayParameters.spraySpin);
    SetDrag(0.49f, 0.49f);
    States()->NewMotive(flight);
    SetItemClass(SPRAY_CLASS_ID, HandlerFlagsOf<Spray>());
    EndConstruction();
}
