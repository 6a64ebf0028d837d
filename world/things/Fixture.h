#pragma once
// The kind of a thing that stands still, is drawn and collides: a base model and a base proxy,
// declared together. The camera walks the Fixture list to keep out of them.
#include "world/things/BaseKind.h"

class Fixture : public BaseKind<Fixture, VisibleThing, PhysicalThing> {
public:
    static const ClassID& ClassId() { return FIXTURE_CLASS_ID; }
    static constexpr const char* PLURAL = "Fixtures";

protected:
    Fixture() = default;
};
