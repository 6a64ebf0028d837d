#pragma once
// One shot of Davur's toy laser: a beam that flies straight on at its speed (no drag, no turning)
// until it touches the hero, a room or furniture, where it leaves a fire and ends; one that
// touches nothing flies on for ever. Every notice of its last dispatch leaves a fire: a bounce
// off the hero (a contact with details) one of 10 s at the contact point, drifting back the way
// the beam was pushed (its normal reversed, times the impulse); any other contact one of 5 s, standing still where the beam is. Rooms and
// furniture meet it without a bounce, and such a contact carries no point: the beam's own place
// stands in for it, so that a wall's fire burns at the wall.
//
// The "laserbeam" block sizes the sphere; it is read before the sphere is built, at the first
// load, and a beam made before that is fatal.
#include "world/groups/ObjectGroups.h"
#include "framework/states/MotiveState.h"

#include <cstdint>

class SimpleModel;
class SphereProxy;

// The ITEM class "LaserBeam".
inline constinit ClassID LASER_BEAM_CLASS_ID;

// The "laserbeam" parameter block.
struct LaserBeamParameters {
    std::int32_t unused;
    float beamRadius; // of the sphere
};
static_assert(sizeof(LaserBeamParameters) == 8);

extern LaserBeamParameters laserBeamParameters;

// The start-up step: the block from the control directory, then (once) the sphere.
void LoadLaserBeamParameters();

// The fires a beam leaves: at a bounce off the hero, and at any other contact.
inline constexpr float LASER_HIT_FIRE = 10.0f;
inline constexpr float LASER_WALL_FIRE = 5.0f;

class LaserBeam : public ClassMember<LaserBeam, AllNormalProjectiles> {
public:
    static const ClassID& ClassId() { return LASER_BEAM_CLASS_ID; }

    LaserBeam(const Position& position, const Orientation& orientation, float speed);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;

    static SimpleModel& Model();
    // Fatal before the block is loaded.
    static SphereProxy& Proxy();
    static const MotiveState& FlightMotive();
};
