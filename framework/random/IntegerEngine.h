#pragma once
// Whole numbers in low..high from the shaped draw; high comes only from the largest draws.
#include "framework/random/RandomEngine.h"

#include <cstdint>

class IntegerEngine : public RandomEngine {
public:
    IntegerEngine(std::int32_t low, std::int32_t high, float shape, std::int32_t perFrame);

    // Fatal unless low is below high.
    void ResetRange(std::int32_t low, std::int32_t high, float shape, std::int32_t perFrame);
    std::int32_t Value();

private:
    std::int32_t low = 0;
    std::int32_t high = 0;
    // high - low + 1 needs 33 bits for the widest ranges.
    std::int64_t range = 0;
    std::int32_t scale = 32768;
};
