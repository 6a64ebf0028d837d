// Each level of the build's install tree played by its level script (tests/fixtures/play/levelN
// .txt) as `tvek-sim play` plays it (the level built as the game builds it), pinned to one core, at
// a fixed frame time of 20 ms, every tick timed, in the game's 640x480 16-bit window on SDL's
// offscreen driver: each frame is presented as on a display (the window's software renderer into
// its framebuffer), which stays in memory. The figures are those of the 1,000 ticks about the
// busiest moment of the run (the tick after which the scene held the most things):
//
//   tick     the simulation tick without its render pass, against the budget of 0.2 ms
//   render   the render pass up to the present: culling, the room, the scene and the things drawn
//   present  the render pass's last step, the picture shown: the timers due at the frame's time
//            (the music's), the device's update, the blit to the window's surface and the
//            window's present
//   frame    the whole frame: the tick, its render pass and the present, against 1 ms
//
// each as the median and the worst of the ticks timed (render and present together, and the
// present alone), with the most things the scene held.
//
//   shell_LevelPlayBench [LEVEL...]     (all eight by default)
#include "bench/BenchMain.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Thing.h"
#include "hooks/LevelPilot.h"
#include "hooks/LevelScript.h"
#include "level/Director.h"
#include "platform/clock/Clock.h"
#include "shell/ShellGlobals.h"
#include "testkit/worlds/LevelWorld.h"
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

// The render pass of the tick in progress, from the start of its render step to its sound step,
// and its present, from the present step to the sound step.
Clock::time_point renderStart, presentStart;
double renderSeconds = 0.0, presentSeconds = 0.0;

void Observe(TickStep step, const Thing*) {
    if (step == TickStep::RENDER) renderStart = Clock::now();
    if (step == TickStep::RENDER_PRESENT) presentStart = Clock::now();
    if (step == TickStep::SOUND) {
        const Clock::time_point now = Clock::now();
        renderSeconds = std::chrono::duration<double>(now - renderStart).count();
        presentSeconds = std::chrono::duration<double>(now - presentStart).count();
    }
}

struct Timings {
    // Microseconds, the ticks timed: the tick, render pass with present, present, whole frame.
    std::vector<double> tick, render, present, frame;
    int mostThings = 0;
    int busiest = -1; // the tick index
    int ticks = 0;    // played in all
    bool won = false;
};

// Plays the level by its script, timing every tick, and keeps the TIMED ticks about the busiest.
Timings Play(int level, const LevelScript& script) {
    platform::Srand(1);
    Timings t;
    LevelWorldOptions options;
    options.level = level;
    options.frameMs = FRAME_MS;
    options.videoDriver = "offscreen";
    LevelWorld world(fs::path(TVEK_GAME_DIR), options);
    world.Build();
    // A win reads the Director and the hero as the game does.
    Links().levelEnd = ReportLevelEnd;
    LevelPilot pilot(script, world.Track());
    TheTickHooks().observe = Observe;
    std::vector<double> ticks, renders, presents, frames;
    for (int i = 0; i < MOST_TICKS && pilot.Outcome() < 0 && pilot.Failure().empty(); ++i) {
        pilot.Frame();
        renderSeconds = presentSeconds = 0.0;
        const Clock::time_point start = Clock::now();
        world.Tick();
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        frames.push_back(frame * 1e6);
        ticks.push_back((frame - renderSeconds) * 1e6);
        renders.push_back(renderSeconds * 1e6);
        presents.push_back(presentSeconds * 1e6);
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
    Links().levelEnd = nullptr;
    const int from = std::clamp(t.busiest - TIMED / 2, 0, std::max(0, t.ticks - TIMED));
    const int to = std::min(t.ticks, from + TIMED);
    t.tick.assign(ticks.begin() + from, ticks.begin() + to);
    t.render.assign(renders.begin() + from, renders.begin() + to);
    t.present.assign(presents.begin() + from, presents.begin() + to);
    t.frame.assign(frames.begin() + from, frames.begin() + to);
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

// "median / worst".
std::string MedianAndWorst(const std::vector<double>& values) {
    char text[64];
    std::snprintf(text, sizeof text, "%8.1f / %8.1f", Median(values), Worst(values));
    return text;
}

int TimeAndPrint(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i)
        levels.push_back(std::atoi(argv[i]));
    if (levels.empty()) levels = {0, 1, 2, 3, 4, 5, 6, 7};
    std::printf("level  ticks  busiest  things  %-22s  %-31s  %-24s  %s\n", "tick median/worst us",
                "render+present median/worst us", "present median/worst us",
                "frame median/worst us");
    for (const int level : levels) {
        const fs::path path =
            fs::path(TVEK_FIXTURES) / "play" / ("level" + std::to_string(level) + ".txt");
        if (!fs::exists(path)) {
            std::printf("%5d  no script\n", level);
            continue;
        }
        const LevelScript script = ReadLevelScript(path.string());
        const Timings timed = Play(level, script);
        std::printf("%5d  %5d  %7d  %6d  %-22s  %-31s  %-24s  %-21s  %s (%zu timed)\n", level,
                    timed.ticks, timed.busiest, timed.mostThings,
                    MedianAndWorst(timed.tick).c_str(), MedianAndWorst(timed.render).c_str(),
                    MedianAndWorst(timed.present).c_str(), MedianAndWorst(timed.frame).c_str(),
                    timed.won ? "won" : "not won", timed.tick.size());
    }
    std::printf("budgets: tick 200 us, frame 1000 us\n");
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.oneCore = true, .run = TimeAndPrint};
}
