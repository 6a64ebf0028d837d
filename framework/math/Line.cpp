/*
 * Measures distances from a line and projects points onto it, relying on the direction having unit
 * length.
 */
#include "framework/math/Line.h"

#include <cmath>

float Line::SquaredDistanceTo(const Position& q) const {
    const Vector offset = q - point;
    const float along = Dot(offset, direction);
    // Pythagoras: a squared offset of 25 with 3 along the line leaves 16.
    return offset.SquaredLength() - along * along;
}

float Line::DistanceTo(const Line& other) const {
    const Vector r = point - other.point;
    const Vector c = Cross(direction, other.direction);
    // For parallel directions Dot(r, c) would be 0 whatever the gap, so they need the other
    // formula.
    if (!(c == NULLVECTOR)) return std::fabs(Dot(r, c));
    return Cross(r, other.direction).Length();
}

Position Line::ClosestPoint(const Position& q) const {
    return point + direction * Dot(q - point, direction);
}
