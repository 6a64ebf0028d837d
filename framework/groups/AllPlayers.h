#pragma once
// The group of every acting character: each member is a villain or a good bug. A character
// remembers the furniture piece that last blocked its line of sight.
#include "framework/groups/Group.h"
#include "framework/groups/GroupClassIDs.h"
#include "framework/objects/Smart.h"
#include "framework/things/Actor.h"

class AllPlayers : public Group<AllPlayers, Actor> {
public:
    static const ClassID& ClassId() { return ALL_PLAYERS_CLASS_ID; }

    Smart<Thing> blockingFurniture;
};
