#pragma once
// The zapper's death: an invisible agent that sets off a volley of explosions about a point for
// 3.5 s. The first goes off at once at the point; then about three every 1.1 s, at random places
// within a fifth of the radius of the point, one in two of them (a coin decides) with the radius
// and sound, the others silent flashes without push. The explosions run out on their own.
#include "framework/random/RandomTrigger.h"
#include "framework/states/MotiveState.h"
#include "world/things/Agent.h"

#include <cstdint>

// The ITEM class "MultipleExplosion".
inline constinit ClassID MULTIPLE_EXPLOSION_CLASS_ID;

class MultipleExplosion : public ClassMember<MultipleExplosion, Agent> {
public:
    static const ClassID& ClassId() { return MULTIPLE_EXPLOSION_CLASS_ID; }

    // The radius and sound index as an Explosion takes them.
    MultipleExplosion(const Position& position, float blastRadius, std::int32_t soundIndex);

    // Each tick of its one motive, which carries the radius.
    void MotiveTickHandler(Motive& motive) override;

    // Motive 0, 3.5 s.
    static const MotiveState& VolleyMotive();

private:
    std::int32_t soundIndex;
    RandomTrigger volley{1.1f, 3, 0.0f};
};
