#pragma once
// The stand-ins the spitters' scenarios and tests meet beyond the bucky bugs' (the Director, the
// hero, the grubs): a match, the goal prop the stat spitters guard before the hero, with the
// game's identity "Match". It is a ball of radius STAND_IN_RADIUS drawn as nothing, that falls
// when told to, and keeps every letter it gets.
#include "testkit/standins/StandIn.h"
#include "testkit/standins/WeaponStandIns.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

using TurretMatch = StandIn<AllProps>;
// fall: the acceleration it falls with (0 floats).
TurretMatch* NewTurretMatch(const Position& where, float fall = 0.0f);

// The garage's crowd, in a furnished garage: 6 Easy stat spitters on their bases along the walls,
// 10 Easy attack spitters and 10 Easy bucky bugs on a ring about the room's middle, 5 Food1 on
// the floor, a stand-in Director and the hero (a stand-in Tolvek) hovering in the middle, which
// it returns. The blocks are read first. Without the crowd only the Director and the hero.
HeroStandIn* BuildGarageCrowd(bool crowd);
// The middle of the garage where the hero hovers.
inline const Position GARAGE_MIDDLE(0.0f, 120.0f, 0.0f);
