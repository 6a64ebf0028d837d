#pragma once
// Orientation: a facing given by two Directions, forward then up. They are stored as given and
// not kept perpendicular; rotations renormalise each one by itself.
#include "framework/math/Direction.h"

class Orientation {
public:
    Direction forward = NORTH;
    Direction up = UP;

    constexpr Orientation() = default;
    // Up is derived: perpendicular to forward, in the vertical plane that holds it, leaning back
    // from a tilted forward. A vertical forward gets ZAXIS as its up.
    explicit Orientation(const Direction& forward);
    constexpr Orientation(const Direction& forward, const Direction& up)
        : forward(forward), up(up) {}

    // forward x up: WEST for the default. Parallel forward and up end in the zero-vector fatal.
    Direction Left() const;
    Direction Right() const { return Left().Opposite(); }

    // In place, radians; a positive angle about UP turns NORTH towards EAST.
    void Rotate(const Direction& axis, float angle);
    // In place: turns about the spin's axis by its length times t (the per-frame spin step).
    void RotateBy(const Vector& spin, float t);
};

// Turns forward, then up, about the axis; an angle of 0 changes nothing. Not re-orthogonalised.
void RotatePair(Direction& forward, Direction& up, const Direction& axis, float angle);
