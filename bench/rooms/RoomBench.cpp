// The eight rooms from the build's install tree, pinned to one core, in a 640 x 480 16-bit window
// under the SDL video driver in force (dummy unless set):
//
//   LoadGroup/LEVEL   requesting the room's data group and loading it (every picture, texture,
//                     model and collision tree of the room and the shared textures its sets
//                     name), then releasing and freeing it: what a level's start costs for its room
//   Frame/LEVEL       one simulation tick of the room with one piece of each furniture class and
//                     the camera in its middle, turning (tvek-display --room), then the window's
//                     message pump; "render us" is the tick's render pass alone
//
//   rooms_RoomBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RoomView.h"
#include "bench/BenchMain.h"
#include "bench/RenderPassTimer.h"
#include "data/files/GameData.h"
#include "framework/time/FramePacing.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"
#include "rooms/Room.h"
#include "rooms/RoomAssets.h"
#include "toolkit/ToolWindow.h"
#include "world/tick/TickHooks.h"

namespace {

const ScreenMode MODE(1, 16, 1, 1, 1, 0, true, false, 1, false);

void LoadGroup(benchmark::State& state) {
    const ToolWindow opened(MODE, WindowProc);
    SetDataScreenMode({16, 0, 1});
    const int group = RoomTableOf(static_cast<int>(state.range(0))).Group();
    for (auto _ : state) {
        RequestGroup(group);
        SyncGameData();
        ReleaseGroup(group);
        SyncGameData();
    }
}

void Frame(benchmark::State& state) {
    const ToolWindow opened(MODE, WindowProc);
    Window* window = opened.Get();
    UseFixedFrameTime(33);
    {
        RoomView view(*window, RoomKindOf(static_cast<int>(state.range(0))), 0);
        const RenderPassTimer render;
        int frame = 0;
        for (auto _ : state) {
            view.Draw(frame++);
            window->Handle()->PumpMessages();
        }
        if (render.Ticks() > 0) state.counters["render us"] = render.MicrosecondsPerTick();
        state.counters["pieces"] = view.FurnitureCount();
    }
    CapFrameRate();
}

int Cases(int&, char**) {
    for (int level = 0; level < ROOM_COUNT; ++level) {
        const std::string name = RoomTableOf(level).className;
        benchmark::RegisterBenchmark(("LoadGroup/" + name).c_str(), LoadGroup)
            ->Arg(level)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Frame/" + name).c_str(), Frame)
            ->Arg(level)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .cases = Cases};
}
