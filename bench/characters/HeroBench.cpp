// The hero in the most furnished room of the build's install tree (the room with the most
// furniture classes, one piece of each in a ring), flown by a scripted player on the test kit's
// hero world, headless, pinned to one core:
//
//   Tick/free     one simulation tick with the hero hovering in the room's open middle while the
//                 camera comes out from 1 to 10 behind it within the tick: 36 candidate places,
//                 each tested against every fixture of the room and found free.
//   Tick/blocked  the same with the hero backed against the room's wall, touching it, the camera
//                 going in from 10 to 1: 36 candidates, all blocked (the blocker found once, then
//                 tried first).
//   Steering/M    the hero's force pass alone in flight mode M, the stick in a corner: the stick
//                 polled and shaped, and the mode's steering.
//
// Times are the thread's own running time (a tick's "Time" too), so that a machine busy with
// other work slows the figures little; each step's figure is less the time a clock read takes. Counters: "hero us" the tick's state and force passes (the hero's handlers, its choice and its
// steering), "view us" the camera's placement (ComputeView), "render us" the render pass;
// "allocs" the allocations per tick of the whole tick, "force allocs" those of its force pass (the
// steering's), "missed" the ticks whose camera did not cross the whole range.
//
//   characters_HeroBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <time.h>

#include "bench/BenchMain.h"
#include "characters/Camera.h"
#include "characters/Tolvek.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/states/CharacterStates.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "testkit/worlds/HeroWorld.h"
#include "world/tick/TickHooks.h"

namespace {

std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The time this thread has run: on a shared machine the steps' figures are the hero's work, not
// the waits for a core.
struct Clock {
    using time_point = std::chrono::duration<double>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9);
    }
};

// The tick's steps, timed and counted through the tick's observer.
struct Steps {
    Clock::time_point stateStart, forceStart, viewStart, renderStart;
    long forceAllocationsAtStart = 0;
    double hero = 0.0, view = 0.0, render = 0.0;
    long forceAllocations = 0;

    static Steps* current;
    static void Observe(TickStep step, const Thing*) {
        Steps& s = *current;
        const auto now = Clock::now();
        switch (step) {
        case TickStep::STATE_PASS:
            s.stateStart = now;
            break;
        case TickStep::FORCE_PASS:
            s.forceStart = now;
            s.forceAllocationsAtStart = allocations.load(std::memory_order_relaxed);
            break;
        case TickStep::POLL_AFTER_FORCES:
            s.hero += (now - s.stateStart).count();
            s.forceAllocations +=
                allocations.load(std::memory_order_relaxed) - s.forceAllocationsAtStart;
            break;
        case TickStep::CAMERA_VIEW:
            s.viewStart = now;
            break;
        case TickStep::CLOCK:
            s.view += (now - s.viewStart).count();
            break;
        case TickStep::RENDER:
            s.renderStart = now;
            break;
        case TickStep::SOUND:
            s.render += (now - s.renderStart).count();
            break;
        default:
            break;
        }
    }
};
Steps* Steps::current = nullptr;

// What reading the clock adds to each step's figure, which a virtual machine makes large.
double clockReadUs = 0.0;

int MostFurnishedLevel() {
    int best = 0;
    for (int level = 1; level < 8; ++level)
        if (RoomKindOf(level).table.furniture.size() > RoomKindOf(best).table.furniture.size())
            best = level;
    return best;
}

// The hero past its intro, hovering in the most furnished room, and the two places it is put.
struct Setting {
    std::unique_ptr<HeroWorld> world;
    Tolvek* hero = nullptr;
    Position open, backed;

    explicit Setting(std::uint32_t buttons = 0, float x = 0.0f, float y = 0.0f) {
        HeroWorldOptions options;
        options.level = MostFurnishedLevel();
        options.room = true;
        world = std::make_unique<HeroWorld>(TVEK_GAME_DIR, options,
                                            std::vector<InputStep>{{0.0f, x, y, 0.0f, buttons}});
        hero = &world->AddHero(Position(0.0f, 60.0f, 0.0f), Orientation());
        for (int i = 0; i < 600 && hero->FlightMode() == FLIGHT_NONE; ++i)
            world->Tick();
        if (hero->FlightMode() == FLIGHT_NONE) Fail("the hero never left its intro");
        AllRooms* room = AllRooms::Of(AllRooms::Instances().HeadInScene());
        Camera& camera = world->TheCamera();
        const auto allFree = [&](const Position& at) {
            PlaceHero(at);
            for (float d = 1.0f; d <= 10.0f; d += 0.25f)
                if (camera.IsBlocked(hero->RelativePosition(-d, 1.0f, 0.0f))) return false;
            return true;
        };
        const auto allBlocked = [&](const Position& at) {
            PlaceHero(at);
            for (float d = 1.0f; d <= 10.0f; d += 0.25f)
                if (!camera.IsBlocked(hero->RelativePosition(-d, 1.0f, 0.0f))) return false;
            return true;
        };
        bool found = false;
        for (float y = 20.0f; y <= 200.0f && !found; y += 10.0f) {
            open = Position(0.0f, y, 0.0f);
            found = !room->IsSphereViolation(open, 2.25f) && allFree(open);
        }
        if (!found) Fail("no open place in the room's middle");
        found = false;
        for (float z = 0.0f; z > -2000.0f && !found; z -= 0.5f) {
            backed = Position(open.x, open.y, z);
            // The hero's own sphere reaches further back than the nearest candidate's: backed
            // against a wall, it touches it.
            found = !room->IsSphereViolation(backed, 0.01f) && allBlocked(backed);
        }
        if (!found) Fail("no place with a wall right behind the hero");
        PlaceHero(open);
    }

