/*
 * Flies a shot that ignores villains for its first moments and can hit them afterwards. The
 * constructor sets the motion and starts the motive with the first leg; when that leg ends, the
 * spawn handler starts the second, and the begin handler switches villain bumps according to the
 * leg's type. The range is kept by time, through a delayed letter the spit sends to itself, and
 * not by measuring distance.
 */
#include "effects/RoboSpit.h"

#include "data/collision/SphereProxy.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/models/SimpleModel.h"
#include "world/groups/Letters.h"

namespace {

struct RoboSpitAssets {
    SimpleModel spit{36, "Weapons", "robospit"};
    SimpleModel slug{17, "Weapons", "slugspit"};
    SphereProxy proxy{36, 1.61f};
};

RoboSpitAssets& Assets() {
    static RoboSpitAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState FLIGHT(0, ROBO_SPIT_FLIGHT);
// The first number of each state is the type the begin handler switches on, and here it equals the
// index.
const IntentState LEGS[2] = {IntentState(0, ROBO_SPIT_CLEARANCE), IntentState(1, 2.01f)};

} // namespace

SimpleModel& RoboSpit::Model(bool slug) {
    return slug ? Assets().slug : Assets().spit;
}

SphereProxy& RoboSpit::Proxy() {
    return Assets().proxy;
}

const MotiveState& RoboSpit::Flight() {
    return FLIGHT;
}

// The index must be 0 or 1; it isn't checked.
const IntentState& RoboSpit::Leg(int index) {
    return LEGS[index];
}

RoboSpit::RoboSpit(const Position& where, const Orientation& facing, const Vector& velocity,
                   float range, std::uint8_t slug) {
    UseBaseModelAndProxy(Model(slug != 0), Proxy());
    SetDrag(0.0f, 0.0f);
    SetFriction(1.0f);
    SetElasticity(1.0f);
    SetMass(0.333f);
    Place(where, facing);
    SetVelocity(velocity, NULLVECTOR);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    States()->NewMotive(FLIGHT);
    States()->NewIntent(LEGS[0]);
    SetItemClass(ROBO_SPIT_CLASS_ID, HandlerFlagsOf<RoboSpit>());
    // The flight outlives its 4 s (it waits for its running leg), so a letter due near its end
    // still ends it; at speed 0 none is sent (the delay would be infinite).
    const float speed = velocity.Length();
    // The delay is distance over speed: a range of 60 at speed 30 puts the letter 2 s ahead. A
    // bounce doesn't change the delay, so the range counts the path flown, not the distance from
    // the start.
    if (speed > 0.0f) SendMail(this, SPIT_OUT_OF_RANGE, StateArgs(), range / speed);
    EndConstruction();
}

MAIL_HANDLER(RoboSpit) {
    if (letter.code == SPIT_OUT_OF_RANGE) states.DeleteMe();
}

// Runs when the motive has no leg, first after the clearance leg and then after each second leg.
// The first leg is never started again, so villain bumps stay on.
MOTIVE_SPAWN_HANDLER(RoboSpit) {
    (void)motive;
    States()->NewIntent(LEGS[1]);
}

INTENT_BEGIN_HANDLER(RoboSpit) {
    (void)parent;
    switch (intent.type) {
    case 0:
        BumpWith(ALL_VILLIANS_CLASS_ID, 0);
        break;
    case 1:
        BumpWith(ALL_VILLIANS_CLASS_ID, 1);
        break;
    default:
        FatalError("Spit has an invalid intent");
    }
}
