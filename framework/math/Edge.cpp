/*
 * Gives checked access to a segment's two ends and finds where the segment crosses a plane.
 */
#include "framework/math/Edge.h"

const Position& Edge::GetPoint(int i) const {
    if (i != 0 && i != 1) FatalError("GetPoint index out of range");
    return ends[i];
}

bool Edge::IntersectPlane(const Plane& p, Position& q) const {
    const float da = p.SignedDistance(ends[0]);
    const float db = p.SignedDistance(ends[1]);
    if (da * db >= 0.0f) return false;
    // The signs differ, so the divisor is not 0. Distances 3 and -1 give 3 / 4, three quarters of
    // the way to end 1.
    q = ends[0] + (ends[1] - ends[0]) * (da / (da - db));
    return true;
}
