// The kitchen's and the attic's characters in their furnished rooms of the build's install tree,
// pinned to one core, under SDL's dummy driver (the test kit's effects world):
//
//   attic, hero alone    one simulation tick with its render pass, a stand-in hero (a Tolvek)
//                        held near Roriro's home;
//   attic                the same with Voziriza, three zapper stand-ins, Roriro at home and six
//                        Vezivo about him (the hero within his alarm range: he pushes the hero
//                        off and one Vezivo chases it);
//   kitchen, hero alone  the hero held before Mom's post;
//   kitchen              the same with Mom, her can taken, chasing the hero who carries cheese
//                        within her attack range: she turns and sprays again and again.
//
// Each run builds the world afresh and times --ticks ticks of 33 ms after --warm untimed ones;
// it prints the median and the worst tick in microseconds.
//
//   characters_HouseTwoBench [--runs N] [--ticks N] [--warm N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/BenchMain.h"
#include "characters/Mom.h"
#include "characters/Roriro.h"
#include "characters/Vezivo.h"
#include "characters/Voziriza.h"
#include "effects/PesticideCloud.h"
#include "framework/objects/InitializeClassIDs.h"
#include "platform/clock/Clock.h"
#include "render/window/Window.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int KITCHEN = 5;
constexpr int ATTIC = 7;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

struct Run {
    std::vector<double> tickUs;
    int sprays = 0;
};

Run OneRun(int level, bool characters, int warm, int ticks, unsigned seed) {
    platform::Srand(seed);
    EffectWorld world(33, true, level);
    RegisterGrubWorldClasses();
    NewDirectorStandIn();
    Position heroAt;
    std::int32_t heroIntent = 1;
    if (level == ATTIC) {
        const RoriroParameters& p = roriroParameters;
        heroAt = p.homeSpot + NORTH * (p.alarmRange - 40.0f);
        if (characters) {
            new Voziriza(Position(-300.0f, 60.0f, 250.0f), Orientation(SOUTH));
            for (int i = 0; i < 3; ++i)
                NewZapperStandIn("zapper", Position(-240.0f + 30.0f * i, 60.0f, 250.0f));
            new Roriro(p.homeSpot, Orientation(SOUTH));
            for (int i = 0; i < Roriro::RELEASED; ++i)
                new Vezivo(p.homeSpot + Vector(-12.0f + 5.0f * i, 10.0f * (i % 2), -20.0f),
                           Orientation(SOUTH));
        }
    } else {
        const MomParameters& p = momParameters;
        new NidDoorStandIn(p.doorSpot + WEST * 40.0f, Orientation(EAST), false);
        heroAt = p.postSpot + EAST * (0.5f * p.attackRange) + UP * 20.0f;
        heroIntent = Mom::HERO_CARRIES_CHEESE;
        if (characters) {
            auto* mom = new Mom(p.postSpot, Orientation(EAST));
            mom->States()->RaiseSignal(0, StateArgs());
        }
    }
    auto* hero = NewHeroStandIn("hero", heroAt, heroIntent);
    Run run;
    int spraysBefore = 0;
    for (int t = 0; t < warm + ticks; ++t) {
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        hero->SetPlacement(heroAt, Orientation(NORTH));
        const Clock::time_point start = Clock::now();
        world.Tick();
        world.GetWindow().Handle()->PumpMessages();
        const Clock::duration took = Clock::now() - start;
        const int sprays = MomSpray::Instances().CountInScene();
        if (t >= warm) {
            run.tickUs.push_back(std::chrono::duration<double, std::micro>(took).count());
            run.sprays += std::max(0, sprays - spraysBefore);
        }
        spraysBefore = sprays;
    }
    return run;
}

int TimeAndPrint(int argc, char** argv) {
    InitializeClassIDs();
    RegisterBuckyWorldClasses();
    RegisterGrubWorldClasses();
    LoadVozirizaParameters();
    LoadVezivoParameters();
    LoadRoriroParameters();
    LoadMomParameters();
    const auto [runs, ticks, warm] = TickRunsOf(argc, argv, {5, 300, 30});
    PrintTickRuns({runs, ticks, warm});
    struct Case {
        const char* name;
        int level;
        bool characters;
    };
    for (const Case c : {Case{"attic, hero alone", ATTIC, false}, Case{"attic", ATTIC, true},
                         Case{"kitchen, hero alone", KITCHEN, false},
                         Case{"kitchen", KITCHEN, true}}) {
        std::vector<double> medians, worsts;
        int sprays = 0;
        for (int r = 0; r < runs; ++r) {
            const Run run = OneRun(c.level, c.characters, warm, ticks, 1234u + static_cast<unsigned>(r));
            medians.push_back(Median(run.tickUs));
            worsts.push_back(*std::max_element(run.tickUs.begin(), run.tickUs.end()));
            sprays = run.sprays;
        }
        std::printf("%-20s median tick %8.1f (runs %7.1f..%7.1f)  worst tick %8.1f (median of "
                    "runs' worst)  sprays %d (last run)\n",
                    c.name, Median(medians), *std::min_element(medians.begin(), medians.end()),
                    *std::max_element(medians.begin(), medians.end()), Median(worsts), sprays);
    }
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .inGameTree = true, .oneCore = true, .run = TimeAndPrint};
}
