#pragma once
// The stand-ins the area weapons' scenarios, tests and benchmark meet in place of the characters,
// so that a weapon is seen alone: bugs of each group the weapons look at (good, robot, fixed), a
// hero (a Tolvek) whose intent is chosen when it is built, Dad, transport grubs and zappers. Each
// is a ball of radius STAND_IN_RADIUS, drawn as nothing, standing where it is put (no drag) until
// something moves it, and keeps every letter and contact it is told of.
#include "testkit/standins/StandIn.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/CharacterGroups.h"

#include <cstdint>
#include <string>

// The ITEM classes of the stand-ins of no class of the game's own: "GoodBugStandIn",
// "RoboBugStandIn" and "FixedBugStandIn". The hero, the grubs and the zappers carry the game's
// own classes.
inline constinit ClassID GOOD_BUG_STAND_IN_CLASS_ID;
inline constinit ClassID ROBO_BUG_STAND_IN_CLASS_ID;
inline constinit ClassID FIXED_BUG_STAND_IN_CLASS_ID;

using GoodBugStandIn = StandIn<AllGoodBugs, HEARS_ALL>;
using RoboBugStandIn = StandIn<AllRoboBugs, HEARS_ALL>;
// Fixed in place: it has no mass.
using FixedBugStandIn = StandIn<AllFixedBugs, HEARS_ALL>;
// A Tolvek.
using HeroStandIn = StandIn<AllHeroes, HEARS_ALL>;
// Dad in his armchair: he collides with the projectiles (told of them) and the robot bugs, as
// Dad does.
using DadStandIn = StandIn<DadMember, HEARS_ALL>;
using GrubStandIn = StandIn<TransportGrubMember, HEARS_ALL>;
using ZapperStandIn = StandIn<ZapperMember, HEARS_ALL>;

GoodBugStandIn* NewGoodBugStandIn(std::string name, const Position& where, float mass = 1.0f);
RoboBugStandIn* NewRoboBugStandIn(std::string name, const Position& where, float mass = 1.0f);
FixedBugStandIn* NewFixedBugStandIn(std::string name, const Position& where);
// Its intent, as others read it a tick later, is the one given, none for -1 (5 is carrying a lit
// match).
HeroStandIn* NewHeroStandIn(std::string name, const Position& where, std::int32_t intent = 1,
                            float mass = 1.0f);
DadStandIn* NewDadStandIn(std::string name, const Position& where);
GrubStandIn* NewGrubStandIn(std::string name, const Position& where, float mass = 1.0f);
ZapperStandIn* NewZapperStandIn(std::string name, const Position& where, float mass = 1.0f);
