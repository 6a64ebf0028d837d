#pragma once
// The stand-ins the bucky bugs' scenarios and tests meet in place of the level's and the house's
// classes, each with the game's own identity: the Director (DirectorStandIn, which keeps its
// letters), a mouse trap, and Vudade, who keeps his letters and is freed by raising his signal 0.
// The trap and Vudade are balls of radius STAND_IN_RADIUS fixed where they are put, drawn as
// nothing.
#include "testkit/standins/StandIn.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"

// The robot bugs the Director counted as beaten (letter 8).
inline int Defeats(const DirectorStandIn& director) {
    return director.Count(8);
}

using MouseTrapStandIn = StandIn<MouseTrapMember, HEARS_NOTHING>;
MouseTrapStandIn* NewMouseTrapStandIn(const Position& where);

// Free once his signal 0 is raised: he has crawled out.
using VudadeStandIn = StandIn<VudadeMember>;
VudadeStandIn* NewVudadeStandIn(const Position& where);
