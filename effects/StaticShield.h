#pragma once
// The flash of the bug shield where something touches it: a disc that turns slowly about its
// forward direction where it was made and is gone after 0.2 s.
#include "world/groups/ObjectGroups.h"
#include "framework/states/IntentState.h"

class SimpleModel;

// The ITEM class "StaticShield".
inline constinit ClassID STATIC_SHIELD_CLASS_ID;

class StaticShield : public ClassMember<StaticShield, AllExplosions> {
public:
    static const ClassID& ClassId() { return STATIC_SHIELD_CLASS_ID; }

    StaticShield(const Position& position, const Orientation& orientation);

    static SimpleModel& Model();
    static const IntentState& Lifetime();
};
