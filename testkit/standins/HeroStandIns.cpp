/*
 * Registers what the hero's weapon scenes need, guarded by a static whose initialiser runs on the
 * first call only.
 */
#include "testkit/standins/HeroStandIns.h"

#include "characters/Tolvek.h"
#include "effects/PassingEffects.h"
#include "effects/ProjectilesAndPickUps.h"
#include "testkit/standins/GameClasses.h"
#include "world/groups/GroupClassIDs.h"

void RegisterHeroStandInClasses() {
    static const bool registered = [] {
        RegisterGroups();
        RegisterPlayClasses();
        RegisterPassingEffectClasses();
        RegisterProjectileAndPickUpClasses();
        // These come last so that they take indices after the game's classes and shift none of
        // those.
        TARGET_VILLAIN_CLASS_ID.Register("TargetVillain", ITEM);
        TARGET_PROP_CLASS_ID.Register("TargetProp", ITEM);
        TARGET_BUG_CLASS_ID.Register("TargetBug", ITEM);
        return true;
    }();
    (void)registered;
}
