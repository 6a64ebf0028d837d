/*
 * Shows one puff of smoke, whose life is the length of its picture animation. The constructor
 * takes the sprite's model, places it facing north and starts the action that plays the pictures.
 */
#include "effects/Smoke.h"

#include "effects/AnimatedSprite.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"

namespace {

struct SmokeAssets {
    RenderImage image{20, "Primitives", "smoke", 16, 16, 8, 11};
    AnimatedSprite sprite{13, "SMOKE", image, 5.0f, 11};
    // The action has no time of its own: eleven pictures at 0.125 s each give the 1.375 s, by
    // which time the puff has climbed about 17 units.
    ActionState puff{0, &sprite.animation, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION};
};

SmokeAssets& Assets() {
    static SmokeAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

} // namespace

RenderImage& Smoke::Image() {
    return Assets().image;
}

AnimatedSprite& Smoke::Sprite() {
    return Assets().sprite;
}

const ActionState& Smoke::PuffAction() {
    return Assets().puff;
}

Smoke::Smoke(const Position& where) {
    UseBaseModel(Sprite().model);
    Place(where, Orientation(NORTH));
    // A fall the wrong way: the puff rises.
    SetFallAcceleration(-18.0f);
    States()->NewAction(PuffAction());
    SetItemClass(SMOKE_CLASS_ID, HandlerFlagsOf<Smoke>());
    EndConstruction();
}
