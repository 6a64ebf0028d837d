#pragma once
// The kind of an invisible region that moves and collides: a base proxy only.
#include "world/things/BaseKind.h"

class Gozone : public BaseKind<Gozone, PhysicalThing, MovingThing> {
public:
    static const ClassID& ClassId() { return GOZONE_CLASS_ID; }
    static constexpr const char* PLURAL = "Gozones";

    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override {
        MoveParts(where, facing, velocity, spin);
    }

protected:
    Gozone() = default;
};
