/*
 * Measures the angle between two vectors from their dot product over the product of their lengths,
 * and prints vectors as text.
 */
#include "framework/math/Vector.h"

#include <ostream>

float AngleBetween(const Vector& a, const Vector& b) {
    const float product = a.Length() * b.Length();
    if (product == 0.0f) FatalError("divide by 0 in AngleBetween()");
    float c = Dot(a, b) / product;
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    const float angle = std::acos(c);
    // A NaN cosine fails both clamp comparisons and is caught here.
    if (std::isnan(angle)) FatalError("bad acos value in AngleBetween");
    return angle;
}

std::ostream& operator<<(std::ostream& out, const Vector& v) {
    return out << "[ " << v.x << ", " << v.y << ", " << v.z << " ]";
}
