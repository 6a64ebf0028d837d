/*
 * Keeps a flame going by starting one flicker action after another under a single intent. The
 * constructor picks the intent, endless or timed, and IntentSpawnHandler then decides before each
 * flicker whether to start it or to end the intent. Age is tested at those points and nowhere
 * else, so a flicker that has begun is not cut short by the lifetime.
 */
#include "effects/Fire.h"

#include "effects/AnimatedSprite.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "rooms/SharedAssets.h"

#include <bit>
#include <cstdint>

namespace {

struct FireAssets {
    AnimatedSprite sprite{37, "FLAME", SharedFlameImage(), 12.0f, 5};
    ActionState flicker{0, &sprite.animation, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION};
};

FireAssets& Assets() {
    static FireAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// Both intents have a duration of 0, so the lifetime does not come from the state. It travels in
// the arguments of intent 1 and is compared by the handler.
const IntentState BURN[2] = {IntentState(0, 0.0f), IntentState(1, 0.0f)};

} // namespace

AnimatedSprite& Fire::Sprite() {
    return Assets().sprite;
}

const IntentState& Fire::Burn(int index) {
    return BURN[index];
}

const ActionState& Fire::FlickerAction() {
    return Assets().flicker;
}

Fire::Fire(const Position& where, float lifetime, const Vector& velocity) {
    UseBaseModel(Sprite().model);
    Place(where, Orientation(NORTH));
    // -0 compares equal to 0: both burn without limit.
    if (lifetime != 0.0f) {
        StateArgs args;
        // Stores the float's bits in the integer value word, where a plain conversion would turn
        // 2.5 into 2. The handler must read it back with the matching bit_cast.
        args.value = std::bit_cast<std::int32_t>(lifetime);
        States()->NewIntent(BURN[1], args);
    } else {
        States()->NewIntent(BURN[0]);
    }
    SetDrag(0.0f, 0.0f);
    SetVelocity(velocity, NULLVECTOR);
    SetItemClass(FIRE_CLASS_ID, HandlerFlagsOf<Fire>());
    EndConstruction();
}

INTENT_SPAWN_HANDLER(Fire) {
    (void)parent;
    switch (intent.type) {
    case 0:
        break;
    case 1: {
        const float age = static_cast<float>((gameClock - Created()).Milliseconds()) * 0.001f;
        // The test is strict: a fire exactly as old as its lifetime gets one more flicker.
        if (age > std::bit_cast<float>(intent.args.value)) {
            States()->EndIntent();
            return;
        }
        break;
    }
    default:
        FatalError("Unknown intent in INTENT_SPAWN_HANDLER( Fire )");
    }
    States()->NewAction(Assets().flicker);
}
