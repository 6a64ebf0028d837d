#pragma once
// True when the shaped draw is above one half.
#include "framework/random/RandomEngine.h"

class BooleanEngine : public RandomEngine {
public:
    BooleanEngine(float shape, std::int32_t perFrame) : RandomEngine(shape, perFrame) {}
    bool Value() { return Draw() > 0.5f; }
};
