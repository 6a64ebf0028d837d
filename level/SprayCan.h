#pragma once
// Mom's spray can: a prop she puts in the kitchen and takes away again. It only shows: it
// collides with nothing and has no behaviour.
#include "framework/states/MotiveState.h"
#include "world/groups/ObjectGroups.h"

class SimpleModel;

// The ITEM class "SprayCan".
inline constinit ClassID SPRAY_CAN_CLASS_ID;

class SprayCan : public ClassMember<SprayCan, AllFixedProps> {
public:
    static const ClassID& ClassId() { return SPRAY_CAN_CLASS_ID; }

    SprayCan(const Position& position, const Orientation& orientation);

    static SimpleModel& Model();
};
