#include "framework/time/FramePacing.h"

#include "framework/core/FatalError.h"
#include "platform/clock/Clock.h"
#include "platform/timer/Timer.h"

namespace {

int framesPerSecond = FRAME_RATE_CAP;
std::int32_t fixedFrameMs = -1; // -1: paced on the real clock

// The schedule: frame n of the current run is due at start + n / framesPerSecond seconds.
bool scheduled = false;
std::int64_t start = 0;
std::int64_t frames = 0;

std::int64_t fixedClock = 0;
std::int64_t FixedClock() {
    return fixedClock;
}

} // namespace

void CapFrameRate(int rate) {
    if (rate < 1 || rate > 1000) Fatal("bad frame rate cap: ", rate);
    framesPerSecond = rate;
    fixedFrameMs = -1;
    scheduled = false;
    platform::SetClockSource(nullptr);
    platform::DriveTimersByTheClock(false);
}

void UseFixedFrameTime(std::int32_t frameMs) {
    if (frameMs < 0 || frameMs > 60000) Fatal("bad fixed frame time: ", frameMs);
    fixedFrameMs = frameMs;
    // Pending timers keep the time they still have to run across the clock's restart.
    platform::DriveTimersByTheClock(false);
    fixedClock = 0;
    platform::SetClockSource(FixedClock);
    platform::DriveTimersByTheClock(true);
}

void PaceFrame() {
    if (fixedFrameMs >= 0) {
        fixedClock += fixedFrameMs;
        platform::RunDueTimers();
        return;
    }
    const std::int64_t now = platform::Milliseconds();
    const std::int64_t due = start + (frames + 1) * 1000 / framesPerSecond;
    if (!scheduled || now - due >= 1000 / framesPerSecond) {
        scheduled = true;
        start = now;
        frames = 0;
        return;
    }
    ++frames;
    for (std::int64_t t = now; t < due; t = platform::Milliseconds())
        platform::SleepMilliseconds(due - t);
    // Whole seconds move into the start, so the numbers stay small.
    if (frames == framesPerSecond) {
        start += 1000;
        frames = 0;
    }
}
