#pragma once
// The hero's end: an invisible agent left where he died that plays his death cry, heard alike
// wherever the camera is, and for the time it is given throws bursts of four sparkles in all
// directions, one at once and one every 0.2 s. It is gone at the first check after that time.
// Slow sparkles are the most frequent: about three in ten do not move at all.
#include "framework/random/IntegerEngine.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/things/Agent.h"

class MonoSound;

// The ITEM class "Poof".
inline constinit ClassID POOF_CLASS_ID;

inline constexpr int POOF_BURST = 4;

class Poof : public ClassMember<Poof, Agent> {
public:
    static const ClassID& ClassId() { return POOF_CLASS_ID; }

    // Seconds of sparkles.
    Poof(const Position& position, float duration);

    // Each tick in which its motive has no intent: a burst, or the end.
    void MotiveSpawnHandler(Motive& motive) override;

    // "QVS_DIE01".
    static MonoSound& Cry();
    static const MotiveState& PoofMotive();
    static const IntentState& BurstPause();

private:
    float duration;
    // The speed of each sparkle, 0 to 10, low ones the most frequent.
    IntegerEngine sparkleSpeed{0, 10, -0.3f, 0};
};