    void PlaceHero(const Position& at) {
        hero->Place(at, Orientation());
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
    }

    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "characters_HeroBench: %s\n", why);
        std::_Exit(1);
    }
};

// From 1 to 10 (free) or from 10 to 1 (blocked) within each timed tick.
void Tick(benchmark::State& state) {
    const bool blocked = state.range(0) != 0;
    Setting setting;
    Camera& camera = setting.world->TheCamera();
    Steps steps;
    Steps::current = &steps;
    TheTickHooks().observe = Steps::Observe;
    long ticks = 0, missed = 0, tickAllocations = 0;
    Position p;
    Orientation o;
    for (auto _ : state) {
        setting.PlaceHero(blocked ? setting.open : setting.backed);
        camera.ComputeView(p, o);
        const float from = camera.Distance();
        setting.PlaceHero(blocked ? setting.backed : setting.open);
        const long before = allocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        setting.world->Tick();
        state.SetIterationTime((Clock::now() - start).count());
        tickAllocations += allocations.load(std::memory_order_relaxed) - before;
        ++ticks;
        if (from != (blocked ? 10.0f : 1.0f) || camera.Distance() != (blocked ? 1.0f : 10.0f))
            ++missed;
    }
    TheTickHooks().observe = nullptr;
    const double n = static_cast<double>(ticks);
    state.counters["hero us"] = steps.hero * 1e6 / n - clockReadUs;
    state.counters["view us"] = steps.view * 1e6 / n - clockReadUs;
    state.counters["render us"] = steps.render * 1e6 / n - clockReadUs;
    state.counters["allocs"] = static_cast<double>(tickAllocations) / n;
    state.counters["force allocs"] = static_cast<double>(steps.forceAllocations) / n;
    state.counters["missed"] = static_cast<double>(missed);
    state.counters["fixtures"] = Fixture::Instances().CountInScene();
}

// The force pass of the hero alone, in flight mode 1 to 4.
void Steering(benchmark::State& state) {
    static const std::uint32_t BUTTONS[5] = {0, 1, 4, 2, 0};
    const auto mode = static_cast<std::int32_t>(state.range(0));
    Setting setting(BUTTONS[mode], 1.0f, 1.0f);
    Tolvek& hero = *setting.hero;
    for (int i = 0; i < 200 && hero.FlightMode() != mode; ++i)
        setting.world->Tick();
    if (hero.FlightMode() != mode) Setting::Fail("the hero never took the flight mode");
    const long before = allocations.load(std::memory_order_relaxed);
    long calls = 0;
    for (auto _ : state) {
        hero.force = hero.torque = hero.impulse = NULLVECTOR;
        hero.States()->RunAfterHandlers(hero, hero.HandlerFlags());
        benchmark::DoNotOptimize(hero.torque);
        ++calls;
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.load(std::memory_order_relaxed) - before) /
        static_cast<double>(calls);
}

int Cases(int&, char**) {
    InitializeClassIDs();
    RegisterRoomClasses();
    std::printf("the most furnished room: %s, %zu furniture classes\n",
                RoomKindOf(MostFurnishedLevel()).id.Name(),
                RoomKindOf(MostFurnishedLevel()).table.furniture.size());
    double read = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const auto a = Clock::now();
        read += (Clock::now() - a).count();
    }
    clockReadUs = read * 1e6 / 10000.0;
    std::printf("reading the thread's clock: %.2f us (taken off each step's figure)\n",
                clockReadUs);
    benchmark::RegisterBenchmark("Tick/free", Tick)->Arg(0)->UseManualTime()->Unit(
        benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tick/blocked", Tick)->Arg(1)->UseManualTime()->Unit(
        benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Steering", Steering)
        ->DenseRange(1, 4)
        ->Unit(benchmark::kNanosecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .cases = Cases};
}
