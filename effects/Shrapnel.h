#pragma once
// A small fragment of a burst: it flies off in a random tumble, falls, passes through everything
// and vanishes after 2.2, 2.6 or 2.9 s. Everything is set when it is made; it has no handler.
//
// The maker's velocity gets a random part of the length of its square: a maker's 10 becomes a
// speed between 90 and 110.
#include "world/groups/ObjectGroups.h"
#include "framework/states/IntentState.h"

#include <cstdint>

class SimpleModel;

// The ITEM class "Shrapnel".
inline constinit ClassID SHRAPNEL_CLASS_ID;

class Shrapnel : public ClassMember<Shrapnel, AllExplosions> {
public:
    static const ClassID& ClassId() { return SHRAPNEL_CLASS_ID; }

    // The visual index chooses the visual of the fragment's model (0 to 2).
    Shrapnel(const Position& position, const Vector& velocity, std::int32_t visualIndex);

    // The three fragment models and the three lifetimes, one of each drawn for every piece.
    static SimpleModel& Model(int index);
    static const IntentState& Lifetime(int index);
};
