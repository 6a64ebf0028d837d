/*
 * Makes a short-lived ball that spins about a random axis and changes size as it is drawn. The
 * draw handler multiplies the model's frame by the factor and keeps the running product in
 * drawnScale; Move uses that product to restore the size after a motion step. The two must stay in
 * step, or the ball would jump in size whenever it moves.
 */
#include "effects/StaticBall.h"

#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "platform/rm/TextureMap.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"

namespace {

struct StaticBallAssets {
    RenderImage image{32, "Primitives", "zap", 128, 128, 8, 1};
    Texture texture{32, "LGHTNING", &image, 1.0f, 1, 2};
    TextureSet set{32, &texture};
    SimpleModel model{32, "Primitives", "ball", &set};
};

StaticBallAssets& Assets() {
    static StaticBallAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const IntentState CRACKLE(0, 0.25f);

} // namespace

SimpleModel& StaticBall::Model() {
    return Assets().model;
}

Texture& StaticBall::Sparks() {
    return Assets().texture;
}

const IntentState& StaticBall::Lifetime() {
    return CRACKLE;
}

StaticBall::StaticBall(const Position& where, const Vector& velocity, float scale_)
    : scale(scale_) {
    UseBaseModel(Model());
    const Direction facing(0u);
    Place(where, Orientation(facing));
    // Drawn apart from the facing, so the axis may lie at any angle to it. At 30 radians per
    // second the ball turns 7.5 radians in its 0.25 s, a little over one full turn.
    const Direction axis(0u);
    SetVelocity(velocity, axis * 30.0f);
    States()->NewIntent(CRACKLE);
    // This changes the one texture that the balls share, so it holds for those already in flight
    // too.
    Sparks().GetRMTexture()->SetDecalTransparency(true);
    SetItemClass(STATIC_BALL_CLASS_ID, HandlerFlagsOf<StaticBall>());
    EndConstruction();
}

INTENT_DRAW_HANDLER(StaticBall) {
    (void)intent;
    (void)parent;
    if (scale == 1.0f) return;
    // The frame still holds the earlier factors, so it gets just the new one: with a scale of 0.9,
    // the second drawn frame brings both the frame and drawnScale to 0.81.
    drawnScale *= scale;
    ScaleModelFrame(scale);
}

void StaticBall::Move(const Position& where, const Orientation& facing, const Vector& velocity,
                      const Vector& spin) {
    AllExplosions::Move(where, facing, velocity, spin);
    // The base step has to come first, as it wipes the scale; the whole product then goes back on
    // in one go.
    if (drawnScale != 1.0f) ScaleModelFrame(drawnScale);
}

void StaticBall::ScaleModelFrame(float factor) {
    // Combining before the frame's placement scales the ball about its own origin; combining after
    // would scale its position as well.
    GetModelFrame()->AddScale(platform::Combine::Before, factor, factor, factor);
}
