/*
 * Derives an up for a given facing and turns forward and up together. Both Rotate and RotateBy end
 * in RotatePair, which applies the same turn to each, so the angle between them is kept apart from
 * rounding.
 */
#include "framework/math/Orientation.h"

Orientation::Orientation(const Direction& forward) : forward(forward), up(ZAXIS) {
    if (forward.x == 0.0f && forward.z == 0.0f) return;
    // Horizontal and perpendicular to forward. NORTH gives (-1, 0, 0), and crossing that with
    // forward gives (0, 1, 0), UP.
    const Vector left(-forward.z, 0.0f, forward.x);
    const Vector c = Cross(left, forward);
    if (c == NULLVECTOR) return;
    up = Direction(c);
}

Direction Orientation::Left() const {
    const Vector left = Cross(forward, up);
    return Direction(left.x, left.y, left.z);
}

void Orientation::Rotate(const Direction& axis, float angle) {
    RotatePair(forward, up, axis, angle);
}

void Orientation::RotateBy(const Vector& spin, float t) {
    if (spin.x == 0.0f && spin.y == 0.0f && spin.z == 0.0f) return;
    const float length = spin.Length();
    // The squares of a tiny spin can underflow to 0 although its components are not 0.
    if (length == 0.0f) return;
    const float angle = length * t;
    if (angle == 0.0f) return;
    // A spin of (0, 2, 0) with t = 0.5 turns by 1 radian about UP.
    RotatePair(forward, up, Direction(spin, length), angle);
}

void RotatePair(Direction& forward, Direction& up, const Direction& axis, float angle) {
    if (angle == 0.0f) return;
    forward.Rotate(axis, angle);
    up.Rotate(axis, angle);
}
