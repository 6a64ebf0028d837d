#include "testkit/standins/EffectStandIns.h"

#include "world/groups/GroupClassIDs.h"
#include "world/things/PhysicalThing.h"

#include <cmath>

void RegisterStandInClasses() {
    // The initialiser of a static local runs once, so repeated calls register nothing twice.
    static const bool registered = [] {
        RegisterGroups();
        RegisterDavurClass();
        STAND_IN_VILLAIN_CLASS_ID.Register("StandInVillain", ITEM);
        STAND_IN_HERO_CLASS_ID.Register("StandInHero", ITEM);
        STAND_IN_DOME_CLASS_ID.Register("StandInDome", ITEM);
        return true;
    }();
    (void)registered;
}

StandInVillain* NewStandInVillain(std::string name, const Position& where, float radius) {
    return new StandInVillain(STAND_IN_VILLAIN_CLASS_ID, where,
                              {.name = std::move(name), .radius = radius});
}

StandInHero* NewStandInHero(std::string name, const Position& where, float radius) {
    return new StandInHero(STAND_IN_HERO_CLASS_ID, where,
                           {.name = std::move(name), .radius = radius});
}

StandInDavur* NewStandInDavur(std::string name, const Position& where, float radius) {
    return new StandInDavur(DAVUR_CLASS_ID, where, {.name = std::move(name), .radius = radius});
}

StandInDome* NewStandInDome(const Position& centre, float radius) {
    return new StandInDome(STAND_IN_DOME_CLASS_ID, centre, {.radius = radius});
}

// Angle 0 gives the top, one radius above the centre in y. With radius 2, a quarter turn gives x +
// 2 at the centre's height.
Position SurfaceAt(StandInDome& dome, float angle) {
    const float radius = dome.BaseProxy().Radius();
    return dome.GetPosition() + Vector(radius * std::sin(angle), radius * std::cos(angle), 0.0f);
}
