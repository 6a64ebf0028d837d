// Each level of the build's install tree played by its level script (tests/fixtures/play/levelN
// .txt) as `tvek-sim play` plays it, pinned to one core, at a fixed frame time of 20 ms: a first
// run finds the busiest moment of the scripted play (the tick after which the scene holds the most
// things); a second run, the same to the frame, plays up to 500 ticks before it and times the
// 1,000 ticks about it:
//
//   tick    the simulation tick without its render pass, against the budget of 0.2 ms
//   frame   the whole frame: the tick, its render pass at 640x480 in 16 bits and the present onto
//           the display's surfaces (no window: SDL's dummy driver), against 1 ms
//
// each as the median and the worst of the ticks timed, with the most things the scene held.
//
//   shell_LevelPlayBench [LEVEL...]     (all eight by default)
#include "bench/OneCore.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Thing.h"
#include "platform/clock/Clock.h"
#include "program/LevelPilot.h"
#include "program/LevelScript.h"
#include "tools/tvek-sim/PlayWorld.h"
#include "world/tick/TickHooks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FRAME_MS = 20;
constexpr int TIMED = 1000;
// No scripted level runs longer than this many ticks (20 minutes of game time), and the hero's
// intro is over within the first minute.
constexpr int MOST_TICKS = 60000;
constexpr int INTRO_TICKS = 3000;

// The render pass of the tick in progress: from the start of its render step to its sound step.
Clock::time_point renderStart;
double renderSeconds = 0.0;

void Observe(TickStep step, const Thing*) {
    if (step == TickStep::RENDER) renderStart = Clock::now();
    if (step == TickStep::SOUND)
        renderSeconds = std::chrono::duration<double>(Clock::now() - renderStart).count();
}

struct Timings {
    std::vector<double> tick, frame; // microseconds
    int mostThings = 0;
    int busiest = -1; // the tick index
    int ticks = 0;    // played in all
    bool won = false;
};

// Plays the level by its script. With time_from >= 0 the ticks from that index on (at most
// TIMED) are timed; always the busiest tick is found.
Timings Play(int level, const LevelScript& script, int timeFrom) {
    platform::Srand(1);
    Timings t;
    PlayWorld world(fs::path(TVEK_GAME_DIR), level, FRAME_MS);
    LevelPilot pilot(script, world.Track());
    TheTickHooks().observe = Observe;
    for (int i = 0; i < MOST_TICKS && pilot.Outcome() < 0 && pilot.Failure().empty(); ++i) {
        pilot.Frame();
        renderSeconds = 0.0;
        const Clock::time_point start = Clock::now();
        world.Tick();
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        if (timeFrom >= 0 && i >= timeFrom && i < timeFrom + TIMED) {
            t.frame.push_back(frame * 1e6);
            t.tick.push_back((frame - renderSeconds) * 1e6);
        }
        const int things = Thing::Instances().CountInScene();
        if (things > t.mostThings) {
            t.mostThings = things;
            t.busiest = i;
        }
        t.ticks = i + 1;
        if (!pilot.Begun() && i >= INTRO_TICKS) break;
    }
    t.won = pilot.Outcome() == 0;
    TheTickHooks().observe = nullptr;
    return t;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    PinToOneCore();
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i)
        levels.push_back(std::atoi(argv[i]));
    if (levels.empty()) levels = {0, 1, 2, 3, 4, 5, 6, 7};
    std::printf("level  ticks  busiest  things  tick median/worst us  frame median/worst us\n");
    for (const int level : levels) {
        const fs::path path =
            fs::path(TVEK_FIXTURES) / "play" / ("level" + std::to_string(level) + ".txt");
        if (!fs::exists(path)) {
            std::printf("%5d  no script\n", level);
            continue;
        }
        const LevelScript script = ReadLevelScript(path.string());
        const Timings found = Play(level, script, -1);
        const int from = std::max(0, found.busiest - TIMED / 2);
        const Timings timed = Play(level, script, from);
        std::printf("%5d  %5d  %7d  %6d  %8.1f / %8.1f    %8.1f / %8.1f   %s (%zu timed)\n", level,
                    timed.ticks, found.busiest, timed.mostThings, Median(timed.tick),
                    Worst(timed.tick), Median(timed.frame), Worst(timed.frame),
                    timed.won ? "won" : "not won", timed.tick.size());
    }
    std::printf("budgets: tick 200 us, frame 1000 us\n");
    return 0;
}
