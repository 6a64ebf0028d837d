/*
 * Adds the house characters' classes and parameter blocks to the bucky bugs' world; registering
 * happens once per process, loading at each call.
 */
#include "testkit/worlds/HouseWorld.h"

#include "characters/Dad.h"
#include "characters/Davur.h"
#include "characters/Nid.h"
#include "characters/Vudade.h"
#include "effects/LaserBeam.h"
#include "robobugs/BuckyBug.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/groups/CharacterClasses.h"

void RegisterHouseWorldClasses() {
    static const bool registered = [] {
        RegisterBuckyWorldClasses();
        RegisterDavurClass();
        RegisterVudadeClass();
        RegisterNidClass();
        return true;
    }();
    (void)registered;
}

// Has no once-only guard, so calling it again reads the blocks afresh.
void LoadHouseWorldParameters() {
    LoadBuckyBugParameters();
    LoadVudadeParameters();
    LoadDavurParameters();
    LoadDadParameters();
    LoadNidParameters();
    LoadLaserBeamParameters();
}
