#pragma once
// The kind of an invisible region that stands still and collides: a base proxy only.
#include "world/things/BaseKind.h"

class Zone : public BaseKind<Zone, PhysicalThing> {
public:
    static const ClassID& ClassId() { return ZONE_CLASS_ID; }
    static constexpr const char* PLURAL = "Zones";

protected:
    Zone() = default;
};
