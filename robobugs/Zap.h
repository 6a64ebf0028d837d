#pragma once
// The electric bolt between two things for a while: invisible itself, it lays a fresh chain of
// lightning pieces every 0.2 s along the straight line from a point at its source to its target,
// each piece 10 long and facing back towards the source. It hurts nothing: whoever makes it mails
// the target. It ends when its time is up or either end is gone, and the framework then deletes
// it. The zapper makes one for each of its zaps, the hero for each of his.
#include "framework/math/Vector.h"
#include "framework/objects/Smart.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/things/Agent.h"

#include <cstdint>

// The ITEM class "Zap".
inline constinit ClassID ZAP_CLASS_ID;

class Zap : public ClassMember<Zap, Agent> {
public:
    static const ClassID& ClassId() { return ZAP_CLASS_ID; }

    // The length of one piece of the chain.
    static constexpr float PIECE_LENGTH = 10.0f;
    // The centre of the first piece, from the start.
    static constexpr float FIRST_PIECE = 5.263158f;

    // duration: seconds from now; origin: the start's offset from the source's position (the
    // source's forward is added to it).
    Zap(const Smart<Thing>& source, const Smart<Thing>& target, float duration,
        const Vector& origin);

    // Each tick in which its motive has no intent: a chain, or the end.
    void MotiveSpawnHandler(Motive& motive) override;

    // The pieces a chain over this distance has: one for each started 10 units, at least one.
    static std::uint32_t PieceCount(float distance);

    static const MotiveState& ZapMotive();
    static const IntentState& ChainPause();

    Smart<Thing> source;
    Smart<Thing> target;
    float duration;
    Vector origin;
};
