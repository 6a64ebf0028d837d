#pragma once
// Direction: the unit vector of the game (facings, contact normals, axes of rotation). It keeps
// its squared length within one part in a thousand of 1; inside that band it is left alone, so
// values that are already unit length never pay for a square root.
//
// The 33 named Directions are constant expressions: start-up code anywhere may copy them.
#include "framework/math/Vector.h"

#include <array>
#include <cstddef>

class Direction : public Vector {
public:
    // NORTH.
    constexpr Direction() : Vector(0.0f, 0.0f, 1.0f) {}
    // (0, 0, 0) is fatal "may not divide a vector by zero".
    constexpr Direction(float x, float y, float z) : Vector(x, y, z) { Renormalize(); }
    // The vector made unit; a zero vector is fatal. Tiny vectors are scaled up first.
    explicit Direction(const Vector& v);
    // As above with the length the caller already has; it is recomputed only below 1e-10.
    Direction(const Vector& v, float length);
    // Whole degrees: theta turns from north about the vertical (90 is east), phi is the
    // elevation (90 is up). theta must lie in -180..180, phi in -90..90.
    Direction(int theta, int phi);
    // At random on platform::Rand: 0 anywhere, 1 in the x-y plane, 2 and 3 horizontal.
    explicit Direction(unsigned int directionType);

    Direction Opposite() const { return Direction(-x, -y, -z); }

    // In place; a positive angle about UP turns NORTH towards EAST. An angle of 0 changes
    // nothing at all.
    void Rotate(const Direction& axis, float angle);

private:
    constexpr void Renormalize() {
        const float s = x * x + y * y + z * z;
        if (s < 0.999f || s > 1.001f) *this /= std::sqrt(s);
    }
};

// Radians, 0..pi; the dot product is clamped to [-1, 1].
float AngleBetween(const Direction& a, const Direction& b);

inline constexpr float ROOT_HALF = 0.70710677f; // sqrt(2) / 2

// The intercardinal UP and DOWN rows use 0.5 and ROOT_HALF so that they are unit length already.
inline constexpr Direction UP(0.0f, 1.0f, 0.0f);
inline constexpr Direction DOWN(0.0f, -1.0f, 0.0f);
inline constexpr Direction NORTHUP(0.0f, ROOT_HALF, ROOT_HALF);
inline constexpr Direction NORTHEASTUP(0.5f, ROOT_HALF, 0.5f);
inline constexpr Direction EASTUP(ROOT_HALF, ROOT_HALF, 0.0f);
inline constexpr Direction SOUTHEASTUP(0.5f, ROOT_HALF, -0.5f);
inline constexpr Direction SOUTHUP(0.0f, ROOT_HALF, -ROOT_HALF);
inline constexpr Direction SOUTHWESTUP(-0.5f, ROOT_HALF, -0.5f);
inline constexpr Direction WESTUP(-ROOT_HALF, ROOT_HALF, 0.0f);
inline constexpr Direction NORTHWESTUP(-0.5f, ROOT_HALF, 0.5f);
inline constexpr Direction NORTH(0.0f, 0.0f, 1.0f);
inline constexpr Direction NORTHEAST(ROOT_HALF, 0.0f, ROOT_HALF);
inline constexpr Direction EAST(1.0f, 0.0f, 0.0f);
inline constexpr Direction SOUTHEAST(ROOT_HALF, 0.0f, -ROOT_HALF);
inline constexpr Direction SOUTH(0.0f, 0.0f, -1.0f);
inline constexpr Direction SOUTHWEST(-ROOT_HALF, 0.0f, -ROOT_HALF);
inline constexpr Direction WEST(-1.0f, 0.0f, 0.0f);
inline constexpr Direction NORTHWEST(-ROOT_HALF, 0.0f, ROOT_HALF);
inline constexpr Direction NORTHDOWN(0.0f, -ROOT_HALF, ROOT_HALF);
inline constexpr Direction NORTHEASTDOWN(0.5f, -ROOT_HALF, 0.5f);
inline constexpr Direction EASTDOWN(ROOT_HALF, -ROOT_HALF, 0.0f);
inline constexpr Direction SOUTHEASTDOWN(0.5f, -ROOT_HALF, -0.5f);
inline constexpr Direction SOUTHDOWN(0.0f, -ROOT_HALF, -ROOT_HALF);
inline constexpr Direction SOUTHWESTDOWN(-0.5f, -ROOT_HALF, -0.5f);
inline constexpr Direction WESTDOWN(-ROOT_HALF, -ROOT_HALF, 0.0f);
inline constexpr Direction NORTHWESTDOWN(-0.5f, -ROOT_HALF, 0.5f);
inline constexpr Direction XAXIS(1.0f, 0.0f, 0.0f);
inline constexpr Direction YAXIS(0.0f, 1.0f, 0.0f);
inline constexpr Direction ZAXIS(0.0f, 0.0f, 1.0f);
inline constexpr Direction FORWARD(0.0f, 0.0f, 1.0f);
inline constexpr Direction BACKWARD(0.0f, 0.0f, -1.0f);
inline constexpr Direction LEFT(-1.0f, 0.0f, 0.0f);
inline constexpr Direction RIGHT(1.0f, 0.0f, 0.0f);

inline constexpr std::size_t DIRECTION_COUNT = 33;

// The words by which control files name a facing, and the Directions they stand for, in the
// same order.
inline constexpr std::array<const char*, DIRECTION_COUNT> DirectionNames = {
    "UP",        "DOWN",          "NORTHUP",  "NORTHEASTUP",   "EASTUP",    "SOUTHEASTUP",
    "SOUTHUP",   "SOUTHWESTUP",   "WESTUP",   "NORTHWESTUP",   "NORTH",     "NORTHEAST",
    "EAST",      "SOUTHEAST",     "SOUTH",    "SOUTHWEST",     "WEST",      "NORTHWEST",
    "NORTHDOWN", "NORTHEASTDOWN", "EASTDOWN", "SOUTHEASTDOWN", "SOUTHDOWN", "SOUTHWESTDOWN",
    "WESTDOWN",  "NORTHWESTDOWN", "XAXIS",    "YAXIS",         "ZAXIS",     "FORWARD",
    "BACKWARD",  "LEFT",          "RIGHT"};

inline constexpr std::array<Direction, DIRECTION_COUNT> DirectionTable = {
    UP,        DOWN,          NORTHUP,  NORTHEASTUP,   EASTUP,    SOUTHEASTUP,
    SOUTHUP,   SOUTHWESTUP,   WESTUP,   NORTHWESTUP,   NORTH,     NORTHEAST,
    EAST,      SOUTHEAST,     SOUTH,    SOUTHWEST,     WEST,      NORTHWEST,
    NORTHDOWN, NORTHEASTDOWN, EASTDOWN, SOUTHEASTDOWN, SOUTHDOWN, SOUTHWESTDOWN,
    WESTDOWN,  NORTHWESTDOWN, XAXIS,    YAXIS,         ZAXIS,     FORWARD,
    BACKWARD,  LEFT,          RIGHT};
