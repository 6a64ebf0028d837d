/*
 * Gathers the area weapons' class registration and parameter loading into one start-up call each;
 * neither call makes the other.
 */
#include "effects/AreaWeapons.h"

#include "effects/BugShield.h"
#include "effects/Glob.h"
#include "effects/Mortar.h"
#include "effects/PesticideCloud.h"
#include "effects/ZapperSpiral.h"
#include "world/groups/GroupClassIDs.h"

void RegisterAreaWeaponClasses() {
    // The initialiser of a function-local static runs on the first call only, so a repeated call
    // registers nothing twice.
    static const bool registered = [] {
        RegisterGroups();
        PESTICIDE_CLOUD_CLASS_ID.Register("PesticideCloud", ITEM);
        MOM_SPRAY_CLASS_ID.Register("MomSpray", ITEM);
        BUG_SHIELD_CLASS_ID.Register("BugShield", ITEM);
        MORTAR_CLASS_ID.Register("Mortar", ITEM);
        GLOB_CLASS_ID.Register("Glob", ITEM);
        ZAPPER_SPIRAL_CLASS_ID.Register("ZapperSpiral", ITEM);
        return true;
    }();
    (void)registered;
}

void LoadAreaWeaponParameters() {
    LoadBugShieldParameters();
    LoadMortarParameters();
    LoadSpiralParameters();
}
