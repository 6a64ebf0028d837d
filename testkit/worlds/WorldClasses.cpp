/*
 * Registers the classes of the test worlds in layers, each function calling the world beneath it
 * before adding its own. Statics keep repeat calls from registering again, and the calling order
 * fixes the order of registration: a spitter world goes through the effects', the weapons' and the
 * bucky bugs' classes first.
 */
#include "testkit/worlds/WorldClasses.h"

#include "characters/HouseCharacters.h"
#include "characters/Tolvek.h"
#include "level/LevelClasses.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/RoboBugClasses.h"
#include "robobugs/StatSpitter.h"
#include "robobugs/TransportGrub.h"
#include "testkit/standins/GameClasses.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "world/groups/GroupClassIDs.h"

void RegisterWeaponWorldClasses() {
    static const bool registered = [] {
        RegisterEffectWorldClasses();
        RegisterPlayClasses();
        GOOD_BUG_STAND_IN_CLASS_ID.Register("GoodBugStandIn", ITEM);
        ROBO_BUG_STAND_IN_CLASS_ID.Register("RoboBugStandIn", ITEM);
        FIXED_BUG_STAND_IN_CLASS_ID.Register("FixedBugStandIn", ITEM);
        return true;
    }();
    (void)registered;
}

void RegisterBuckyWorldClasses() {
    static const bool registered = [] {
        RegisterWeaponWorldClasses();
        RegisterLevelClasses();
        RegisterBuckyBugClasses();
        return true;
    }();
    (void)registered;
}

// Stands directly on the weapons' world, without the RegisterLevelClasses call of the bucky bugs'
// world.
void RegisterGrubWorldClasses() {
    RegisterWeaponWorldClasses();
    RegisterBuckyBugClasses();
    LoadTransportGrubParameters();
    TheLevelCalls().newTransportGrubDadZone = [](const Position& where) -> Thing* {
        return new DadZoneStandIn(where);
    };
}

void RegisterSpitterWorldClasses() {
    static const bool registered = [] {
        RegisterBuckyWorldClasses();
        RegisterAttackSpitterClasses();
        RegisterStatSpitterClasses();
        return true;
    }();
    (void)registered;
}

// Adds no classes, so the static in RegisterBuckyWorldClasses is guard enough.
void RegisterZapperWorldClasses() {
    RegisterBuckyWorldClasses();
}
