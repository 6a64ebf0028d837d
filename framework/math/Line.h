#pragma once
// Line: an infinite line through a point along a unit Direction.
#include "framework/math/Direction.h"

class Line {
public:
    Position point;
    Direction direction;

    // Through a towards b; a equal to b is fatal in the Direction constructor.
    Line(const Position& a, const Position& b) : point(a), direction(b - a) {}
    Line(const Position& p, const Direction& d) : point(p), direction(d) {}

    Position PointAt(float t) const { return point + direction * t; }
    float SquaredDistanceTo(const Position& q) const;
    // Not divided by the length of the cross product of the directions: a measure for
    // comparisons, the true distance only for perpendicular lines. Parallel lines give their
    // true distance.
    float DistanceTo(const Line& other) const;
    Position ClosestPoint(const Position& q) const;
};
