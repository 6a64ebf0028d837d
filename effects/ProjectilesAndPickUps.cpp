/*
 * Registers the classes of thrown and collectable things once, and loads the blocks that shape
 * some of them. Registration is guarded by a function-local static; loading is not, so a second
 * call reads the blocks again.
 */
#include "effects/ProjectilesAndPickUps.h"

#include "effects/Buzz.h"
#include "effects/Cheese.h"
#include "effects/Food.h"
#include "effects/LaserBeam.h"
#include "effects/Ping.h"
#include "effects/RoboSpit.h"
#include "effects/SaltPile.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/tick/TickHooks.h"

void RegisterProjectileAndPickUpClasses() {
    static const bool registered = [] {
        RegisterGroups();
        // Comes before the classes below because a Ping names Davur's class when it declares its
        // collisions.
        RegisterDavurClass();
        TOLVEK_SPIT_CLASS_ID.Register("TolvekSpit", ITEM);
        SALT_SPIT_CLASS_ID.Register("SaltSpit", ITEM);
        ROBO_SPIT_CLASS_ID.Register("RoboSpit", ITEM);
        LASER_BEAM_CLASS_ID.Register("LaserBeam", ITEM);
        PING_CLASS_ID.Register("Ping", ITEM);
        ZING_CLASS_ID.Register("Zing", ITEM);
        BUZZ_CLASS_ID.Register("Buzz", ITEM);
        SALT_PILE_CLASS_ID.Register("SaltPile", ITEM);
        FOOD1_CLASS_ID.Register("Food1", ICON);
        FOOD2_CLASS_ID.Register("Food2", ICON);
        FOOD3_CLASS_ID.Register("Food3", ICON);
        CHEESE_CLASS_ID.Register("Cheese", ITEM);
        return true;
    }();
    (void)registered;
}

void LoadProjectileAndPickUpParameters() {
    // Must come before any Zing or Buzz is made: their constructor is fatal while the block is
    // unread.
    Zing::LoadParameters();
    Buzz::LoadParameters();
    LoadLaserBeamParameters();
    LoadFoodParameters();
    LoadCheeseParameters();
}
