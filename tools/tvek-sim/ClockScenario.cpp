// The game clock over a list of frame times: the wall clock is replaced by one that moves by
// exactly each frame's time, so the run shows the cut to 0.1 s, the millisecond rounding and
// the frame rate over the last 30 frames.
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"
#include "tools/tvek-sim/Scenario.h"

#include <vector>

namespace {

std::int64_t wallClock = 0;
std::int64_t SimulatedWallClock() {
    return wallClock;
}

} // namespace

void RunClockScenario(const SimOptions& options, std::ostream& out) {
    // Thirty-two frames of the chosen length, then a stall, an exact 0.1 s and a repeated stamp.
    std::vector<int> frameTimes(32, options.frameMs);
    frameTimes.insert(frameTimes.end(), {250, 100, 0, options.frameMs});

    platform::SetClockSource(SimulatedWallClock);
    wallClock = 0;
    StartFrameTiming();
    for (int ms : frameTimes) {
        const std::uint32_t frame = frameCounter;
        wallClock += ms;
        UpdateFrameTiming();
        AdvanceGameClock();
        out << "frame " << frame << " wall +" << ms << " ms dt " << dt << " clock "
            << gameClock.Milliseconds() << " ms rate " << frameRate << '\n';
    }
    platform::SetClockSource(nullptr);
}
