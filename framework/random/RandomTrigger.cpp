#include "framework/random/RandomTrigger.h"

#include "framework/core/FatalError.h"
#include "framework/random/FloatEngine.h"
#include "framework/time/FrameTiming.h"

namespace {

Duration CheckedPeriod(float seconds) {
    if (seconds < 0.0f)
        FatalErrorWithValue("Invalid duration passed to RandomTrigger constructor:", seconds);
    return Duration(seconds);
}

std::int32_t CheckedCount(std::int32_t count) {
    if (count < 0) Fatal("Invalid count passed to RandomTrigger constructor: ", count);
    return count;
}

} // namespace

RandomTrigger::RandomTrigger(float periodSeconds, std::int32_t count, float shape)
    : shape(shape), periodStart(gameClock), period(CheckedPeriod(periodSeconds)),
      count(CheckedCount(count)), instants(count) {
    DrawInstants();
}

void RandomTrigger::DrawInstants() {
    FloatEngine engine(0.0f, 0);
    Array<float> gaps(count + 1);
    float sum = 0.0f;
    for (std::int32_t i = 0; i <= count; ++i) {
        gaps[i] = engine.Value();
        sum += gaps[i];
    }
    // Every draw was 0: spread the instants evenly instead of dividing by nothing.
    if (sum == 0.0f) {
        for (std::int32_t i = 0; i <= count; ++i)
            gaps[i] = 1.0f;
        sum = static_cast<float>(count + 1);
    }
    const float unit = (period / sum).Seconds();
    const float periodSeconds = period.Seconds();
    float acc = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        acc += gaps[i] * unit;
        // A period of 0 puts every instant at its start.
        float f = periodSeconds == 0.0f ? 0.0f : acc / periodSeconds;
        f = RandomEngine::Shape(f, shape);
        instants[i] = Time(Duration(periodStart.Seconds() + f * periodSeconds));
    }
}

bool RandomTrigger::IsTriggered() {
    // One answer per frame, taken before the period can move on: asking again in the frame must
    // not start another period (with a period of 0 every call would, and fire again).
    if (lastFrame == frameCounter) return lastResult;
    if (periodStart + period < gameClock) Reset();
    lastFrame = frameCounter;
    if (nextIndex == count) {
        lastResult = false;
    } else if (gameClock >= instants[nextIndex]) {
        lastResult = true;
        ++nextIndex;
    } else {
        lastResult = false;
    }
    return lastResult;
}

void RandomTrigger::Reset() {
    periodStart = periodStart + period;
    lastFrame = 0;
    nextIndex = 0;
    DrawInstants();
}
