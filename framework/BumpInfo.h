#pragma once
// A collision notice, built by the collision pass and handed to the Bump handler in the next
// frame's state pass. A copy takes every field but the queue link.
#include "framework/Direction.h"
#include "framework/DoubleLink.h"
#include "framework/Smart.h"
#include "framework/Time.h"
#include "framework/Vector.h"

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
