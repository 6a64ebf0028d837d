/*
 * Registers the classes of the bucky bugs' world once per process, and makes its mouse trap and
 * Vudade with default bodies.
 */
#include "testkit/worlds/BuckyStandIns.h"

#include "level/LevelClasses.h"
#include "robobugs/BuckyBug.h"
#include "testkit/worlds/WeaponStandIns.h"

void RegisterBuckyWorldClasses() {
    static const bool registered = [] {
        // Class indices follow this order, so a registration added before these would shift
        // theirs.
        RegisterWeaponWorldClasses();
        RegisterLevelClasses();
        RegisterBuckyBugClasses();
        return true;
    }();
    (void)registered;
}

MouseTrapStandIn* NewMouseTrapStandIn(const Position& where) {
    return new MouseTrapStandIn(MOUSE_TRAP_CLASS_ID, where);
}

VudadeStandIn* NewVudadeStandIn(const Position& where) {
    return new VudadeStandIn(VUDADE_CLASS_ID, where);
}
