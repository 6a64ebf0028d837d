#pragma once
// Vector4D: one row of a homogeneous 4x4 matrix, four 32-bit floats x, y, z, w. The default
// constructor leaves the floats unset: rows are filled before use.
#include "framework/core/FatalError.h"

class Vector4D {
public:
    float x, y, z, w;

    Vector4D() = default;
    constexpr Vector4D(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // 0..3 for x, y, z, w; any other index is fatal.
    float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        }
        BadIndex(index);
    }
    const float& operator[](int index) const { return const_cast<Vector4D&>(*this)[index]; }

    Vector4D& operator-=(const Vector4D& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    // Multiplies by the reciprocal.
    Vector4D& operator/=(float f) {
        if (f == 0.0f) FatalError("may not divide a Vector4D by zero");
        const float reciprocal = 1.0f / f;
        x *= reciprocal;
        y *= reciprocal;
        z *= reciprocal;
        w *= reciprocal;
        return *this;
    }

private:
    [[noreturn]] static void BadIndex(int index);
};

inline Vector4D operator*(float f, const Vector4D& v) {
    return Vector4D(f * v.x, f * v.y, f * v.z, f * v.w);
}

inline void Swap(Vector4D& a, Vector4D& b) {
    const Vector4D kept = a;
    a = b;
    b = kept;
}
