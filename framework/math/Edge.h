#pragma once
// Edge: a segment between two points, end 0 and end 1.
#include "framework/math/Plane.h"

class Edge {
public:
    Edge(const Position& a, const Position& b) : ends{a, b} {}

    // 0 or 1; any other index is fatal.
    const Position& GetPoint(int i) const;
    // True when the ends lie strictly on opposite sides, with q where the segment crosses the
    // plane. An end on the plane counts as no crossing.
    bool IntersectPlane(const Plane& p, Position& q) const;

private:
    Position ends[2];
};
