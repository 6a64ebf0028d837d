// The passing effects in the garage of the build's install tree, with one piece of each of its
// furniture classes, pinned to one core, in a 640 x 480 16-bit window under SDL's dummy driver,
// with the sound system on a card that mixes on demand (the test kit's effects world):
//
//   Frame/N   one simulation tick with its render pass, then the window's message pump, with N
//             effects alive: as they end, new ones take their places, a mix of every visible
//             kind (explosions, fragments, large pieces, clouds, drops of spray, smoke, sparkles,
//             static balls, lightnings, shields) scattered in front of the camera. N = 0 is the
//             furnished room alone; the largest N fills the scene to the 250 visible things it
//             allows. "render us" is the tick's render pass alone, "visible" the things it held.
//
//   effects_EffectsBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/RenderPassTimer.h"
#include "effects/BigShrapnel.h"
#include "effects/Cloud.h"
#include "effects/Explosion.h"
#include "effects/Lightning.h"
#include "effects/NuclearExplosion.h"
#include "effects/Shrapnel.h"
#include "effects/Smoke.h"
#include "effects/Sparkle.h"
#include "effects/Spray.h"
#include "effects/StaticBall.h"
#include "effects/StaticShield.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Smart.h"
#include "render/window/Window.h"
#include "testkit/worlds/EffectWorld.h"
#include "world/things/VisibleThing.h"
#include "world/tick/SimulationTick.h"

namespace {

// A fixed sequence of places in front of the camera, the same on every run.
class Places {
public:
    float Next(float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }
    Position Any() { return Position(Next(-40.0f, 40.0f), Next(2.0f, 40.0f), Next(-20.0f, 60.0f)); }

private:
    std::uint32_t state = 12345;
};

Thing* NewEffect(int kind, Places& at) {
    const Position where = at.Any();
    const Vector drift(at.Next(-10.0f, 10.0f), at.Next(-5.0f, 10.0f), at.Next(-10.0f, 10.0f));
    switch (kind % 11) {
    case 0:
        return new Explosion(where, 10.0f, BLAST_NONE);
    case 1:
        return new Shrapnel(where, drift * 0.3f, kind % 3);
    case 2:
        return new BigShrapnel(where, Orientation(), drift, Vector(0.0f, 3.0f, 0.0f), kind % 3);
    case 3:
        return new Cloud(where, drift * 0.3f);
    case 4:
        return new Smoke(where);
    case 5:
        return new Spray(where, Orientation(Direction(drift + Vector(0.0f, 0.0f, 0.1f))));
    case 6:
        return new Sparkle(where, drift);
    case 7:
        return new StaticBall(where, drift, 0.9f);
    case 8:
        return new Lightning(where, Orientation(EAST));
    case 9:
        return new StaticShield(where, Orientation(SOUTH));
    default:
        return new NuclearExplosion(where);
    }
}

void Frame(benchmark::State& state) {
    EffectWorld world(33, true);
    const int scenery = VisibleThing::Instances().CountInScene();
    const int live =
        state.range(0) < 0 ? MAXIMUM_VISIBLE_THINGS - scenery : static_cast<int>(state.range(0));
    std::vector<Smart<Thing>> effects;
    Places at;
    int made = 0;
    const RenderPassTimer render;
    int most = 0;
    for (auto _ : state) {
        std::erase_if(effects, [](const Smart<Thing>& e) { return !e.IsValid(); });
        while (static_cast<int>(effects.size()) < live)
            effects.emplace_back(NewEffect(made++, at));
        most = std::max(most, VisibleThing::Instances().CountInScene());
        world.Tick();
        world.GetWindow().Handle()->PumpMessages();
    }
    if (render.Ticks() > 0) state.counters["render us"] = render.MicrosecondsPerTick();
    state.counters["effects"] = live;
    state.counters["visible"] = most;
}

int Cases(int&, char**) {
    InitializeClassIDs();
    RegisterEffectWorldClasses();
    // -1: as many as the scene allows.
    benchmark::RegisterBenchmark("Frame", Frame)
        ->Arg(0)
        ->Arg(50)
        ->Arg(150)
        ->Arg(-1)
        ->Unit(benchmark::kMicrosecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .cases = Cases};
}
