#pragma once
// What the nid's door's scenarios and tests share: the grubs' world with the real zones and the
// door's block, the Director's stand-in (DirectorStandIn, its signal 0 the goal reached), a mouse
// trap that keeps its letters, and the door's visuals at a glance.
#include "testkit/standins/StandIn.h"
#include "world/groups/LevelClasses.h"

#include <string>

class NidDoor;

// The grubs' world's classes (RegisterGrubWorldClasses), then the zones (the real dad zone made by
// the first grub) and the "niddoor" and "flameZone" blocks, once per process.
void RegisterNidDoorWorldClasses();

// A mouse trap that keeps its letters; holding cheese is its signal 0.
using TrapLog = StandIn<MouseTrapMember>;
TrapLog* NewTrapLog(const Position& where, bool holdsCheese);

// The door's 31 visuals, "1" shown and "." hidden, in groups: marker and frame, the looks, the
// leaf (4 to 8), ear wax, matches, cheese: "m1 ol 45678 wwwwwwwwww mmmmm ccccccc".
std::string DoorVisuals(NidDoor& door);
