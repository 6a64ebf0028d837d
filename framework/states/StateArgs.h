#pragma once
// The arguments a state, a signal or a letter carries: a class, a thing and a number, each
// meaning what the receiving class makes of it. Plain values.
#include "framework/objects/ClassID.h"
#include "framework/objects/Smart.h"

#include <cstdint>

class StateArgs {
public:
    // Unset class, no thing, 0.
    StateArgs() = default;
    // Class unset, value 0.
    StateArgs(const Smart<Thing>& thing) : thing(thing) {}

    ClassID classId;
    Smart<Thing> thing;
    std::int32_t value = 0;
};
