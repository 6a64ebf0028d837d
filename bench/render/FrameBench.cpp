// Whole frames of a scene as the game shows them: everything the scene does in a frame (for the
// 3D test scene: clear, render, present through the window), then the window's message pump,
// under the SDL video driver in force (dummy unless set), pinned to one core.
//
//   render_FrameBench [--scene NAME] [--bits 16|8] [benchmark flags...]
//
// Scenes: "3d", the test scene of tvek-display. A scene is a name in SCENES below with what
// builds it and what draws one frame.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scene3D.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"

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
};

std::string sceneName = "3d";
int bits = 16;

void WholeFrame(benchmark::State& state) {
    CreateGlobalInterfaces(Globals());
    EnumerateDisplayModes(Globals().directDraw.get());
    // Windowed 16-bit, or 8-bit full screen (the desktop has 16 bits), 640 x 480.
    const ScreenMode mode(bits == 8 ? 2 : 1, bits, 1, 1, 1, 0, true, false, 1, false);
    auto window = std::make_unique<Window>(mode, 0, false, WindowProc);
    Globals().window = window.get();
    std::shared_ptr<void> keep;
    std::function<void(int)> draw;
    for (const SceneEntry& entry : SCENES)
        if (sceneName == entry.name) draw = entry.build(*window, keep);
    int frame = 0;
    for (auto _ : state) {
        draw(frame++);
        window->Handle()->PumpMessages();
    }
    state.counters["update method"] = window->GetDirectDraw()->UpdateMethod();
    draw = nullptr;
    keep.reset();
    Globals().window = nullptr;
    window.reset();
    Globals().windowHandle = nullptr;
    FreeDisplayModes();
    ReleaseGlobalInterfaces(Globals());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
            sceneName = argv[++i];
        else if (std::strcmp(argv[i], "--bits") == 0 && i + 1 < argc)
            bits = std::atoi(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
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
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // One core, the last this process may use.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int c = CPU_SETSIZE - 1; c >= 0; --c)
        if (CPU_ISSET(c, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(c, &one);
            sched_setaffinity(0, sizeof one, &one);
            break;
        }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RegisterBenchmark(("WholeFrame/" + sceneName + "/" + std::to_string(bits)).c_str(),
                                 WholeFrame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
