/*
 * Makes a puff of gas that needs no handler: the constructor sets its motion once, and a randomly
 * drawn action both plays the pictures and limits its life.
 */
#include "effects/Cloud.h"

#include "effects/AnimatedSprite.h"
#include "effects/Smoke.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/CharacterStates.h"

namespace {

// The sprite must stay declared before puffs, whose entries take the address of its animation.
struct CloudAssets {
    // Eleven pictures of an eighth of a second last 1.375 s; the factors 3, 2.5 and 2 below
    // stretch that to 4.125, 3.4375 and 2.75 s.
    AnimatedSprite sprite{20, "SMOKEY", Smoke::Image(), 7.0f, 11};
    // The smoke's pictures played at a third, two fifths and half their pace.
    ActionState puffs[3] = {
        {0, &sprite.animation, 3.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION},
        {1, &sprite.animation, 2.5f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION},
        {2, &sprite.animation, 2.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION},
    };
};

CloudAssets& Assets() {
    static CloudAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// Shared by every cloud.
IntegerEngine& PuffDraw() {
    static IntegerEngine draw(0, 2, 0.0f, 0);
    return draw;
}

} // namespace

AnimatedSprite& Cloud::Sprite() {
    return Assets().sprite;
}

const ActionState& Cloud::Puff(int index) {
    return Assets().puffs[index];
}

Cloud::Cloud(const Position& where, const Vector& velocity) {
    UseBaseModel(Sprite().model);
    Place(where, Orientation(NORTH));
    SetDrag(0.0f, 0.0f);
    SetVelocity(velocity, NULLVECTOR);
    // Fall acceleration counts downwards, so the negative value makes the cloud rise.
    SetFallAcceleration(-CLOUD_RISE);
    chooseCloudAction();
    SetItemClass(CLOUD_CLASS_ID, HandlerFlagsOf<Cloud>());
    EndConstruction();
}

void Cloud::chooseCloudAction() {
    const std::int32_t index = PuffDraw().Value();
    // Guards the unchecked array access in Puff if the draw's bounds and the three entries ever
    // disagree.
    if (index < 0 || index > 2) FatalError(" Problem with Cloud::chooseCloudAction IntegerEngine");
    States()->NewAction(Puff(index));
}
