/*
 * Sets up a burst's flying pieces entirely in the constructor: shared model and proxy, motion,
 * contacts and a randomly drawn lifetime. With no handler to adjust a piece later, its whole
 * behaviour follows from these settings.
 */
#include "effects/BigShrapnel.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/CharacterStates.h"
#include "render/models/SimpleModel.h"

namespace {

struct BigShrapnelAssets {
    SimpleModel model{5, "primitives", "bigshrap"};
    SphereProxy proxy{5, 1.666f};
};

// Built on the first call, so another file's static initialiser can use it whatever order the
// files are initialised in.
BigShrapnelAssets& Assets() {
    static BigShrapnelAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const IntentState LIFETIMES[3] = {IntentState(0, 3.1f), IntentState(1, 3.3f), IntentState(2, 3.5f)};

// Shared by every piece.
IntegerEngine& LifetimeDraw() {
    // The bounds 0 and 2 are the first and last index of LIFETIMES and must change with its
    // length.
    static IntegerEngine draw(0, 2, 0.0f, 0);
    return draw;
}

} // namespace

SimpleModel& BigShrapnel::Model() {
    return Assets().model;
}

SphereProxy& BigShrapnel::Proxy() {
    return Assets().proxy;
}

const IntentState& BigShrapnel::Lifetime(int index) {
    return LIFETIMES[index];
}

BigShrapnel::BigShrapnel(const Position& where, const Orientation& facing, const Vector& velocity,
                         const Vector& spin, std::int32_t visualIndex) {
    UseBaseModelAndProxy(Model(), Proxy());
    // The caller must pass a non-negative index: the cast would turn -1 into 4294967295.
    SelectVisual(static_cast<unsigned>(visualIndex));
    Place(where, facing);
    SetVelocity(velocity, spin);
    SetFallAcceleration(20.0f);
    SetMass(0.666f);
    SetElasticity(1.0f);
    SetFriction(0.666f);
    // It bounces off all three, and is told of nothing.
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_PLAYERS_CLASS_ID, 0, false);
    // A draw of 1, for example, picks the 3.3 s entry. Lifetime does not check its index and
    // relies on the draw's bounds.
    States()->NewIntent(Lifetime(LifetimeDraw().Value()));
    SetItemClass(BIG_SHRAPNEL_CLASS_ID, HandlerFlagsOf<BigShrapnel>());
    EndConstruction();
}
