// Whole frames of a scene as the game shows them: everything the scene does in a frame (for the
// 3D test scene: clear, render, present through the window; for the play scene: one simulation
// tick, which renders and presents), then the window's message pump, under the SDL video and
// audio drivers in force (dummy unless set), pinned to one core.
//
//   render_FrameBench [--scene NAME] [--bits 16|8] [benchmark flags...]
//
// Scenes: "3d", the test scene of tvek-display; "play", its play scene, at a fixed frame time of
// 33 ms and unpaced. A scene is a name in SCENES below with what builds it and what draws one
// frame. A scene run by the tick also reports, per frame, the time of the render pass (culling,
// room, scene, things drawn on their own, present) and of the rest of the tick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

#include "PlayScene.h"
#include "Scene3D.h"
#include "bench/BenchMain.h"
#include "framework/time/FramePacing.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"
#include "toolkit/ToolWindow.h"
#include "world/tick/TickHooks.h"

namespace {

struct SceneEntry {
    const char* name;
    // Builds the scene on the window and gives back what draws frame n.
    std::function<std::function<void(int)>(Window&, std::shared_ptr<void>&)> build;
};

const SceneEntry SCENES[] = {
    {"3d",
     [](Window& window, std::shared_ptr<void>& keep) {
         auto scene = std::make_shared<Scene3D>(window);
         keep = scene;
         return std::function<void(int)>([scene](int frame) { scene->Draw(frame); });
     }},
    {"play",
     [](Window& window, std::shared_ptr<void>& keep) {
         UseFixedFrameTime(33);
         auto scene = std::make_shared<PlayScene>(window);
         keep = scene;
         return std::function<void(int)>([scene](int frame) { scene->Draw(frame); });
     }},
};

// The time spent in the tick's steps, from the tick's own observer: the render pass runs from
// the start of its step to the start of the sound tick's. The processor time of this thread, as
// the benchmark's own CPU column, so that other work on a busy machine does not count.
double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
double tickStart = 0.0, renderStart = 0.0;
double tickSeconds = 0.0, renderSeconds = 0.0;
long ticks = 0;

// Read at four steps only: the clock costs a system call.
void TimeSteps(TickStep step, const Thing*) {
    if (step == TickStep::BEGIN) {
        tickStart = ThreadSeconds();
        ++ticks;
    } else if (step == TickStep::RENDER) {
        renderStart = ThreadSeconds();
    } else if (step == TickStep::SOUND) {
        renderSeconds += ThreadSeconds() - renderStart;
    } else if (step == TickStep::CLOCK) {
        tickSeconds += ThreadSeconds() - tickStart;
    }
}

std::string sceneName = "3d";
int bits = 16;

void WholeFrame(benchmark::State& state) {
    // Windowed 16-bit, or 8-bit full screen (the desktop has 16 bits), 640 x 480.
    const ScreenMode mode(bits == 8 ? 2 : 1, bits, 1, 1, 1, 0, true, false, 1, false);
    const ToolWindow opened(mode, WindowProc);
    Window* window = opened.Get();
    if (!window) {
        state.SkipWithError("the display does not offer the mode");
        return;
    }
    std::shared_ptr<void> keep;
    std::function<void(int)> draw;
    for (const SceneEntry& entry : SCENES)
        if (sceneName == entry.name) draw = entry.build(*window, keep);
    int frame = 0;
    TheTickHooks().observe = TimeSteps;
    tickSeconds = renderSeconds = 0.0;
    ticks = 0;
    for (auto _ : state) {
        draw(frame++);
        window->Handle()->PumpMessages();
    }
    TheTickHooks().observe = nullptr;
    state.counters["update method"] = window->GetDirectDraw()->UpdateMethod();
    if (ticks > 0) {
        // Processor microseconds per tick; "tick" is the whole tick but its render pass.
        state.counters["render us"] = renderSeconds * 1e6 / static_cast<double>(ticks);
        state.counters["tick us"] =
            (tickSeconds - renderSeconds) * 1e6 / static_cast<double>(ticks);
    }
    draw = nullptr;
    keep.reset();
    CapFrameRate();
}

// --scene and --bits taken out of the arguments; the rest are the library's.
int Cases(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
            sceneName = argv[++i];
        else if (std::strcmp(argv[i], "--bits") == 0 && i + 1 < argc)
            bits = std::atoi(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    bool known = false;
    for (const SceneEntry& entry : SCENES)
        known = known || sceneName == entry.name;
    if (!known || (bits != 8 && bits != 16)) {
        std::fprintf(stderr, "usage: render_FrameBench [--scene NAME] [--bits 16|8] "
                             "[benchmark flags...]\nscenes:");
        for (const SceneEntry& entry : SCENES)
            std::fprintf(stderr, " %s", entry.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    benchmark::RegisterBenchmark(("WholeFrame/" + sceneName + "/" + std::to_string(bits)).c_str(),
                                 WholeFrame)
        ->Unit(benchmark::kMicrosecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .dummyAudio = true, .oneCore = true, .cases = Cases};
}
