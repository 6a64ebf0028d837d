#pragma once
// The kind of a thing that moves and is drawn but never collides: a base model only.
#include "world/things/BaseKind.h"

class Phantom : public BaseKind<Phantom, VisibleThing, MovingThing> {
public:
    static const ClassID& ClassId() { return PHANTOM_CLASS_ID; }
    static constexpr const char* PLURAL = "Phantoms";

    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override {
        MoveParts(where, facing, velocity, spin);
    }

protected:
    Phantom() = default;
};
