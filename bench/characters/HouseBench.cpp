// The house characters in their furnished rooms of the build's install tree, pinned to one core,
// under SDL's dummy driver (the test kit's effects world), each case against the same room with
// only a stand-in hero (a Tolvek) flying a slow circle through it:
//
//   Davur's room, a fight   Davur, Vudade and a stand-in Director: Vudade punched once from
//                           afar, then a ping every 6.6 s sets Davur shooting volleys of laser
//                           beams at the hero for 4 s, and between them he throws intermediate
//                           bucky bugs at Vudade, which burst into clouds beside him;
//   living room, Dad awake  Dad woken by the Director's letter 0 (mortars at three a period),
//                           four transport grubs before a stand-in nid door that stays shut, the
//                           stand-in dad zone and Director.
//
// Each run builds the world afresh and times --ticks ticks of 33 ms (the render pass included)
// after --warm untimed ones; it prints the median tick of the empty room and of the case, their
// difference (what the characters and what they make cost a tick), and what the case held.
//
//   characters_HouseBench [--runs N] [--ticks N] [--warm N]
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/BenchMain.h"
#include "characters/Dad.h"
#include "characters/Davur.h"
#include "characters/Vudade.h"
#include "effects/LaserBeam.h"
#include "effects/Mortar.h"
#include "effects/Ping.h"
#include "framework/objects/InitializeClassIDs.h"
#include "platform/clock/Clock.h"
#include "render/window/Window.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/TransportGrub.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/HouseWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/groups/Letters.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LIVING_ROOM = 3;
constexpr int DAVUR_ROOM = 4;
const Position CENTRE(0.0f, 60.0f, 0.0f);

enum class Setting { EMPTY, FIGHT, DAD_AWAKE };

struct Run {
    std::vector<double> tickUs;
    int beams = 0, bugs = 0, mortars = 0, grubs = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

Run OneRun(int level, Setting scene, int warm, int ticks, unsigned seed) {
    platform::Srand(seed);
    EffectWorld world(33, true, level);
    LoadHouseWorldParameters();
    RegisterGrubWorldClasses();
    NewDirectorStandIn();
    auto* hero = NewHeroStandIn("hero", CENTRE);
    Davur* davur = nullptr;
    Vudade* vudade = nullptr;
    if (scene == Setting::FIGHT) {
        davur = new Davur(CENTRE + WEST * 150.0f, Orientation(EAST));
        vudade =
            new Vudade(CENTRE + WEST * 50.0f + SOUTH * 30.0f + DOWN * 40.0f, Orientation(WEST));
        vudade->SendMail(hero, 1, StateArgs(), 0.0f);
    } else if (scene == Setting::DAD_AWAKE) {
        const Position doorAt = transportGrubParameters.waitSpot + NORTH * 80.0f;
        auto* door = new NidDoorStandIn(doorAt, Orientation(SOUTH), false);
        for (int i = 0; i < 4; ++i)
            new TransportGrub(door->AheadBy(10.0f * static_cast<float>(i) + 20.0f) +
                                  EAST * (i % 2 ? 8.0f : -8.0f) + UP * static_cast<float>(i),
                              Orientation());
        auto* dad = new Dad(CENTRE + WEST * 200.0f, Orientation(EAST));
        dad->SendMail(nullptr, 0, StateArgs(), 0.0f);
    }
    StateArgs ping;
    ping.value = std::bit_cast<std::int32_t>(3.0f);
    Run run;
    run.tickUs.reserve(static_cast<std::size_t>(ticks));
    for (int t = 0; t < warm + ticks; ++t) {
        const float a = static_cast<float>(EffectWorld::Now()) / 1000.0f * TWO_PI / 20.0f;
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        hero->SetPlacement(CENTRE + Vector(std::sin(a), 0.0f, std::cos(a)) * 60.0f,
                           Orientation(NORTH));
        if (davur && t % 200 == 30) davur->SendMail(nullptr, DAVUR_PINGED, ping, 0.0f);
        const Clock::time_point start = Clock::now();
        world.Tick();
        world.GetWindow().Handle()->PumpMessages();
        const Clock::duration took = Clock::now() - start;
        if (t >= warm) {
            run.tickUs.push_back(std::chrono::duration<double, std::micro>(took).count());
            run.beams = std::max(run.beams, LaserBeam::Instances().CountInScene());
            run.bugs = std::max(run.bugs, BuckyBug::Instances().CountInScene());
            run.mortars = std::max(run.mortars, ::Mortar::Instances().CountInScene());
        }
    }
    run.grubs = TransportGrub::Instances().CountInScene();
    return run;
}

int TimeAndPrint(int argc, char** argv) {
    InitializeClassIDs();
    RegisterHouseWorldClasses();
    const auto [runs, ticks, warm] = TickRunsOf(argc, argv, {5, 900, 60});
    PrintTickRuns({runs, ticks, warm});
    struct Case {
        const char* name;
        int level;
        Setting scene;
    };
    for (const Case c : {Case{"Davur's room, a fight", DAVUR_ROOM, Setting::FIGHT},
                         Case{"living room, Dad awake", LIVING_ROOM, Setting::DAD_AWAKE}}) {
        std::vector<double> empty, busy;
        Run last;
        for (int r = 0; r < runs; ++r) {
            const unsigned seed = 1234u + static_cast<unsigned>(r);
            empty.push_back(Median(OneRun(c.level, Setting::EMPTY, warm, ticks, seed).tickUs));
            last = OneRun(c.level, c.scene, warm, ticks, seed);
            busy.push_back(Median(last.tickUs));
        }
        std::printf("%-24s median tick %8.1f, empty room %8.1f, the characters' share %7.1f "
                    "(runs %.1f..%.1f); at most %d laser beams, %d bucky bugs, %d mortars; %d "
                    "grubs at the end (last run)\n",
                    c.name, Median(busy), Median(empty), Median(busy) - Median(empty),
                    *std::min_element(busy.begin(), busy.end()) - Median(empty),
                    *std::max_element(busy.begin(), busy.end()) - Median(empty), last.beams,
                    last.bugs, last.mortars, last.grubs);
    }
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .run = TimeAndPrint};
}
