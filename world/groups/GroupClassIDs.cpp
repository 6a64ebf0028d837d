/*
 * Gives every group its identity, in an order that fixes its index and so its bit in a member's
 * ClassBits. The work sits in a static initialiser, so repeated calls leave the indices alone.
 */
#include "world/groups/GroupClassIDs.h"

#include "world/groups/CharacterGroups.h"
#include "world/things/KindClassIDs.h"

void RegisterGroups() {
    static const bool registered = [] {
        // The base kinds come first, as the groups are built on them.
        RegisterBaseKinds();
        ALL_PROPS_CLASS_ID.Register("AllProps", META);
        ALL_POWER_UPS_CLASS_ID.Register("AllPowerUps", META);
        ALL_PHYSICAL_EFFECTS_CLASS_ID.Register("AllPhysicalEffects", META);
        ALL_NORMAL_PROJECTILES_CLASS_ID.Register("AllNormalProjectiles", META);
        ALL_TOLVEK_PROJECTILES_CLASS_ID.Register("AllTolvekProjectiles", META);
        ALL_FOOD_CLASS_ID.Register("AllFood", META);
        ALL_FIXED_PROPS_CLASS_ID.Register("AllFixedProps", META);
        ALL_FURNITURE_CLASS_ID.Register("AllFurniture", META);
        ALL_ROOMS_CLASS_ID.Register("AllRooms", META);
        ALL_EXPLOSIONS_CLASS_ID.Register("AllExplosions", META);
        ALL_VISUAL_EFFECTS_CLASS_ID.Register("AllVisualEffects", META);
        ALL_PLAYERS_CLASS_ID.Register("AllPlayers", META);
        // Called only to build the coin at this point; it registers no class and takes no index.
        PlayerCoin();
        ALL_VILLIANS_CLASS_ID.Register("AllVillians", META);
        ALL_EVIL_BUGS_CLASS_ID.Register("AllEvilBugs", META);
        ALL_ROBO_BUGS_CLASS_ID.Register("AllRoboBugs", META);
        ALL_HUMANS_CLASS_ID.Register("AllHumans", META);
        ALL_GOOD_BUGS_CLASS_ID.Register("AllGoodBugs", META);
        ALL_HEROES_CLASS_ID.Register("AllHeroes", META);
        // The nineteenth group, index 18. A new group belongs after this one, since inserting it
        // earlier would shift every later index.
        ALL_FIXED_BUGS_CLASS_ID.Register("AllFixedBugs", META);
        return true;
    }();
    (void)registered;
}
