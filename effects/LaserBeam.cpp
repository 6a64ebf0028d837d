/*
 * Fires a beam whose flight is one motive without a time limit, ended by a bump. The constructor
 * sets the course once and nothing here steers it later; BumpHandler leaves a Fire and ends the
 * motive. LoadLaserBeamParameters must run before the first beam, because the shared sphere is
 * sized from the block it reads.
 */
#include "effects/LaserBeam.h"

#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Fire.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/models/SimpleModel.h"
#include "world/groups/CharacterGroups.h"

#include <memory>

LaserBeamParameters laserBeamParameters{};

namespace {

struct LaserBeamAssets {
    SimpleModel model{14, "Weapons", "laser"};
};

LaserBeamAssets& Assets() {
    static LaserBeamAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

std::unique_ptr<SphereProxy> sphere;

// A duration of 0 sets no time limit, so the flight lasts until BumpHandler ends it.
const MotiveState FLIGHT(0, 0.0f);

} // namespace

void LoadLaserBeamParameters() {
    LoadControlFile("laserbeam", &laserBeamParameters, sizeof laserBeamParameters);
    // Made at the first load and then kept, so a later load does not replace the sphere that
    // existing beams refer to.
    if (!sphere) sphere = std::make_unique<SphereProxy>(14, laserBeamParameters.beamRadius);
}

SimpleModel& LaserBeam::Model() {
    return Assets().model;
}

SphereProxy& LaserBeam::Proxy() {
    if (!sphere) FatalError("LaserBeam made before its parameter block was loaded");
    return *sphere;
}

const MotiveState& LaserBeam::FlightMotive() {
    return FLIGHT;
}

LaserBeam::LaserBeam(const Position& where, const Orientation& facing, float speed) {
    UseBaseModelAndProxy(Model(), Proxy());
    Place(where, facing);
    SetCartesianDrag(0.0f);
    // With rotation locked the beam keeps pointing along the forward direction that also sets its
    // velocity below.
    SetMotionLocks(MOTION_LOCK_ROTATION);
    SetVelocity(facing.forward * speed, NULLVECTOR);
    DeclareCollisionClass(ALL_HEROES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    BumpWith(ALL_NORMAL_PROJECTILES_CLASS_ID, 0);
    States()->NewMotive(FLIGHT);
    SetItemClass(LASER_BEAM_CLASS_ID, HandlerFlagsOf<LaserBeam>());
    EndConstruction();
}

BUMP_HANDLER(LaserBeam) {
    if (bump.kind == 0) {
        // The impulse sets the drift speed: a normal of (0, 0, 1) with an impulse of 3 makes the
        // fire drift at (0, 0, -3).
        new Fire(bump.contactPoint, LASER_HIT_FIRE, bump.normal.Opposite() * bump.impulse);
    } else {
        // A contact without details carries the origin as its point.
        new Fire(GetPosition(), LASER_WALL_FIRE, NULLVECTOR);
    }
    // More than one bump can arrive before the beam is gone. Each leaves its fire, but the motive
    // can be ended just once, hence the test.
    if (states.GetMotive().IsSet()) states.EndMotive();
}
