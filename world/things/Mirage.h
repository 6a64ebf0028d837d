#pragma once
// The kind of a thing that is drawn and does nothing else: a base model only.
#include "world/things/BaseKind.h"

class Mirage : public BaseKind<Mirage, VisibleThing> {
public:
    static const ClassID& ClassId() { return MIRAGE_CLASS_ID; }
    static constexpr const char* PLURAL = "Mirages";

protected:
    Mirage() = default;
};
