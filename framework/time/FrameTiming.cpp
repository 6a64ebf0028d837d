#include "framework/time/FrameTiming.h"

#include "platform/clock/Clock.h"

float dt = MAXIMUM_FRAME_TIME;
std::uint32_t frameCounter = 1;
float frameRate = 10.0f;
Time gameClock;

namespace {

// The wall clock is 64-bit and monotonic, so the stamps never wrap or step back.
std::int64_t timeBase = 0;
std::int64_t lastStamp = 0;

float ring[FRAME_RATE_FRAMES] = {};
float ringSum = 0.0f;
int ringIndex = 0;

std::int64_t SinceTimeBase() {
    return platform::Milliseconds() - timeBase;
}

} // namespace

void StartFrameTiming() {
    timeBase = platform::Milliseconds();
    lastStamp = 0;
    dt = MAXIMUM_FRAME_TIME;
    frameCounter = 1;
    frameRate = 10.0f;
    gameClock = Time();
    for (float& slot : ring)
        slot = 0.0f;
    ringSum = 0.0f;
    ringIndex = 0;
}

void UpdateFrameTiming() {
    if (frameCounter == 1) {
        dt = MAXIMUM_FRAME_TIME;
    } else {
        const std::int64_t elapsed = SinceTimeBase() - lastStamp;
        dt = static_cast<float>(elapsed * 0.001);
        if (dt > MAXIMUM_FRAME_TIME) dt = MAXIMUM_FRAME_TIME;
    }
    lastStamp = SinceTimeBase();

    ring[ringIndex] = dt;
    ringIndex = (ringIndex + 1) % FRAME_RATE_FRAMES;
    // Summed afresh: a running sum keeps rounding residue, so thirty zero-length frames would
    // leave a small positive sum and an absurd rate.
    ringSum = 0.0f;
    for (float slot : ring)
        ringSum += slot;

    // A run of zero-length frames keeps the rate it had rather than dividing by nothing.
    if (frameCounter <= FRAME_RATE_FRAMES)
        frameRate = 10.0f;
    else if (ringSum > 0.0f)
        frameRate = FRAME_RATE_FRAMES / ringSum;
}

void AdvanceGameClock() {
    gameClock += Duration(dt);
    ++frameCounter;
}
