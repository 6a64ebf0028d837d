#pragma once
// The last cry of a creature just deleted: an invisible agent left at the place of death that
// plays the cry there and lives until it has ended, checking every 0.5 s; with no cry it is gone
// after 0.5 s. Vezivo leaves one with cry 1, the transport grub with cry 2.
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/things/Agent.h"

#include <cstdint>

class SpacialSound;

// The ITEM class "DyingScream".
inline constinit ClassID DYING_SCREAM_CLASS_ID;

class DyingScream : public ClassMember<DyingScream, Agent> {
public:
    static const ClassID& ClassId() { return DYING_SCREAM_CLASS_ID; }

    // Cry 0 (none), 1 or 2; any other is fatal.
    DyingScream(const Position& position, std::int32_t soundIndex);

    // Each tick in which its motive has no intent: the test whether the cry has ended.
    void MotiveSpawnHandler(Motive& motive) override;

    // Null for 0.
    static SpacialSound* Cry(std::int32_t soundIndex);
    static const MotiveState& ScreamMotive();
    static const IntentState& Wait();
};
