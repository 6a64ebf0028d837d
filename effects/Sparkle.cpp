/*
 * Shows one star that lives for a single run of its animation. The constructor takes the shared
 * sprite's model, starts the twinkle and hands on the maker's velocity with no spin; the fixed
 * north facing has no bearing on where it flies.
 */
#include "effects/Sparkle.h"

#include "effects/AnimatedSprite.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"

namespace {

struct SparkleAssets {
    RenderImage image{5, "Primitives", "sparkle", 16, 16, 8, 7};
    AnimatedSprite sprite{5, "SPARKLE", image, 1.8f, 7};
    // The 0.5 scales the animation's own time: seven pictures that would take 0.875 s are through
    // in 0.4375 s.
    ActionState twinkle{0, &sprite.animation, 0.5f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION};
};

SparkleAssets& Assets() {
    static SparkleAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

} // namespace

AnimatedSprite& Sparkle::Sprite() {
    return Assets().sprite;
}

const ActionState& Sparkle::TwinkleAction() {
    return Assets().twinkle;
}

Sparkle::Sparkle(const Position& where, const Vector& velocity) {
    UseBaseModel(Sprite().model);
    Place(where, Orientation(NORTH));
    States()->NewAction(TwinkleAction());
    SetVelocity(velocity, NULLVECTOR);
    SetItemClass(SPARKLE_CLASS_ID, HandlerFlagsOf<Sparkle>());
    EndConstruction();
}
