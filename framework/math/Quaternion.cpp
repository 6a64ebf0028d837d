/*
 * Builds rotations from an angle and axis and combines them. The axis is used as given and
 * products are not rescaled, so unit length depends on the inputs.
 */
#include "framework/math/Quaternion.h"

Quaternion::Quaternion(float angle, const Direction& axis) {
    if (angle == 0.0f) return;
    // Half angles: a turn of pi about (0, 1, 0) gives w near 0 and y = 1.
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    w = std::cos(half);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
}

Quaternion& Quaternion::operator*=(const Quaternion& q) {
    *this = *this * q;
    return *this;
}

Quaternion operator*(const Quaternion& q1, const Quaternion& q2) {
    if (q1.w == 1.0f) return q2;
    if (q2.w == 1.0f) return q1;
    const Vector a(q1.x, q1.y, q1.z);
    const Vector b(q2.x, q2.y, q2.z);
    // Cross(a, b) changes sign when the factors are swapped, so their order matters.
    const Vector v = b * q1.w + a * q2.w + Cross(a, b);
    return Quaternion(q1.w * q2.w - Dot(a, b), v.x, v.y, v.z);
}
