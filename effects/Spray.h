#pragma once
// One drop of the spray Mom's can throws: it flies along its forward direction, spinning about
// its line of flight, slowed by its drag and never falling, for the "spray" block's lifetime
// (0: until the scene goes). It has no handler and never collides.
#include "world/groups/ObjectGroups.h"
#include "framework/states/MotiveState.h"

class SimpleModel;

// The ITEM class "Spray".
inline constinit ClassID SPRAY_CLASS_ID;

// The "spray" parameter block.
struct SprayParameters {
    float sprayLifetime; // seconds; 0 keeps the drop for ever
    float spraySpeed;    // along the forward direction, units per second
    float spraySpin;     // about the forward direction, radians per second
};
static_assert(sizeof(SprayParameters) == 12);

extern SprayParameters sprayParameters;

// The start-up step: the block from the control directory. A negative lifetime is fatal.
void LoadSprayParameters();

class Spray : public ClassMember<Spray, AllExplosions> {
public:
    static const ClassID& ClassId() { return SPRAY_CLASS_ID; }

    Spray(const Position& position, const Orientation& orientation);

    static SimpleModel& Model();
    // Motive 0, as long as the block's lifetime.
    static const MotiveState& FlightMotive();
};
