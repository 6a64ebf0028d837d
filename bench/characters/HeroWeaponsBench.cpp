// The hero's weapons on the test kit's hero world, headless, pinned to one core:
//
//   FindDoable/N  the hero's target search of one tick, among N doable stand-ins (agents, so that
//                 none is drawn) spread over a cube of 200 around the hero, each doable within 10
//                 of it: about one in twenty holds the hero.
//   Bumps/N       one simulation tick in which the hero handles N queued contacts: bounces off
//                 furniture stand-ins, half hard enough for the light bump's sound, none for the
//                 Bumped action. N = 0 is the same tick without contacts.
//
// Times are the thread's own running time.
//
//   characters_HeroWeaponsBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <time.h>

#include "bench/BenchMain.h"
#include "characters/Tolvek.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/states/CharacterStates.h"
#include "testkit/standins/HeroStandIns.h"
#include "testkit/worlds/HeroWorld.h"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<HeroWorld> FlyingHero(Tolvek*& hero) {
    HeroWorldOptions options;
    options.level = 3;
    auto world = std::make_unique<HeroWorld>(TVEK_GAME_DIR, options);
    hero = &world->AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    for (int i = 0; i < 3; ++i)
        world->Tick();
    return world;
}

void FindDoableBench(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Tolvek* hero = nullptr;
    auto world = FlyingHero(hero);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
    for (int i = 0; i < n; ++i)
        NewHeroTarget<TrapStandIn>(TARGET_PROP_CLASS_ID,
                                   hero->GetPosition() + Vector(spread(random),
                                                                spread(random) * 0.05f,
                                                                spread(random) * 0.1f + 5.0f),
                                   10.0f);
    long found = 0, calls = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        hero->FindTarget(Tolvek::FLYING);
        state.SetIterationTime(ThreadSeconds() - start);
        found += hero->target.IsValid() ? 1 : 0;
        ++calls;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(calls);
}

void BumpsBench(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Tolvek* hero = nullptr;
    auto world = FlyingHero(hero);
    std::vector<TargetProp*> props;
    for (int i = 0; i < n; ++i)
        props.push_back(NewHeroTarget<TargetProp>(
            TARGET_PROP_CLASS_ID, Position(10.0f * static_cast<float>(i), 0.0f, 300.0f), 0.0f));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            auto bump = std::make_unique<BumpInfo>();
            bump->kind = 0;
            bump->impulse = i % 2 ? 50.0f : 10.0f;
            bump->otherClass = TARGET_PROP_CLASS_ID;
            bump->other = Smart<Thing>(props[static_cast<std::size_t>(i)]);
            hero->States()->QueueBump(std::move(bump));
        }
        const double start = ThreadSeconds();
        world->Tick();
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

int Cases(int&, char**) {
    InitializeClassIDs();
    RegisterHeroStandInClasses();
    benchmark::RegisterBenchmark("FindDoable", FindDoableBench)
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000)
        ->UseManualTime()
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("Bumps", BumpsBench)
        ->Arg(0)
        ->Arg(20)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .cases = Cases};
}
