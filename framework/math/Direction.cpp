/*
 * Makes unit vectors from raw vectors, whole degrees or random draws, turns them about an axis and
 * measures the angle between two. Each constructor and Rotate finish with Renormalize, which
 * corrects the length only when it has left the permitted band. A null vector has no direction, so
 * it is refused or, for random draws, drawn again.
 */
#include "framework/math/Direction.h"

#include "platform/clock/Clock.h"

#include <bit>
#include <cstdint>

namespace {

constexpr float TINY_LENGTH = 1e-10f;
constexpr float TINY_SCALE = 2e10f;
constexpr float PI = 3.1415927f;
constexpr float ONE_OVER_180 = 0.0055555557f;

// Compared on the bit pattern, so that a negative length counts as too small.
bool BelowTinyLength(float length) {
    // Floats of positive sign order the same way as their bits read as integers, while a set sign
    // bit makes the integer negative and so smaller than the limit.
    return std::bit_cast<std::int32_t>(length) < std::bit_cast<std::int32_t>(TINY_LENGTH);
}

bool IsNull(const Vector& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Uniform in [-0.5, 0.5]; the game's formulas rely on the 15-bit range.
float Draw() {
    return static_cast<float>(platform::Rand()) * (1.0f / platform::RAND_MAXIMUM) - 0.5f;
}

} // namespace

Direction::Direction(const Vector& v) : Vector(v) {
    if (IsNull(*this)) FatalError("cannot construct Direction from a null vector");
    float length = Length();
    // Squaring tiny components can underflow, so even a vector that is not null may measure 0
    // here; scaling first avoids a division by that. For example (1e-30, 0, 0) becomes 2e-20, then
    // 4e-10, and the loop ends after two passes.
    while (length < TINY_LENGTH) {
        *this *= TINY_SCALE;
        length = Length();
    }
    *this /= length;
    Renormalize();
}

Direction::Direction(const Vector& v, float length) : Vector(v) {
    if (IsNull(*this)) FatalError("cannot construct Direction from a null vector");
    // A length below the limit is discarded and measured again after scaling. Any other length is
    // used as given, so it must belong to v.
    if (BelowTinyLength(length)) {
        do {
            *this *= TINY_SCALE;
            length = Length();
        } while (length < TINY_LENGTH);
    }
    *this /= length;
    Renormalize();
}

Direction::Direction(int theta, int phi) {
    if (theta > 180 || theta < -180)
        Fatal("Direction constructor: angle theta out of range", ' ', theta);
    if (phi > 90 || phi < -90) Fatal("Direction constructor: angle phi out of range", ' ', phi);
    const float t = static_cast<float>(theta) * PI * ONE_OVER_180;
    const float p = static_cast<float>(phi) * PI * ONE_OVER_180;
    // Theta 90 with phi 0 gives about (1, 0, 0), which is EAST; phi 90 gives about (0, 1, 0)
    // whatever theta is.
    x = std::cos(p) * std::sin(t);
    y = std::sin(p);
    z = std::cos(p) * std::cos(t);
    Renormalize();
}

Direction::Direction(unsigned int directionType) {
    switch (directionType) {
    case 0:
        do {
            x = Draw();
            y = Draw();
            z = Draw();
        } while (Length() == 0.0f);
        break;
    case 1:
        // The fixed component is set before the loop because Length reads all three.
        z = 0.0f;
        do {
            x = Draw();
            y = Draw();
        } while (Length() == 0.0f);
        break;
    case 2:
    case 3:
        y = 0.0f;
        do {
            x = Draw();
            z = Draw();
        } while (Length() == 0.0f);
        break;
    default:
        FatalError("illegal directionType");
    }
    *this /= Length();
    Renormalize();
}

void Direction::Rotate(const Direction& axis, float angle) {
    if (angle == 0.0f) return;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector v = *this;
    // The part of v along the axis is kept and the part across it is turned. NORTH about UP by a
    // quarter turn leaves only the cross product, (1, 0, 0), which is EAST.
    const Vector turned = v * c + axis * (Dot(axis, v) * (1.0f - c)) + Cross(axis, v) * s;
    x = turned.x;
    y = turned.y;
    z = turned.z;
    Renormalize();
}

float AngleBetween(const Direction& a, const Direction& b) {
    float c = Dot(a, b);
    // The permitted length band and rounding let the dot product slightly pass 1, where acos would
    // return NaN.
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    const float angle = std::acos(c);
    // A NaN component passes both clamps, since comparisons with NaN are false, and is caught
    // here.
    if (std::isnan(angle)) FatalError("bad acos value in AngleBetween");
    return angle;
}
