#include "framework/random/IntegerEngine.h"

#include "framework/core/FatalError.h"

IntegerEngine::IntegerEngine(std::int32_t low, std::int32_t high, float shape,
                             std::int32_t perFrame)
    : RandomEngine(shape, perFrame) {
    ResetRange(low, high, shape, perFrame);
}

void IntegerEngine::ResetRange(std::int32_t newLow, std::int32_t newHigh, float newShape,
                               std::int32_t newPerFrame) {
    if (!(newLow < newHigh)) FatalError("Bad range values in ResetRange for IntegerEngine");
    low = newLow;
    high = newHigh;
    shape = newShape;
    perFrame = newPerFrame;
    range = std::int64_t{high} - low + 1; // up to 2^32
    lastFrame = 0;
}

std::int32_t IntegerEngine::Value() {
    const double value = Draw();
    // The offset is truncated on its own: truncating low + offset would round a negative result
    // towards zero, past high.
    const double offset = static_cast<double>(range) * (value * 32767.0) / scale;
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(offset));
}
