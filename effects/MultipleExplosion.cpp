/*
 * Turns one object into a run of Explosions. The constructor makes the first and starts a motive
 * that carries the radius; each tick of that motive asks the object's own random trigger whether
 * another is due. The coin is a single static engine, so volleys that run together draw from one
 * sequence.
 */
#include "effects/MultipleExplosion.h"

#include "effects/Explosion.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/BooleanEngine.h"
#include "framework/states/CharacterStates.h"

#include <bit>

namespace {

const MotiveState VOLLEY(0, 3.5f);

// Decides which explosions of a volley push and sound: shared by every volley.
BooleanEngine& FullExplosionCoin() {
    static BooleanEngine coin(0.0f, 0);
    return coin;
}

} // namespace

const MotiveState& MultipleExplosion::VolleyMotive() {
    return VOLLEY;
}

MultipleExplosion::MultipleExplosion(const Position& where, float blastRadius,
                                     std::int32_t soundIndex_)
    : soundIndex(soundIndex_) {
    Place(where, Orientation(NORTH));
    new Explosion(where, blastRadius, soundIndex);
    StateArgs args;
    // The radius travels as raw bits in an integer argument, so the tick handler must read it back
    // with the opposite bit_cast; a numeric conversion on either side would garble it.
    args.value = std::bit_cast<std::int32_t>(blastRadius);
    States()->NewMotive(VOLLEY, args);
    SetItemClass(MULTIPLE_EXPLOSION_CLASS_ID, HandlerFlagsOf<MultipleExplosion>());
    EndConstruction();
}

MOTIVE_TICK_HANDLER(MultipleExplosion) {
    if (!volley.IsTriggered()) return;
    const float r = std::bit_cast<float>(motive.args.value);
    const Direction away(0u);
    const Position at = position + away * r * 0.2f;
    if (FullExplosionCoin().Value())
        new Explosion(at, r, soundIndex);
    else
        new Explosion(at, 0.0f, 0);
}
