#pragma once
// The invisible marker in the attic about which the zappers wait while Voziriza is out of their
// reach: it gives each zapper its own point on a level circle about itself, the zappers evenly
// spaced on it. Once a second the circle turns by phaseStep and shrinks by radiusStep (never
// below 0), and the spacing is worked out again from the zappers left, so the waiting zappers
// wind inwards along a spiral. Until that first turn the spacing is worked out the same way
// from the zappers there are when a point is asked for.
#include "framework/states/MotiveState.h"
#include "world/things/Agent.h"

#include <cstdint>

// The ITEM class "ZapperSpiral".
inline constinit ClassID ZAPPER_SPIRAL_CLASS_ID;

// The "spiral" parameter block.
struct SpiralParameters {
    float startRadius; // of the circle when it is made
    float phaseStep;   // radians the circle turns each second
    float radiusStep;  // units it shrinks each second
};
static_assert(sizeof(SpiralParameters) == 12);

extern SpiralParameters spiralParameters;

// The start-up step: the block from the control directory.
void LoadSpiralParameters();

class ZapperSpiral : public ClassMember<ZapperSpiral, Agent> {
public:
    static const ClassID& ClassId() { return ZAPPER_SPIRAL_CLASS_ID; }

    explicit ZapperSpiral(const Position& centre);

    // The turn, once a second of game time.
    void MotiveTickHandler(Motive& motive) override;

    // The point of the zapper with that index; an index beyond the zappers still gives a point
    // on the circle.
    void PointAt(std::uint16_t n, Position& point) const;

    float Radius() const { return radius; }
    float Phase() const { return phase; }
    // Radians between neighbouring points.
    float Step() const;

private:
    float radius;
    float phase = 0.0f;
    // Negative until the first turn sets it.
    float step = -1.0f;
    float nextTurn;
};
