// The robot bugs in the living room of the build's install tree, with one piece of each of its
// furniture classes, pinned to one core, under SDL's dummy driver (the test kit's effects world):
//
//   hero alone   one simulation tick with its render pass, a stand-in hero (a Tolvek) flying a
//                slow circle through the room's middle;
//   bugs         the same with four transport grubs before a stand-in nid door that stays shut
//                (so that they stay: they load, wait and queue), stand-ins of the Director and
//                the dad zone, and ten bucky bugs of each class on a ring about the hero, chasing
//                it (some burst by it on the way);
//   bugs, timed  the same again with each of the bucky bugs' furniture line tests timed.
//
// Each run builds the world afresh and times --ticks ticks of 33 ms after --warm untimed ones;
// it prints the median and the worst tick, and for the timed case the line tests' calls a tick
// and their share of the tick time (their sum over the sum of the ticks). The line test is
// wrapped at link time (see CMakeLists.txt): the bugs' calls reach the wrapper below, which
// calls the game's own function; in the first two cases the wrapper only forwards.
//
//   robobugs_RoboBugBench [--runs N] [--ticks N] [--warm N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "framework/objects/InitializeClassIDs.h"
#include "platform/clock/Clock.h"
#include "render/window/Window.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/TransportGrub.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/groups/AllPlayers.h"

namespace {

using Clock = std::chrono::steady_clock;

bool timing = false;
long long lineCalls = 0;
Clock::duration lineTime{};

} // namespace

// The link-time wrapper of AllPlayers::IsLineClearOfFurniture (this is the member's first
// argument).
extern "C" bool __real__ZN10AllPlayers22IsLineClearOfFurnitureERK5SmartI5ThingE(
    AllPlayers* self, const Smart<Thing>& target);
extern "C" bool __wrap__ZN10AllPlayers22IsLineClearOfFurnitureERK5SmartI5ThingE(
    AllPlayers* self, const Smart<Thing>& target) {
    if (!timing) return __real__ZN10AllPlayers22IsLineClearOfFurnitureERK5SmartI5ThingE(self, target);
    const Clock::time_point start = Clock::now();
    const bool clear = __real__ZN10AllPlayers22IsLineClearOfFurnitureERK5SmartI5ThingE(self, target);
    lineTime += Clock::now() - start;
    ++lineCalls;
    return clear;
}

