// The garage of the build's install tree with its furniture, pinned to one core, under SDL's
// dummy driver (the test kit's effects world), one simulation tick with its render pass each:
//
//   empty garage  a stand-in Director and a stand-in hero (a Tolvek) hovering in the middle;
//   garage crowd  the same with 6 Easy stat spitters on their bases, 10 Easy attack spitters,
//                 10 Easy bucky bugs and 5 Food1 (tvek-sim's garage scenario), hunting and
//                 shooting at the hero;
//   alert chain   the empty garage with 20 Easy attack spitters in a cluster, each within 40 of
//                 every other; letter 3 to one of them bursts it in the next tick and the other
//                 19 (told by its alert) in the tick after: that tick is timed, with the ticks
//                 before and after it.
//
// Each run builds the world afresh and times --ticks ticks of 33 ms after --warm untimed ones;
// it prints the median and the 99th percentile of the tick times, the median over the runs.
//
//   robobugs_SpitterGarageBench [--runs N] [--ticks N] [--warm N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/BenchMain.h"
#include "framework/objects/InitializeClassIDs.h"
#include "platform/clock/Clock.h"
#include "render/window/Window.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/StatSpitter.h"
#include "testkit/standins/SpitterStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double Percentile99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(v.size())) - 1));
    return v[i];
}

double TimedTick(EffectWorld& world, HeroStandIn& hero) {
    hero.SetVelocity(NULLVECTOR, NULLVECTOR);
    hero.SetPlacement(GARAGE_MIDDLE, Orientation(NORTH));
    const Clock::time_point start = Clock::now();
    world.Tick();
    world.GetWindow().Handle()->PumpMessages();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct Run {
    std::vector<double> tickUs;
    int thingsFirst = 0, thingsLast = 0;
};

int Things() {
    return Thing::Instances().CountInScene();
}

Run Steady(bool crowd, int warm, int ticks, unsigned seed) {
    platform::Srand(seed);
    EffectWorld world(33, true);
    HeroStandIn* hero = BuildGarageCrowd(crowd);
    Run run;
    for (int t = 0; t < warm; ++t)
        TimedTick(world, *hero);
    run.thingsFirst = Things();
    for (int t = 0; t < ticks; ++t)
        run.tickUs.push_back(TimedTick(world, *hero));
    run.thingsLast = Things();
    return run;
}

// The ticks about the burst: the one before the letter is read, the first burst, the 19, the
// one after.
struct Chain {
    double before, first, burst, after;
    int burstThings;
};

Chain AlertChain(int warm, unsigned seed) {
    platform::Srand(seed);
    EffectWorld world(33, true);
    HeroStandIn* hero = BuildGarageCrowd(false);
    // A cluster in a sphere of radius 18 beside the hero, out of his way.
    std::vector<AttackSpitter*> cluster;
    const Position centre = GARAGE_MIDDLE + EAST * 150.0f;
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * 2.39996f; // the golden angle
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 20.0f;
        const float r = std::sqrt(1.0f - y * y);
        cluster.push_back(NewAttackSpitter(
            SpitterKind::EASY, centre + Vector(std::cos(a) * r, y, std::sin(a) * r) * 18.0f,
            Orientation(WEST), NULLVECTOR));
    }
    for (int t = 0; t < warm; ++t)
        TimedTick(world, *hero);
    Chain chain{};
    chain.before = TimedTick(world, *hero);
    cluster[0]->SendMail(nullptr, 3, StateArgs(), 0.0f);
    TimedTick(world, *hero); // the letter is due, not yet read
    chain.first = TimedTick(world, *hero);
    chain.burst = TimedTick(world, *hero);
    chain.burstThings = Things();
    chain.after = TimedTick(world, *hero);
    return chain;
}

int TimeAndPrint(int argc, char** argv) {
    InitializeClassIDs();
    RegisterSpitterWorldClasses();
    const auto [runs, ticks, warm] = TickRunsOf(argc, argv, {5, 600, 60});
    PrintTickRuns({runs, ticks, warm});
    for (bool crowd : {false, true}) {
        std::vector<double> medians, p99s;
        Run last;
        for (int r = 0; r < runs; ++r) {
            last = Steady(crowd, warm, ticks, 1234u + static_cast<unsigned>(r));
            medians.push_back(Median(last.tickUs));
            p99s.push_back(Percentile99(last.tickUs));
        }
        std::printf("%-13s median tick %8.1f (runs %7.1f..%7.1f)  99th percentile %8.1f  things "
                    "%d to %d (last run)\n",
                    crowd ? "garage crowd" : "empty garage", Median(medians),
                    *std::min_element(medians.begin(), medians.end()),
                    *std::max_element(medians.begin(), medians.end()), Median(p99s),
                    last.thingsFirst, last.thingsLast);
    }
    std::vector<double> before, first, burst, after;
    int things = 0;
    for (int r = 0; r < runs; ++r) {
        const Chain c = AlertChain(warm, 4321u + static_cast<unsigned>(r));
        before.push_back(c.before);
        first.push_back(c.first);
        burst.push_back(c.burst);
        after.push_back(c.after);
        things = c.burstThings;
    }
    std::printf("alert chain   tick before %8.1f  first burst %8.1f  19 bursts %8.1f (%d things "
                "after it)  tick after %8.1f  (medians of runs)\n",
                Median(before), Median(first), Median(burst), things, Median(after));
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .run = TimeAndPrint};
}
