#pragma once
// What the robot bugs of every family do alike when they are beaten and while they steer: the
// notice of a defeat to the level's Director, the burst that scatters a dying bug, and the weave
// that makes a flying bug hard to aim at.
#include "framework/math/Vector.h"

#include <cstdint>

class Thing;

// The newest Director of the current scene gets the defeat letter from the bug, without payload
// or delay; nothing without a Director.
void NoticeDefeat(Thing& bug);

// The pieces of a burst: eight fragments of the shrapnel visual at the bug flying off in random
// directions at 10, a big piece from each of the two points 5.5 ahead and 2.5 to either side of
// the bug (left first) thrown away from the bug by blastSize / 2 per unit, and the flash with
// the blast radius and sound. The bug's own end (loot, DeleteMe) is the caller's.
struct BurstLook {
    std::int32_t shrapnelVisual;
    float blastSize;
    std::int32_t blastSound;
};
void BurstRoboBug(Thing& bug, const BurstLook& look);

// The weave phase 0..3 of a bug with that serial at the game clock (ms): it moves on once a
// second, and the serial's low byte gives each bug its own phase.
int WeavePhase(std::int32_t clockMs, std::int32_t serial);
// The push of the phase at the clock now: left, down, right, up, times the magnitude.
Vector WeavePush(const Thing& bug, float magnitude);
