/*
 * Hands out points on a circle that turns and shrinks in one-second steps. The motive tick changes
 * phase, radius and step, and PointAt merely reads them, so between turns a zapper gets the same
 * point each time it asks. LoadSpiralParameters must run before a marker is made, because the
 * constructor copies the starting radius from the block.
 */
#include "effects/ZapperSpiral.h"

#include "data/files/ParameterBlocks.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "world/groups/CharacterClasses.h"

#include <algorithm>

SpiralParameters spiralParameters{};

namespace {

const MotiveState WAIT(0, 0.0f);

float Now() {
    return static_cast<float>(gameClock.Milliseconds()) * 0.001f;
}

// Evenly spaced about the circle; 2 pi for none.
float SpacingOfZappers() {
    // Four zappers give a quarter turn, about 1.57 radians; the floor of 1 keeps an empty scene
    // from dividing by zero.
    return TWO_PI / static_cast<float>(std::max(1, ZapperMember::Instances().CountInScene()));
}

} // namespace

void LoadSpiralParameters() {
    LoadControlFile("spiral", &spiralParameters, sizeof spiralParameters);
}

ZapperSpiral::ZapperSpiral(const Position& centre)
    : radius(spiralParameters.startRadius), nextTurn(Now() + 1.0f) {
    Place(centre, Orientation());
    States()->NewMotive(WAIT);
    SetItemClass(ZAPPER_SPIRAL_CLASS_ID, HandlerFlagsOf<ZapperSpiral>());
    EndConstruction();
}

MOTIVE_TICK_HANDLER(ZapperSpiral) {
    (void)motive;
    const float now = Now();
    if (now < nextTurn) return;
    // Counted from now and not from the time due, so a late tick delays later turns instead of
    // bunching them: a turn due at 10.0 s but run at 10.03 s puts the next at 11.03 s.
    nextTurn = now + 1.0f;
    phase += spiralParameters.phaseStep;
    // A full circle starts again from exactly 0 and drops the overshoot: with a step of 1 radian,
    // phase goes from 6 to 0, not to 0.717.
    if (phase >= TWO_PI) phase = 0.0f;
    radius = std::max(0.0f, radius - spiralParameters.radiusStep);
    // With no zappers left the last spacing stands.
    if (const int zappers = ZapperMember::Instances().CountInScene(); zappers != 0)
        step = TWO_PI / static_cast<float>(zappers);
}

float ZapperSpiral::Step() const {
    return step < 0.0f ? SpacingOfZappers() : step;
}

void ZapperSpiral::PointAt(std::uint16_t n, Position& point) const {
    // An index past the last zapper wraps round: with four zappers and phase 0, index 5 gives
    // 7.85, which comes down to 1.57, the point of index 1.
    float angle = static_cast<float>(n) * Step() + phase;
    while (angle > TWO_PI)
        angle -= TWO_PI;
    Direction way = NORTH;
    // Turning north about the up axis keeps each point level with the marker.
    way.Rotate(UP, angle);
    point = position + way * radius;
}
