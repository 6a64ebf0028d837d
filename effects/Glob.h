#pragma once
// A blob of stinking goo the stinkulator throws. Off with a random tumble, it swells in seven
// steps of 0.2 s (its model, its collision sphere and its mass growing together), is pushed
// steadily north, bounces off what it meets, then shrinks one step every 15 s and is gone after
// about 106.4 s. A contact with the room facing almost due north (the contact direction's z
// above 0.95) ends it at once; a room contact without details reaches it as the room's NORTH
// turned towards it, (0, 0, -1), and never ends it. On the hero it splats (his business what that
// does to him), unless he carries a lit match: then it blows up in proportion to its size.
//
// Its size, 0 to 6, is the value of its motive's arguments, as a float.
#include "framework/random/IntegerEngine.h"
#include "framework/states/MotiveState.h"
#include "world/groups/ObjectGroups.h"

#include <cstdint>

class MonoSound;
class SimpleModel;
class SphereProxy;

// The ITEM class "Glob".
inline constinit ClassID GLOB_CLASS_ID;

class Glob : public ClassMember<Glob, AllPhysicalEffects> {
public:
    static const ClassID& ClassId() { return GLOB_CLASS_ID; }

    static constexpr int SIZES = 7;
    static constexpr float RADII[SIZES] = {1.0f, 6.0f, 11.0f, 18.0f, 24.5f, 30.0f, 37.0f};
    static constexpr float MASSES[SIZES] = {0.05f, 0.1f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f};
    // The motives.
    static constexpr std::int32_t GROW = 0;
    static constexpr std::int32_t SHRINK = 1;
    // The hero's intent while he carries a lit match.
    static constexpr std::int32_t HERO_WITH_LIT_MATCH = 5;
    static constexpr float NORTH_PUSH = 6.66f;
    static constexpr float BLAST_PER_SIZE = 35.0f;

    Glob(const Position& position, const Vector& velocity);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    // The next step of its life, whenever a motive has ended (or at its first dispatch).
    void GlobalSpawnHandler(CharacterStates& states) override;
    // Model, sphere and mass of the motive's size.
    void MotiveBeginHandler(Motive& motive) override;
    void MotiveForceHandler(Motive& motive) override;

    // The size of the running motive, -1 without one.
    int Size() const;
    // Which of the three models it wears, 0 to 2.
    int ModelIndex() const { return modelIndex; }

    static SimpleModel& Model(int index);
    static SphereProxy& Sphere(int size);
    // "QVS_GLOBCOLID01".
    static MonoSound& Splat();

private:
    int modelIndex;
};
