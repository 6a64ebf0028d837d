#pragma once
// A match: what the matchbox throws and the hero drops. Thrown or dropped (mode 1) it tumbles
// for 0.15 s out of the hero's reach, then falls at 9.8 units/s², bouncing off furniture and
// rooms; three contacts in a row with something underneath it (within 10° of level) replace it
// by a resting match (mode 0), which neither falls nor moves. Any other contact starts the count
// again and sets it free, though a match once at rest keeps its locks. A robot's spit sets it
// off as a small explosion. The hero picks either kind up by touching it, and the pick-up is his.
//
// The "match" block sizes the resting match's sphere; it is read before that sphere is built,
// and a resting match made before that is fatal. Signal 0 raised means lit; visual 0 shows the
// plain match, visual 1 the lit one.
#include "framework/states/MotiveState.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <cstdint>

class SimpleModel;
class SphereProxy;

// The "match" parameter block.
struct MatchParameters {
    std::uint16_t restingRadius; // of the resting match's sphere, whole units
};
static_assert(sizeof(MatchParameters) == 2);

extern MatchParameters matchParameters;

// The start-up step: the block from the control directory, then (once) the resting sphere.
void LoadMatchParameters();

class Match : public ClassMember<Match, AllProps> {
public:
    static const ClassID& ClassId() { return MATCH_CLASS_ID; }

    // The modes a match is made in, and its motives.
    static constexpr std::int32_t RESTING = 0;
    static constexpr std::int32_t FREE = 1;
    static constexpr std::int32_t THROWN = 2;
    // Contacts underneath in a row that bring a free match to rest.
    static constexpr std::int32_t CONTACTS_TO_REST = 3;
    static constexpr float FALL_ACCELERATION = 9.8f;

    // mode: RESTING or FREE (which starts THROWN); another is fatal.
    Match(const Position& position, const Orientation& orientation, const Vector& velocity,
          const Vector& spin, bool lit, std::int32_t mode);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveBeginHandler(Motive& motive) override;

    bool IsLit() const;

    static SimpleModel& Model();
    static SphereProxy& FreeProxy();
    // Fatal before the block is loaded.
    static SphereProxy& RestingProxy();
    static const MotiveState& MotiveDefinition(std::int32_t index);

    std::int32_t floorContacts = 0;
};

// The level's call that makes a match for the characters (TheLevelCalls().newMatch).
Thing* NewMatch(const Position& where, const Orientation& facing, const Vector& velocity,
                const Vector& spin, std::int32_t lit, std::int32_t mode);
