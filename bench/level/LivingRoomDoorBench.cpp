// The living room's nid's door with its grubs, pinned to one core, under SDL's dummy driver
// (the test kit's grubs world: the living room furnished, the real dad zone and door zone, a
// Director that keeps its letters):
//
//   room          one simulation tick with its render pass: the furnished living room alone;
//   door, grubs   the same tick with the door, its four grubs loading at the dad zone, queueing
//                 and being taken, and the door regrowing them while the goal is open.
//
// Each run builds the world afresh and times --ticks ticks after --warm untimed ones (the grubs
// are made and on their way by then; a minute covers their first loads taken); it prints the medians and the worst, and what the door and
// its grubs add against the whole tick's budget of 0.2 ms.
//
//   level_LivingRoomDoorBench [--runs N] [--ticks N] [--warm N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "bench/BenchMain.h"
#include "framework/objects/InitializeClassIDs.h"
#include "level/NidDoor.h"
#include "platform/clock/Clock.h"
#include "robobugs/TransportGrub.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/NidDoorWorld.h"
#include "testkit/worlds/WorldClasses.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double BUDGET_US = 200.0;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Worst(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

struct Run {
    std::vector<double> tickUs;
    int grubs = 0;
    int taken = 0;
};

Run Once(bool door, int ticks, int warm) {
    EffectWorld world(33, true, 3);
    RegisterNidDoorWorldClasses();
    NidDoor* nidDoor = nullptr;
    if (door) {
        NewDirectorStandIn();
        const Position at = transportGrubParameters.waitSpot + NORTH * 80.0f;
        nidDoor = new NidDoor(at, Orientation(SOUTH), true, 3, 0, false);
    }
    Run run;
    for (int t = 0; t < warm + ticks; ++t) {
        const Clock::time_point start = Clock::now();
        world.Tick();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (t >= warm) run.tickUs.push_back(us);
    }
    run.grubs = TransportGrub::Instances().CountInScene();
    run.taken = nidDoor ? nidDoor->Earwax() : 0;
    return run;
}

int TimeAndPrint(int argc, char** argv) {
    const auto [runs, ticks, warm] =
        TickRunsOf(argc, argv, {3, 1800, 60}, std::numeric_limits<int>::min());
    InitializeClassIDs();
    RegisterWeaponWorldClasses();
    platform::Srand(1);
    std::vector<double> room, door;
    int grubs = 0, taken = 0;
    for (int r = 0; r < runs; ++r) {
        const Run a = Once(false, ticks, warm);
        const Run b = Once(true, ticks, warm);
        room.insert(room.end(), a.tickUs.begin(), a.tickUs.end());
        door.insert(door.end(), b.tickUs.begin(), b.tickUs.end());
        grubs = b.grubs;
        taken = b.taken;
    }
    std::printf("the living room's door and its grubs, %d runs of %d ticks (33 ms) after %d\n",
                runs, ticks, warm);
    std::printf("  room          median %8.1f us  worst %8.1f us\n", Median(room), Worst(room));
    std::printf("  door, grubs   median %8.1f us  worst %8.1f us  (%d grubs at the end, %d loads"
                " taken)\n",
                Median(door), Worst(door), grubs, taken);
    const double added = Median(door) - Median(room);
    std::printf("  added         median %8.1f us  (%.1f%% of the %.0f us budget)\n", added,
                100.0 * added / BUDGET_US, BUDGET_US);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.inGameTree = true, .oneCore = true, .run = TimeAndPrint};
}
