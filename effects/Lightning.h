#pragma once
// One straight piece of a zap bolt, laid in chains by a zap and by Roriro: a rod that spins about
// its own long axis where it was laid and is gone after 0.1 s.
#include "world/groups/ObjectGroups.h"
#include "framework/states/IntentState.h"

class SimpleModel;

// The ITEM class "Lightning".
inline constinit ClassID LIGHTNING_CLASS_ID;

class Lightning : public ClassMember<Lightning, AllExplosions> {
public:
    static const ClassID& ClassId() { return LIGHTNING_CLASS_ID; }

    Lightning(const Position& position, const Orientation& orientation);

    static SimpleModel& Model();
    static const IntentState& Lifetime();
};
