#pragma once
// A large piece of a burst: it flies off spinning, falls and bounces off rooms, furniture and
// players (pushing a player it meets) before it vanishes after 3.1, 3.3 or 3.5 s. It is told of
// none of its contacts and has no handler.
#include "world/groups/ObjectGroups.h"
#include "framework/states/IntentState.h"

#include <cstdint>

class SimpleModel;
class SphereProxy;

// The ITEM class "BigShrapnel".
inline constinit ClassID BIG_SHRAPNEL_CLASS_ID;

class BigShrapnel : public ClassMember<BigShrapnel, AllPhysicalEffects> {
public:
    static const ClassID& ClassId() { return BIG_SHRAPNEL_CLASS_ID; }

    BigShrapnel(const Position& position, const Orientation& orientation, const Vector& velocity,
                const Vector& spin, std::int32_t visualIndex);

    static SimpleModel& Model();
    static SphereProxy& Proxy();
    static const IntentState& Lifetime(int index);
};
