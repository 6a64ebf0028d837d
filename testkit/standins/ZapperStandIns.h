#pragma once
// The stand-ins the zapper-guard scenario and the zapper's tests meet in place of the level's
// and the house's classes, each with the game's own identity: the nid's door and the
// matchbox a zapper guards (their guard fields are the game's), Voziriza, whom the attic's
// zappers zap, and Roriro, whom a dying zapper tells. Each is a ball of radius STAND_IN_RADIUS
// drawn as nothing, standing where it is put; Voziriza and Roriro keep the letters they get.
#include "testkit/standins/StandIn.h"
#include "testkit/standins/WeaponStandIns.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"

using ZapperGuardDoor = StandIn<NidDoorMember, HEARS_NOTHING>;
using ZapperGuardMatchbox = StandIn<MatchboxMember, HEARS_NOTHING>;
using ZapperGuardVoziriza = StandIn<VozirizaMember>;
using ZapperGuardRoriro = StandIn<RoriroMember>;

ZapperGuardDoor* NewZapperGuardDoor(const Position& where);
ZapperGuardMatchbox* NewZapperGuardMatchbox(const Position& where);
ZapperGuardVoziriza* NewZapperGuardVoziriza(const Position& where);
ZapperGuardRoriro* NewZapperGuardRoriro(const Position& where);