namespace {

constexpr int LIVING_ROOM = 3;
constexpr int BUGS_PER_CLASS = 10;
constexpr int GRUBS = 4;
const Position CENTRE(0.0f, 50.0f, 0.0f);

struct Run {
    std::vector<double> tickUs;
    double lineShare = 0.0;
    double callsPerTick = 0.0;
    int bucky = 0, grubs = 0;
    int buckyFirst = 0, grubsFirst = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

Run OneRun(bool bugs, bool timed, int warm, int ticks, unsigned seed) {
    platform::Srand(seed);
    EffectWorld world(33, true, LIVING_ROOM);
    LoadBuckyBugParameters();
    RegisterGrubWorldClasses();
    NewDirectorStandIn();
    auto* hero = NewHeroStandIn("hero", CENTRE);
    if (bugs) {
        const Position doorAt = transportGrubParameters.waitSpot + NORTH * 80.0f;
        auto* door = new NidDoorStandIn(doorAt, Orientation(SOUTH), false);
        for (int i = 0; i < GRUBS; ++i)
            new TransportGrub(door->AheadBy(10.0f * static_cast<float>(i) + 20.0f) +
                                  EAST * (i % 2 ? 8.0f : -8.0f) + UP * static_cast<float>(i),
                              Orientation());
        for (int i = 0; i < 3 * BUGS_PER_CLASS; ++i) {
            const float angle = static_cast<float>(i) * TWO_PI / (3 * BUGS_PER_CLASS);
            const Position at =
                CENTRE + Vector(std::sin(angle) * (120.0f + 10.0f * static_cast<float>(i % 4)),
                                5.0f * static_cast<float>(i % 3),
                                std::cos(angle) * (120.0f + 10.0f * static_cast<float>(i % 4)));
            NewBuckyBug(static_cast<BuckyKind>(i % 3), at, Orientation(hero->DirectionTo(at)),
                        NULLVECTOR);
        }
    }
    Run run;
    run.tickUs.reserve(static_cast<std::size_t>(ticks));
    Clock::duration total{};
    for (int t = 0; t < warm + ticks; ++t) {
        // A slow circle of radius 60 about the room's middle, once every 20 s.
        const float a = static_cast<float>(EffectWorld::Now()) / 1000.0f * TWO_PI / 20.0f;
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        hero->SetPlacement(CENTRE + Vector(std::sin(a), 0.0f, std::cos(a)) * 60.0f,
                           Orientation(NORTH));
        const bool measured = t >= warm;
        if (t == warm) {
            run.buckyFirst = BuckyBug::Instances().CountInScene();
            run.grubsFirst = TransportGrub::Instances().CountInScene();
        }
        timing = timed && measured;
        const Clock::time_point start = Clock::now();
        world.Tick();
        world.GetWindow().Handle()->PumpMessages();
        const Clock::duration took = Clock::now() - start;
        timing = false;
        if (measured) {
            total += took;
            run.tickUs.push_back(std::chrono::duration<double, std::micro>(took).count());
        }
    }
    if (timed) {
        run.lineShare = std::chrono::duration<double>(lineTime).count() /
                        std::chrono::duration<double>(total).count();
        run.callsPerTick = static_cast<double>(lineCalls) / ticks;
    }
    lineTime = {};
    lineCalls = 0;
    run.bucky = BuckyBug::Instances().CountInScene();
    run.grubs = TransportGrub::Instances().CountInScene();
    return run;
}

int TimeAndPrint(int argc, char** argv) {
    InitializeClassIDs();
    RegisterBuckyWorldClasses();
    const auto [runs, ticks, warm] = TickRunsOf(argc, argv, {5, 300, 30});
    PrintTickRuns({runs, ticks, warm});
    struct Case {
        const char* name;
        bool bugs, timed;
    };
    for (const Case c : {Case{"hero alone", false, false}, Case{"bugs", true, false},
                         Case{"bugs, timed", true, true}}) {
        std::vector<double> medians, worsts, shares, calls;
        int bucky = 0, grubs = 0, buckyFirst = 0, grubsFirst = 0;
        for (int r = 0; r < runs; ++r) {
            const Run run = OneRun(c.bugs, c.timed, warm, ticks, 1234u + static_cast<unsigned>(r));
            medians.push_back(Median(run.tickUs));
            worsts.push_back(*std::max_element(run.tickUs.begin(), run.tickUs.end()));
            shares.push_back(run.lineShare);
            calls.push_back(run.callsPerTick);
            bucky = run.bucky;
            grubs = run.grubs;
            buckyFirst = run.buckyFirst;
            grubsFirst = run.grubsFirst;
        }
        std::printf("%-12s median tick %8.1f (runs %7.1f..%7.1f)  worst tick %8.1f (median of "
                    "runs' worst)  bucky bugs %d to %d, grubs %d to %d (last run)",
                    c.name, Median(medians), *std::min_element(medians.begin(), medians.end()),
                    *std::max_element(medians.begin(), medians.end()), Median(worsts), buckyFirst,
                    bucky, grubsFirst, grubs);
        std::printf("  worst of all %8.1f", *std::max_element(worsts.begin(), worsts.end()));
        if (c.timed)
            std::printf("\n%-12s line tests %.3f a tick, share of the tick %.3f %% (median of runs)",
                        "", Median(calls), 100.0 * Median(shares));
        std::printf("\n");
    }
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .run = TimeAndPrint};
}
