#pragma once
// Quaternion: a rotation, the scalar part w first, then the vector part x, y, z.
#include "framework/math/Direction.h"

class Quaternion {
public:
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}
    // Radians about the axis; an angle of exactly 0 gives the identity.
    Quaternion(float angle, const Direction& axis);

    Quaternion& operator*=(const Quaternion& q);
};

// The Hamilton product. A factor whose w is exactly 1 counts as the identity and the other
// factor is returned unchanged.
Quaternion operator*(const Quaternion& q1, const Quaternion& q2);
