#pragma once
// A float in [0, 1] from the shaped draw.
#include "framework/random/RandomEngine.h"

class FloatEngine : public RandomEngine {
public:
    FloatEngine(float shape, std::int32_t perFrame) : RandomEngine(shape, perFrame) {}
    float Value() { return Draw(); }
};
