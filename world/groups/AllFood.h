#pragma once
// The group of food. A robot bug that goes for a food claims it by storing a handle to itself in
// claimer; the food counts as unclaimed again once the claimer is gone. When approachOffset
// is not zero the bugs head for the point that far ahead of the food.
#include "framework/objects/Smart.h"
#include "world/groups/Group.h"
#include "world/groups/GroupClassIDs.h"
#include "world/things/Fixture.h"

// The food the robot bugs go for; registered by the food classes.
inline constinit ClassID FOOD1_CLASS_ID;

class AllFood : public Group<AllFood, Fixture> {
public:
    static const ClassID& ClassId() { return ALL_FOOD_CLASS_ID; }

    // The first Food1 of the current scene, in the order they were built, that nobody holds a
    // claim on; null when there is none. It does not claim it.
    static Smart<AllFood> FindUnclaimedFood1();

    Smart<Thing> claimer;
    float approachOffset;

protected:
    explicit AllFood(float approachOffset) : approachOffset(approachOffset) {}
};
