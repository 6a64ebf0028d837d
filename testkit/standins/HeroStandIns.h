#pragma once
// The stand-ins the hero's weapons meet in scenarios and tests in place of the characters:
// a villain, a fixed prop and a fixed bug of classes of their own, and things carrying the
// classes of Voziriza, Mom, a mouse trap and the nid's door. Each is drawn as nothing and keeps
// every letter it gets; the ones the hero can act on stand in a doable ball around them.
#include "testkit/standins/StandIn.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <cstdint>

// The ITEM classes "TargetVillain", "TargetProp" and "TargetBug".
inline constinit ClassID TARGET_VILLAIN_CLASS_ID;
inline constinit ClassID TARGET_PROP_CLASS_ID;
inline constinit ClassID TARGET_BUG_CLASS_ID;

// The hero's classes, those it recognises and the stand-ins' own, once per process (after
// InitializeClassIDs).
void RegisterHeroStandInClasses();

using TargetVillain = StandIn<AllVillians>;
using TargetProp = StandIn<AllFixedProps>;
using TargetBug = StandIn<AllFixedBugs>;
// Voziriza (a good bug) and Mom (a villain) as the hero's kiss tells them: by their classes.
using KissTarget = StandIn<AllPlayers>;
// A mouse trap that offers its cheese by letter.
using TrapStandIn = StandIn<Agent>;
// The nid's door: the newest of its list, in the intent given.
using DoorForHero = StandIn<NidDoorMember>;

// Carrying the class given, a ball of radius 2 (none for an agent) with mass 1; reach above 0
// makes it doable from within that distance. Its intent, as others read it a tick later, is the
// one given (none for -1).
template <class Target>
Target* NewHeroTarget(const ClassID& id, const Position& where, float reach,
                      std::int32_t intent = -1) {
    return new Target(id, where, {.intent = intent, .reach = reach});
}
