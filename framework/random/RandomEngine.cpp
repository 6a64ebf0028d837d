/*
 * Turns one platform random number into the shaped value the derived engines read, or repeats the
 * frame's earlier value when perFrame is set.
 */
#include "framework/random/RandomEngine.h"

#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"

#include <cmath>

// For r = 0.25, a negative shape gives 0.0625 and a positive one 0.5; the ends 0 and 1 stay put.
float RandomEngine::Shape(float r, float shape) {
    if (shape < 0.0f) return r * r;
    if (shape > 0.0f) return std::sqrt(r);
    return r;
}

float RandomEngine::Draw() {
    if (perFrame != 0 && lastFrame == frameCounter) return lastValue;
    lastFrame = frameCounter;
    const float r = static_cast<float>(platform::Rand()) * (1.0f / platform::RAND_MAXIMUM);
    lastValue = Shape(r, shape);
    return lastValue;
}
