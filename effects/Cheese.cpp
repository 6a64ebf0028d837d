/*
 * Lets a dropped cheese bounce until it has settled, then swaps it for a motionless one. The
 * constructor only picks the motive; MotiveBeginHandler turns that into gravity, locks and
 * contacts, and BumpHandler counts landings in hits. LoadCheeseParameters must run before the
 * first cheese is made, because the shared sphere is built there.
 */
#include "effects/Cheese.h"

#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "rooms/SharedAssets.h"

#include <cmath>
#include <memory>
#include <numbers>

CheeseParameters cheeseParameters{};

namespace {

struct CheeseAssets {
    TextureSet set{15, &SharedTexture("CHEESE")};
    SimpleModel model{15, "Props", "CH_MODEL", &set};
};

CheeseAssets& Assets() {
    static CheeseAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

std::unique_ptr<SphereProxy> sphere;

const MotiveState MODES[2] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f)};

// A surface within this of level counts as a landing.
constexpr float LANDING_ANGLE = 2.0f * std::numbers::pi_v<float> / 36.0f;

} // namespace

void LoadCheeseParameters() {
    LoadControlFile("cheese", &cheeseParameters, sizeof cheeseParameters);
    // An existing sphere is kept on a repeated load, since Proxy() hands out references to it.
    if (!sphere) sphere = std::make_unique<SphereProxy>(15, static_cast<float>(cheeseParameters.radius));
}

SimpleModel& Cheese::Model() {
    return Assets().model;
}

SphereProxy& Cheese::Proxy() {
    if (!sphere) FatalError("Cheese made before its parameter block was loaded");
    return *sphere;
}

const MotiveState& Cheese::Mode(std::int32_t mode) {
    return MODES[mode];
}

Cheese::Cheese(const Position& where, const Orientation& facing, std::int32_t mode) {
    UseBaseModelAndProxy(Model(), Proxy());
    Place(where, facing);
    SetFriction(0.7f);
    SetMass(1.0f);
    SetElasticity(0.5f);
    hits = 0;
    // This test must precede the lookup below, which would otherwise read outside the two entries
    // of MODES.
    if (mode != RESTING && mode != FALLING) FatalError("Cheese constructed with illegal parameter");
    States()->NewMotive(MODES[mode]);
    SetItemClass(CHEESE_CLASS_ID, HandlerFlagsOf<Cheese>());
    EndConstruction();
}

MOTIVE_BEGIN_HANDLER(Cheese) {
    switch (motive.type) {
    case RESTING:
        SetFallAcceleration(0.0f);
        SetMotionLocks(MOTION_LOCK_VERTICAL | MOTION_LOCK_HORIZONTAL | MOTION_LOCK_ROTATION);
        // Switches off the contacts that FALLING declares, matching the locks: a resting cheese
        // has no use for landings.
        BumpWith(ALL_FURNITURE_CLASS_ID, 1);
        BumpWith(ALL_ROOMS_CLASS_ID, 1);
        BumpWith(ALL_FIXED_PROPS_CLASS_ID, 1);
        break;
    case FALLING:
        SetFallAcceleration(10.0f);
        DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, true);
        DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, true);
        DeclareCollisionClass(ALL_FIXED_PROPS_CLASS_ID, 0, true);
        break;
    default:
        FatalError("Cheese in illegal state");
    }
}

BUMP_HANDLER(Cheese) {
    Thing* other = bump.other.IsValid() ? bump.other.Get() : nullptr;
    // On a level floor bump.normal points down, so its opposite makes an angle of 0 with UP. A
    // thing that is already gone cannot be identified as a fixture and so counts as no landing.
    const bool landing = other && other->IsA(FIXTURE_CLASS_ID) &&
                         std::fabs(AngleBetween(UP, bump.normal.Opposite())) < LANDING_ANGLE;
    if (!landing) {
        // Three landings and then a wall put hits back to 0, so four more landings are needed.
        states.ZapMotive(MODES[FALLING]);
        hits = 0;
        return;
    }
    if (++hits < LANDINGS_TO_SETTLE) return;
    // With a radius of 2 the centre drops by 1.45. A sphere touching a level floor has its centre
    // 2 above it, so the new centre lies 0.55 above. The sphere then reaches into the floor, which
    // works because RESTING has room contacts off.
    const float lower = static_cast<float>(cheeseParameters.radius) - 0.55f;
    Position rest = GetPosition();
    rest -= Vector(0.0f, lower, 0.0f);
    new Cheese(rest, Orientation(NORTH), RESTING);
    states.DeleteMe();
}
