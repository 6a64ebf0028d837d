/*
 * Carries a value across the room as a moving, unseen body. The constructor aims once and starts
 * the flight motive; the bump handler delivers the value and ends that motive. The value waits in
 * a member between the two.
 */
#include "effects/Ping.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/Letters.h"
#include "world/groups/ObjectGroups.h"

namespace {

struct PingAssets {
    SphereProxy proxy{14, 1.0f};
};

PingAssets& Assets() {
    static PingAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState FLIGHT(0, 20.0f);

} // namespace

SphereProxy& Ping::Proxy() {
    return Assets().proxy;
}

const MotiveState& Ping::FlightMotive() {
    return FLIGHT;
}

Ping::Ping(const Position& where, const Orientation& facing, float speed, std::int32_t value)
    : davurValue(value) {
    UseBaseProxy(Proxy());
    Place(where, facing);
    // It flies at the speed it was sent with.
    SetDrag(0.0f, 0.0f);
    // Only contacts with these four classes are declared, so a new kind of obstacle must be added
    // here to stop a ping.
    for (const ClassID& c : {ALL_FURNITURE_CLASS_ID, ALL_ROOMS_CLASS_ID, DAVUR_CLASS_ID,
                             ALL_PROPS_CLASS_ID})
        DeclareCollisionClass(c, COLLIDE_WITHOUT_EXCHANGE, true);
    if (DavurMember* davur = NewestDavur()) {
        SetVelocity(DirectionTo(davur) * speed, NULLVECTOR);
        States()->NewMotive(FLIGHT);
    }
    SetItemClass(PING_CLASS_ID, HandlerFlagsOf<Ping>());
    EndConstruction();
}

BUMP_HANDLER(Ping) {
    if (bump.otherClass == DAVUR_CLASS_ID) {
        // Davur is looked up afresh at the contact, since no pointer to him is kept from the
        // launch and he may be gone by now.
        if (DavurMember* davur = NewestDavur()) {
            StateArgs args;
            args.value = davurValue;
            davur->SendMail(this, DAVUR_PINGED, args, 0.0f);
        }
    }
    // A bump can arrive when no motive is set, so there may be nothing left to end.
    if (states.GetMotive().IsSet()) states.EndMotive();
}
