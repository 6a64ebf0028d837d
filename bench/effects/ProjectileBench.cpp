// The collision pass with projectiles in flight, in the garage of the build's install tree with
// one piece of each of its furniture classes, pinned to one core, in the test kit's effects world:
//
//   DetectCollisions/N   the collision pass of a simulation tick of 33 ms with N projectiles in
//                        flight, half of them the hero's spits (which bounce off the room and the
//                        furniture), half Davur's laser beams (which end at the first thing they
//                        touch, leaving a fire): as they end, new ones take their places, fired
//                        from a fixed sequence of points in the room's middle in all directions.
//                        N = 0 is the furnished room alone. Only the pass is timed (manual time,
//                        from the tick's start of the collision step to that of the next step);
//                        "things" counts the physical things of the scene, "fires" the fires
//                        the beams left burning at the end.
//
//   effects_ProjectileBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchMain.h"
#include "effects/Fire.h"
#include "effects/LaserBeam.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Smart.h"
#include "testkit/worlds/EffectWorld.h"
#include "world/things/PhysicalThing.h"
#include "world/tick/TickHooks.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point passStart;
double passSeconds = 0.0;

void Observe(TickStep step, const Thing*) {
    if (step == TickStep::COLLISIONS)
        passStart = Clock::now();
    else if (step == TickStep::CAMERA_VIEW)
        passSeconds = std::chrono::duration<double>(Clock::now() - passStart).count();
}

// A fixed sequence of numbers, the same on every run.
class Draw {
public:
    float Next(float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state = 2024;
};

Thing* NewProjectile(int n, Draw& draw) {
    const Position from(draw.Next(-30.0f, 30.0f), draw.Next(10.0f, 60.0f), draw.Next(-30.0f, 30.0f));
    const Direction heading(Vector(draw.Next(-1.0f, 1.0f), draw.Next(-0.5f, 0.5f),
                                   draw.Next(-1.0f, 1.0f)) +
                            Vector(0.0f, 0.0f, 0.01f));
    if (n % 2 == 0)
        return new TolvekSpit(from, Orientation(heading), heading * 80.0f, HERO_SPIT_RANGE);
    return new LaserBeam(from, Orientation(heading), 80.0f);
}

void DetectCollisions(benchmark::State& state) {
    EffectWorld world(33, true);
    const int inFlight = static_cast<int>(state.range(0));
    std::vector<Smart<Thing>> flying;
    Draw draw;
    int made = 0;
    TheTickHooks().observe = Observe;
    for (auto _ : state) {
        std::erase_if(flying, [](const Smart<Thing>& p) { return !p.IsValid(); });
        while (static_cast<int>(flying.size()) < inFlight)
            flying.emplace_back(NewProjectile(made++, draw));
        world.Tick();
        state.SetIterationTime(passSeconds);
    }
    TheTickHooks().observe = nullptr;
    state.counters["in flight"] = inFlight;
    state.counters["things"] = PhysicalThing::Instances().CountInScene();
    state.counters["fires"] = Fire::Instances().CountInScene();
}

int Cases(int&, char**) {
    InitializeClassIDs();
    RegisterEffectWorldClasses();
    benchmark::RegisterBenchmark("DetectCollisions", DetectCollisions)
        ->Arg(0)
        ->Arg(20)
        ->Arg(60)
        ->Iterations(300) // ten seconds of play each: the spits and beams renew several times
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .cases = Cases};
}
