#pragma once
// Vector: a free vector of three 32-bit floats in world units. Position: a point of the world,
// a Vector with no field of its own. The world frame: x grows to the east, y upwards, z to the
// north (left-handed, as the renderer's). Divisions are guarded by exact zero tests.
#include "framework/core/FatalError.h"

#include <cmath>
#include <iosfwd>

inline constexpr float HALF_PI = 1.5707964f;
inline constexpr float TWO_PI = 6.2831855f;

class Vector {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x, float y, float z) : x(x), y(y), z(z) {}

    float Length() const { return std::sqrt(SquaredLength()); }
    constexpr float SquaredLength() const { return x * x + y * y + z * z; }

    void Normalize() {
        const float length = Length();
        if (length == 0.0f) FatalError("may not divide a vector by zero");
        x /= length;
        y /= length;
        z /= length;
    }

    constexpr Vector& operator+=(const Vector& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    constexpr Vector& operator/=(float f) {
        if (f == 0.0f) FatalError("may not divide a vector by zero");
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }
};

inline constexpr Vector NULLVECTOR{};

constexpr Vector operator-(const Vector& v) {
    return Vector(-v.x, -v.y, -v.z);
}
constexpr Vector operator+(const Vector& a, const Vector& b) {
    return Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}
constexpr Vector operator-(const Vector& a, const Vector& b) {
    return Vector(a.x - b.x, a.y - b.y, a.z - b.z);
}
constexpr Vector operator*(const Vector& v, float f) {
    return Vector(v.x * f, v.y * f, v.z * f);
}
constexpr Vector operator/(const Vector& v, float f) {
    Vector result = v;
    result /= f;
    return result;
}
// Exact: no tolerance.
constexpr bool operator==(const Vector& a, const Vector& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

constexpr Vector Cross(const Vector& a, const Vector& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
constexpr float Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Radians, 0..pi. The cosine is clamped so that rounding on parallel vectors cannot fail.
float AngleBetween(const Vector& a, const Vector& b);

// "[ x, y, z ]", for the debugging display.
std::ostream& operator<<(std::ostream& out, const Vector& v);

class Position : public Vector {
public:
    constexpr Position() = default;
    constexpr Position(float x, float y, float z) : Vector(x, y, z) {}
    // The point the vector leads to from the origin.
    constexpr explicit Position(const Vector& v) : Vector(v) {}

    constexpr Position& operator+=(const Vector& v) {
        Vector::operator+=(v);
        return *this;
    }
    constexpr Position& operator-=(const Vector& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
};

constexpr Position operator+(const Position& p, const Vector& v) {
    return Position(p.x + v.x, p.y + v.y, p.z + v.z);
}
// The vector from q to p.
constexpr Vector operator-(const Position& p, const Position& q) {
    return Vector(p.x - q.x, p.y - q.y, p.z - q.z);
}
