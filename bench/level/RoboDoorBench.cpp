// Eight robot doors deciding every frame among 100 live robot bugs, pinned to one core, under
// SDL's dummy driver (the test kit's Director world, the living room unfurnished):
//
//   bugs          one simulation tick with its render pass: 100 bucky bugs (a third of each
//                 class, the rest easy ones) held where they are put, and eight robot doors
//                 whose quotas are all met (they choose nothing and release nothing);
//   bugs, doors   the same tick with each door taking its release decision every frame (the
//                 scene's count of each kind, the deficits, the choice), as a door whose interval
//                 is 0 does at each run of its handler;
//   decisions     the eight doors' decisions of one frame alone.
//
// Each run builds the world afresh and times --ticks ticks after --warm untimed ones; it prints
// the medians and the worst, and the doors' decisions against the whole tick's budget of 0.2 ms.
//
//   level_RoboDoorBench [--runs N] [--ticks N] [--warm N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/random/IntegerEngine.h"
#include "platform/clock/Clock.h"
#include "robobugs/BuckyBug.h"
#include "testkit/worlds/DirectorWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DOORS = 8;
constexpr int BUGS = 100;
constexpr double BUDGET_US = 200.0;

struct Run {
    std::vector<double> tickUs;
    std::vector<double> decisionsUs;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Worst(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

Run Once(bool deciding, int ticks, int warm) {
    DirectorWorld::Options o;
    o.level = 3;
    o.frameMs = 33;
    o.nidDoor = false;
    o.roboDoors = DOORS;
    DirectorWorld w(o);
    // Every kind at its quota: the doors count and choose, and nothing is short.
    for (RoboDoor* door : w.RoboDoors()) {
        RoboDoorPlan plan;
        plan.interval = 0.0f;
        plan.delay = 1.0e6f;
        plan.quotas[RoboDoorPlan::EASY_BUCKY_BUG] = BUGS - 2 * (BUGS / 3);
        plan.quotas[RoboDoorPlan::INTERMEDIATE_BUCKY_BUG] = BUGS / 3;
        plan.quotas[RoboDoorPlan::HARD_BUCKY_BUG] = BUGS / 3;
        door->SetPlan(plan);
    }
    for (int i = 0; i < BUGS; ++i) {
        const float a = static_cast<float>(i) * 0.0628f;
        const Position at(200.0f * std::cos(a), 40.0f + static_cast<float>(i % 5) * 10.0f,
                          200.0f * std::sin(a));
        Thing* bug = i < BUGS / 3       ? static_cast<Thing*>(new HardBuckyBug(at, Orientation(), Vector()))
                     : i < 2 * (BUGS / 3) ? static_cast<Thing*>(
                                              new IntermediateBuckyBug(at, Orientation(), Vector()))
                                        : static_cast<Thing*>(new EasyBuckyBug(at, Orientation(), Vector()));
        dynamic_cast<MovingThing*>(bug)->SetMotionLocks(1 | 2);
    }
    IntegerEngine draw(0, 1, 0.0f, 0);
    Run run;
    for (int t = 0; t < warm + ticks; ++t) {
        const Clock::time_point start = Clock::now();
        double decisions = 0.0;
        if (deciding) {
            const Clock::time_point d0 = Clock::now();
            for (RoboDoor* door : w.RoboDoors())
                door->chosenKind = RoboDoor::Choose(door->policy, door->Deficits(),
                                                    door->chosenKind, draw);
            decisions = std::chrono::duration<double, std::micro>(Clock::now() - d0).count();
        }
        w.Tick();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (t >= warm) {
            run.tickUs.push_back(us);
            if (deciding) run.decisionsUs.push_back(decisions);
        }
    }
    int live = EasyBuckyBug::Instances().CountInScene() +
               IntermediateBuckyBug::Instances().CountInScene() +
               HardBuckyBug::Instances().CountInScene();
    if (live != BUGS) std::printf("  (note: %d bucky bugs alive at the end)\n", live);
    return run;
}

int TimeAndPrint(int argc, char** argv) {
    const auto [runs, ticks, warm] =
        TickRunsOf(argc, argv, {3, 300, 30}, std::numeric_limits<int>::min());
    InitializeClassIDs();
    RegisterDirectorWorldClasses();
    platform::Srand(1);
    std::vector<double> plain, doors, decisions;
    for (int r = 0; r < runs; ++r) {
        const Run a = Once(false, ticks, warm);
        const Run b = Once(true, ticks, warm);
        plain.insert(plain.end(), a.tickUs.begin(), a.tickUs.end());
        doors.insert(doors.end(), b.tickUs.begin(), b.tickUs.end());
        decisions.insert(decisions.end(), b.decisionsUs.begin(), b.decisionsUs.end());
    }
    std::printf("%d robot doors, %d bucky bugs, %d runs of %d ticks (33 ms) after %d\n", DOORS,
                BUGS, runs, ticks, warm);
    std::printf("  bugs          median %8.1f us  worst %8.1f us\n", Median(plain), Worst(plain));
    std::printf("  bugs, doors   median %8.1f us  worst %8.1f us\n", Median(doors), Worst(doors));
    std::printf("  decisions     median %8.2f us  worst %8.2f us  (%.1f%% of the %.0f us budget)\n",
                Median(decisions), Worst(decisions), 100.0 * Median(decisions) / BUDGET_US,
                BUDGET_US);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.inGameTree = true, .oneCore = true, .run = TimeAndPrint};
}
