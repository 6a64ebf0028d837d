#pragma once
// A collision notice, built by the collision pass and handed to the Bump handler in the next
// frame's state pass. A copy takes every field but the queue link.
#include "framework/core/DoubleLink.h"
#include "framework/math/Direction.h"
#include "framework/math/Vector.h"
#include "framework/objects/Smart.h"
#include "framework/time/Time.h"

#include <cstdint>

class BumpInfo {
public:
    BumpInfo() = default;
    BumpInfo(const BumpInfo& other)
        : kind(other.kind), time(other.time), normal(other.normal),
          contactPoint(other.contactPoint), impulse(other.impulse), position(other.position),
          velocity(other.velocity), otherClass(other.otherClass), other(other.other) {}
    BumpInfo& operator=(const BumpInfo&) = delete;

    std::int32_t kind = 0;
    Time time;
    Direction normal;
    Position contactPoint;
    float impulse = 0.0f;
    Position position;
    Vector velocity;
    ClassID otherClass;
    Smart<Thing> other;
    DoubleLink<BumpInfo> link;
};
