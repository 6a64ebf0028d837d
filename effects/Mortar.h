#pragma once
// Dad's bomb. It leaves him with an upward kick, falls back under its own weight while it homes
// on its target, trails a puff of smoke at a random moment of each 1.9 s, and bursts on the
// first good bug or robot bug it meets (the only contacts it is told of; it passes through Dad)
// or when its flight time is over: twenty pieces of shrapnel, a blast of radius 50 with the
// mortar's sound, and a silent flash within 2 units of it.
//
// The target is the hero, or a transport grub near him: one grub drawn at random (the game's
// 0..32767 generator) is taken when it lies within grubRange of the hero. Without a hero there is
// no target and the mortar flies ballistically; so it does once its target has died.
//
// It knows neither rooms nor furniture: only a bug or its flight time ends it, so the block's
// flightTime must be above 0.
#include "framework/random/RandomTrigger.h"
#include "framework/states/MotiveState.h"
#include "world/groups/ObjectGroups.h"

class SimpleModel;
class SphereProxy;

// The ITEM class "Mortar".
inline constinit ClassID MORTAR_CLASS_ID;

// The "mortar" parameter block.
struct MortarParameters {
    float mortarRadius; // of its collision sphere
    float mortarLift;   // upward speed added to the launch velocity
    float flightTime;   // seconds until it bursts by itself (0: never)
    float homingSpeed;  // the speed the push towards the target aims at
    float homingFactor; // the strength of that push
    float grubRange;    // a grub this near the hero is taken instead of him
};
static_assert(sizeof(MortarParameters) == 24);

extern MortarParameters mortarParameters;

// The start-up step: the block from the control directory, which sizes the sphere and times
// the flight. A negative flight time is fatal.
void LoadMortarParameters();

class Mortar : public ClassMember<Mortar, AllNormalProjectiles> {
public:
    static const ClassID& ClassId() { return MORTAR_CLASS_ID; }

    static constexpr int SHRAPNEL = 20;
    static constexpr float BLAST_RADIUS = 50.0f;
    // Units per second squared, downwards.
    static constexpr float FALL = 975.36f * 0.04f;

    Mortar(const Position& position, const Vector& velocity);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    // The burst, once the flight has ended.
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveTickHandler(Motive& motive) override;
    void MotiveForceHandler(Motive& motive) override;

    // Null when it has none or it has died.
    Thing* Target() const;

    static SimpleModel& Model();
    static SphereProxy& Sphere();
    static const MotiveState& Flight();

private:
    RandomTrigger smokeTrigger{1.9f, 1, 0.0f};
};
