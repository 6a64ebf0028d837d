#pragma once
// The kind of a thing that moves, is drawn and collides: a base model and a base proxy, both
// declared together, placed together and moved together.
#include "world/things/BaseKind.h"

class Actor : public BaseKind<Actor, VisibleThing, PhysicalThing, MovingThing> {
public:
    static const ClassID& ClassId() { return ACTOR_CLASS_ID; }
    static constexpr const char* PLURAL = "Actors";

    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override {
        MoveParts(where, facing, velocity, spin);
    }

protected:
    Actor() = default;
};
