// The area weapons in the living room of the build's install tree, with one piece of each of its
// furniture classes, pinned to one core, in a 640 x 480 16-bit window under SDL's dummy driver,
// with the sound system on a card that mixes on demand (the test kit's effects world):
//
//   Frame   one simulation tick with its render pass, then the window's message pump, while a bug
//           shield throws out twenty bugs held inside it (ten good, ten robot: every 0.5 s twenty
//           flashes), a pesticide cloud spreads among them (a new one as soon as it has gone),
//           and every 2 s two mortars burst on bugs waiting at their launch points (each twenty
//           pieces of shrapnel and two explosions). "render us" is the tick's render pass alone,
//           "visible" the most visible things the scene held (it allows 250).
//
//   effects_AreaWeaponsBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/RenderPassTimer.h"
#include "effects/BugShield.h"
#include "effects/Mortar.h"
#include "effects/PesticideCloud.h"
#include "framework/objects/InitializeClassIDs.h"
#include "render/window/Window.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/things/VisibleThing.h"

namespace {

constexpr int LIVING_ROOM = 3;
constexpr int BUGS = 20;
// Frames of 33 ms between two volleys of mortars.
constexpr int VOLLEY_FRAMES = 60;

void Frame(benchmark::State& state) {
    EffectWorld world(33, true, LIVING_ROOM);
    const Position centre(0.0f, 40.0f, 30.0f);
    new BugShield(centre);
    // The bugs stand on a ring inside the shield and are put back after every throw.
    std::vector<AllPlayers*> bugs;
    std::vector<Position> places;
    for (int i = 0; i < BUGS; ++i) {
        const float angle = static_cast<float>(i) * TWO_PI / BUGS;
        const Position at =
            centre +
            Vector(std::sin(angle), 0.1f * static_cast<float>(i % 3), std::cos(angle)) * 30.0f;
        places.push_back(at);
        if (i % 2 == 0)
            bugs.push_back(NewGoodBugStandIn("bug", at));
        else
            bugs.push_back(NewRoboBugStandIn("robot", at));
    }
    const Position launches[2] = {centre + Vector(-60.0f, -10.0f, 80.0f),
                                  centre + Vector(60.0f, -10.0f, 80.0f)};
    // A bug waits at each launch point: the mortar bursts at its first contact.
    AllPlayers* targets[2] = {NewRoboBugStandIn("target", launches[0]),
                              NewRoboBugStandIn("target", launches[1])};
    Smart<Thing> cloud;
    const RenderPassTimer render;
    int most = 0, frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < BUGS; ++i) {
            bugs[static_cast<std::size_t>(i)]->SetVelocity(NULLVECTOR, NULLVECTOR);
            bugs[static_cast<std::size_t>(i)]->SetPlacement(places[static_cast<std::size_t>(i)],
                                                            Orientation(NORTH));
        }
        if (!cloud.IsValid()) cloud = Smart<Thing>(new PesticideCloud(centre + UP * 10.0f, 0));
        if (frame++ % VOLLEY_FRAMES == 0)
            for (int i = 0; i < 2; ++i) {
                targets[i]->SetVelocity(NULLVECTOR, NULLVECTOR);
                targets[i]->SetPlacement(launches[i], Orientation(NORTH));
                new Mortar(launches[i], NULLVECTOR);
            }
        most = std::max(most, VisibleThing::Instances().CountInScene());
        world.Tick();
        world.GetWindow().Handle()->PumpMessages();
    }
    if (render.Ticks() > 0) state.counters["render us"] = render.MicrosecondsPerTick();
    state.counters["visible"] = most;
}

int Cases(int&, char**) {
    InitializeClassIDs();
    RegisterWeaponWorldClasses();
    benchmark::RegisterBenchmark("Frame", Frame)->Unit(benchmark::kMicrosecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .cases = Cases};
}
