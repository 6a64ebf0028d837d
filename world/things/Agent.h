#pragma once
// The kind of a thing with no body: neither model nor proxy. Its Thing is a plain base, the start
// of the object, and placing it only records where it is.
#include "world/things/BaseKind.h"

class Agent : public BaseKind<Agent, Thing> {
public:
    static const ClassID& ClassId() { return AGENT_CLASS_ID; }
    static constexpr const char* PLURAL = "Agents";

protected:
    Agent() = default;
};
