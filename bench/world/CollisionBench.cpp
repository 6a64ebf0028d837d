// The collision pass in a furnished room: a room of 20 x 10 x 20 with twelve pieces of furniture on
// its floor, and 50 to 400 balls of radius 0.5 flying about it at up to 6 units a second, without
// drag, fall or friction and with elasticity 1, as have the room and the furniture, so that they
// keep bouncing. Each ball collides with the balls, the room and the furniture, as a character of
// the game does. Each iteration moves every ball for one frame of 33 ms (not timed) and then
// times DetectCollisions. The pass examines every pair of balls and every ball with each of the
// 13 fixed things: n(n - 1)/2 + 13n pairs for n balls.
#include "bench/BenchMain.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/time/FrameTiming.h"
#include "testkit/worlds/CollisionWorld.h"
#include "world/things/PhysicalThing.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr float DT = 0.033f;

// The motion steps of the tick; the clock advances after the pass.
void Move() {
    dt = DT;
    MovingThing::InstanceList& movers = MovingThing::Instances();
    for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
        m->ApplyForces(DT);
    for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
        m->Integrate(DT);
}

void BM_DetectCollisionsInAFurnishedRoom(benchmark::State& state) {
    static const bool classes = (InitializeClassIDs(), true);
    (void)classes;
    CollisionWorld world;
    std::vector<PhysicalThing*> fixed = {&world.AddRoom(Position(0, 5, 0), Vector(10, 5, 10))};
    const ClassID* kinds[] = {&TABLE_ID, &CHAIR_ID, &SHELF_ID};
    for (int i = 0; i < 12; ++i) {
        const float x = -7.5f + 5.0f * static_cast<float>(i % 4);
        const float z = -5.0f + 5.0f * static_cast<float>(i / 4);
        const Vector half(1.0f + 0.25f * static_cast<float>(i % 3), 1.0f, 1.0f);
        fixed.push_back(&world.AddFurniture(*kinds[i % 3], Position(x, half.y, z), half));
    }
    for (PhysicalThing* piece : fixed) {
        piece->SetElasticity(1.0f);
        piece->SetFriction(0.0f);
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-9.5f, 9.5f), up(2.5f, 9.5f), speed(-3.5f, 3.5f);
    for (int i = 0; i < state.range(0); ++i) {
        Ball& ball =
            world.AddBall("ball", 0.5f, Position(across(random), up(random), across(random)),
                          Vector(speed(random), speed(random), speed(random)));
        ball.MakeElastic();
    }
    // Past the first frames, whose overlaps come from the random placing.
    for (int frame = 0; frame < 30; ++frame) {
        Move();
        PhysicalThing::DetectCollisions();
        AdvanceGameClock();
    }
    long exchanges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Move();
        state.ResumeTiming();
        PhysicalThing::DetectCollisions();
        state.PauseTiming();
        PhysicalThing::InstanceList& things = PhysicalThing::Instances();
        for (PhysicalThing* p = things.HeadInScene(); p; p = things.Next(p))
            exchanges += p->ExchangeCount();
        AdvanceGameClock();
        state.ResumeTiming();
    }
    state.counters["things"] = static_cast<double>(PhysicalThing::Instances().CountInScene());
    // A thing's count per pass: each exchange with a ball counts twice, with furniture once.
    state.counters["exchanges/pass"] = benchmark::Counter(static_cast<double>(exchanges) / 2.0,
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DetectCollisionsInAFurnishedRoom)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

} // namespace

Bench ThisBench() {
    return {};
}
