#pragma once
// The stand-ins the projectiles meet in the effects' scenarios and tests: a villain and a hero told
// of their contacts, Davur (he carries his identity, so the ping aims at him and mails him) told of
// his contacts and letters, each a ball of the radius given that keeps its speed (no drag, no
// fall); and a dome of furniture, a ball fixed where it is put: its top is level, and a point of
// its side at an angle a from the top slopes by a. The caller declares what each meets.
#include "testkit/standins/StandIn.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/ObjectGroups.h"

#include <string>

inline constinit ClassID STAND_IN_VILLAIN_CLASS_ID; // ITEM "StandInVillain"
inline constinit ClassID STAND_IN_HERO_CLASS_ID;    // ITEM "StandInHero"
inline constinit ClassID STAND_IN_DOME_CLASS_ID;    // ITEM "StandInDome"

using StandInVillain = StandIn<AllVillians, HEARS_BUMPS>;
using StandInHero = StandIn<AllHeroes, HEARS_BUMPS>;
using StandInDavur = StandIn<DavurMember, HEARS_ALL>;
using StandInDome = StandIn<AllFurniture, HEARS_NOTHING>;

StandInVillain* NewStandInVillain(std::string name, const Position& where, float radius);
StandInHero* NewStandInHero(std::string name, const Position& where, float radius);
StandInDavur* NewStandInDavur(std::string name, const Position& where, float radius);
StandInDome* NewStandInDome(const Position& centre, float radius);

// The point of the dome's surface `angle` radians from the top, towards east.
Position SurfaceAt(StandInDome& dome, float angle);

// Once per process, after the groups; Davur's identity too.
void RegisterStandInClasses();
