// The hallway of the build's install tree, with one piece of each of its furniture classes,
// pinned to one core, in a 640 x 480 16-bit window under SDL's dummy driver, with the sound
// system on a card that mixes on demand (the test kit's effects world):
//
//   Frame/empty   one simulation tick with its render pass, then the window's message pump, in
//                 the furnished hallway alone: what the props' frames are compared against.
//   Frame/unlit   the same with the stinkulator brewing and charging every second (its lines,
//                 its glob sounds, its four charge frames), its globs swelling and drifting
//                 (maxGlobs of the block, and one), and two furnace flames burning.
//   Frame/lit     the same once it is lit: the fire on top, a large explosion's puff above it
//                 at each new intent, its flickers and lit lines, still charging and ejecting.
// Each case first runs 15 s of game time, so the globs are all out and grown. "render us" is the
// tick's render pass alone, "visible" the most visible things the scene held (it allows 250),
// "globs" the most globs.
//
//   level_HallwayBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bench/BenchMain.h"
#include "bench/RenderPassTimer.h"
#include "characters/Tolvek.h"
#include "effects/Fire.h"
#include "effects/Glob.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/states/CharacterStates.h"
#include "level/LevelClasses.h"
#include "level/Stinkulator.h"
#include "program/Seams.h"
#include "render/window/Window.h"
#include "testkit/worlds/EffectWorld.h"
#include "world/things/VisibleThing.h"

namespace {

constexpr int HALLWAY = 6;
constexpr int FRAME_MS = 33;
constexpr int WARM_FRAMES = 15000 / FRAME_MS;

enum class Case { EMPTY, UNLIT, LIT };

void Frame(benchmark::State& state, Case which) {
    EffectWorld world(FRAME_MS, true, HALLWAY);
    LoadGoalPropParameters();
    if (which != Case::EMPTY) {
        stinkulatorParameters.chargePeriod = 1.0f;
        auto* stink = new Stinkulator(Position(0.0f, 0.0f, 80.0f), Orientation(SOUTH));
        new Fire(Position(-60.0f, 5.0f, 40.0f), 0.0f, NULLVECTOR);
        new Fire(Position(60.0f, 5.0f, 40.0f), 0.0f, NULLVECTOR);
        world.Tick();
        if (which == Case::LIT) {
            // As the lighting touch does it.
            stink->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
            stink->States()->ZapIntent(Stinkulator::IntentDefinition(Stinkulator::LIT));
            stink->States()->SetHandlerContext(0);
        }
        for (int i = 0; i < WARM_FRAMES; ++i)
            world.Tick();
    }
    const RenderPassTimer render;
    int most = 0, globs = 0;
    for (auto _ : state) {
        most = std::max(most, VisibleThing::Instances().CountInScene());
        globs = std::max(globs, Glob::Instances().CountInScene());
        world.Tick();
        world.GetWindow().Handle()->PumpMessages();
    }
    if (render.Ticks() > 0) state.counters["render us"] = render.MicrosecondsPerTick();
    state.counters["visible"] = most;
    state.counters["globs"] = globs;
}

int Cases(int&, char**) {
    InitializeClassIDs();
    RegisterEffectWorldClasses();
    RegisterLevelClasses();
    RegisterTolvekClass();
    FillLevelSeams();
    FillHeroSeams();
    benchmark::RegisterBenchmark("Frame/empty", Frame, Case::EMPTY)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/unlit", Frame, Case::UNLIT)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/lit", Frame, Case::LIT)->Unit(benchmark::kMicrosecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .cases = Cases};
}
