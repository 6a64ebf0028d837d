#pragma once
// The groups of objects other than food: props, power-ups, projectiles, fixed props, furniture,
// rooms and the effects. Each holds its members' bit and list only. AllVisualEffects has no
// class: only its identity and its empty lists exist.
#include "world/groups/Group.h"
#include "world/groups/GroupClassIDs.h"
#include "world/things/Actor.h"
#include "world/things/Fixture.h"
#include "world/things/Phantom.h"

class AllProps : public Group<AllProps, Actor> {
public:
    static const ClassID& ClassId() { return ALL_PROPS_CLASS_ID; }
};

class AllPowerUps : public Group<AllPowerUps, Actor> {
public:
    static const ClassID& ClassId() { return ALL_POWER_UPS_CLASS_ID; }
};

class AllPhysicalEffects : public Group<AllPhysicalEffects, Actor> {
public:
    static const ClassID& ClassId() { return ALL_PHYSICAL_EFFECTS_CLASS_ID; }
};

class AllNormalProjectiles : public Group<AllNormalProjectiles, Actor> {
public:
    static const ClassID& ClassId() { return ALL_NORMAL_PROJECTILES_CLASS_ID; }
};

class AllTolvekProjectiles : public Group<AllTolvekProjectiles, Actor> {
public:
    static const ClassID& ClassId() { return ALL_TOLVEK_PROJECTILES_CLASS_ID; }
};

class AllFixedProps : public Group<AllFixedProps, Fixture> {
public:
    static const ClassID& ClassId() { return ALL_FIXED_PROPS_CLASS_ID; }
};

class AllFurniture : public Group<AllFurniture, Fixture> {
public:
    static const ClassID& ClassId() { return ALL_FURNITURE_CLASS_ID; }
};

// The render pass draws the newest member as the room.
class AllRooms : public Group<AllRooms, Fixture> {
public:
    static const ClassID& ClassId() { return ALL_ROOMS_CLASS_ID; }
};

class AllExplosions : public Group<AllExplosions, Phantom> {
public:
    static const ClassID& ClassId() { return ALL_EXPLOSIONS_CLASS_ID; }
};
