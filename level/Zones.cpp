/*
 * Makes zones without a model: spheres that stand in a level and take contacts. The door zone
 * turns a contact into a letter to its door, and the flame zone keeps a fire burning at its centre
 * for as long as it exists. Two spheres have fixed radii and are shared by all zones of their
 * class, while the flame zone's comes from a parameter block that must be loaded first.
 */
#include "level/Zones.h"

#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Fire.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "level/LevelClasses.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"

#include <memory>

FlameZoneParameters flameZoneParameters{};

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& NidDoorZoneSphere() {
    static SphereProxy sphere(7, NidDoorZone::RADIUS);
    return sphere;
}

SphereProxy& DadZoneSphere() {
    static SphereProxy sphere(13, TransportGrubDadZone::RADIUS);
    return sphere;
}

// The two zones never made still hold their places among the declarations.
SphereProxy& NidZoneSphere() {
    static SphereProxy sphere(11, 15.0f);
    return sphere;
}

// Stays null until the parameter block is loaded, which is how the constructor can tell that it is
// too early.
std::unique_ptr<SphereProxy> flameSphere;

[[maybe_unused]] const bool declared =
    (NidDoorZoneSphere(), DadZoneSphere(), NidZoneSphere(), true);

} // namespace

void RegisterZoneClasses() {
    // The static's initializer runs on the first call only, so calling this again registers
    // nothing twice.
    static const bool registered = [] {
        RegisterLevelClasses();
        NID_DOOR_CLOSE_ZONE_CLASS_ID.Register("NidDoorCloseZone", ITEM);
        NID_ZONE_CLASS_ID.Register("NidZone", ITEM);
        return true;
    }();
    (void)registered;
}

Thing* NewTransportGrubDadZone(const Position& where) {
    return new TransportGrubDadZone(where);
}

void LoadFlameZoneParameters() {
    // Once the sphere exists the block is not read again, so the radius in the block and in the
    // sphere stay the same.
    if (flameSphere) return;
    LoadControlFile("flameZone", &flameZoneParameters, sizeof flameZoneParameters);
    flameSphere = std::make_unique<SphereProxy>(16, static_cast<float>(flameZoneParameters.radius));
}

NidDoorZone::NidDoorZone(const Position& where, const Smart<Thing>& door_) {
    UseBaseProxy(NidDoorZoneSphere());
    Place(where, Orientation(NORTH));
    DeclareCollisionClass(ALL_GOOD_BUGS_CLASS_ID, COLLIDE_BY_POINT_TEST, true);
    door = door_;
    States()->NewMotive(STAND);
    SetItemClass(NID_DOOR_ZONE_CLASS_ID, HandlerFlagsOf<NidDoorZone>());
    EndConstruction();
}

BUMP_HANDLER(NidDoorZone) {
    (void)states;
    // Tested before the other's class, so any contact after the door has gone is fatal, not just a
    // grub's or the hero's.
    if (!door.IsValid()) FatalError("niddoor not valid when using niddoor zone");
    if (bump.otherClass == TRANSPORT_GRUB_CLASS_ID) {
        // The grub goes along in the letter so the door knows which one came; the hero's letter
        // carries nothing.
        door->SendMail(this, NID_DOOR_GRUB_IN_ZONE, StateArgs(bump.other), 0.0f);
    } else if (bump.otherClass == TOLVEK_CLASS_ID) {
        door->SendMail(this, NID_DOOR_HERO_IN_ZONE, StateArgs(), 0.0f);
    }
}

TransportGrubDadZone::TransportGrubDadZone(const Position& where) {
    UseBaseProxy(DadZoneSphere());
    Place(where, Orientation(NORTH));
    DeclareCollisionClass(ALL_GOOD_BUGS_CLASS_ID, COLLIDE_BY_POINT_TEST, true);
    States()->NewMotive(STAND);
    SetItemClass(TRANSPORT_GRUB_DAD_ZONE_CLASS_ID, HandlerFlagsOf<TransportGrubDadZone>());
    EndConstruction();
}

FlameZone::FlameZone(const Position& where) {
    // Comes before the fire is made, so nothing has been created when this fails.
    if (!flameSphere) FatalError("FlameZone made before its parameter block was loaded");
    fire = new Fire(where, 0.0f, NULLVECTOR);
    UseBaseProxy(*flameSphere);
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetItemClass(FLAME_ZONE_CLASS_ID, 0);
    EndConstruction();
}

FlameZone::~FlameZone() {
    // The fire may have ended before the zone, so it is deleted only while the pointer is still
    // valid.
    if (fire.IsValid()) delete fire.Get();
}
