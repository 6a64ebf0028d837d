// The zapper at work: its grill lights, its arming, its zaps on the hero, a robot bug and
// Voziriza, and its end: the overload, the short circuit and the blow-up.
#include "ZapperTest.h"

#include "effects/MultipleExplosion.h"
#include "effects/Shrapnel.h"
#include "effects/StaticBall.h"
#include "effects/ZapperSpiral.h"
#include "render/models/Model.h"
#include "robobugs/Zap.h"
#include "testkit/standins/WeaponStandIns.h"
#include "world/things/VisibleThing.h"

#include <bit>
#include <string>
#include <vector>

namespace {

using ZapperZapTest = ZapperTest;

const Position HOME(0.0f, 50.0f, 0.0f);

std::vector<Zap*> Zaps() {
    std::vector<Zap*> zaps;
    for (auto* m = Zap::Instances().HeadInScene(); m; m = Zap::InstanceList::Next(m))
        zaps.push_back(Zap::Of(m));
    return zaps;
}

// First in this program, so the shared light starts where the game starts it: 1. Every zapper
// shows the same light, which moves on once every 0.1 s of game time: 2, 3, 1, 2, ...
TEST_F(ZapperZapTest, GrillLightsTakeTurnsEveryTenthOfASecond) {
    ASSERT_EQ(Zapper::GrillLight(), 1);
    Open();
    // In front of the camera.
    Zapper* zappers[2] = {new Zapper(Position(-10.0f, 15.0f, 20.0f), Orientation()),
                          new Zapper(Position(10.0f, 15.0f, 20.0f), Orientation())};
    const int built = EffectWorld::Now();
    std::vector<std::uint16_t> lights;
    std::vector<int> times;
    std::uint16_t last = Zapper::GrillLight();
    while (lights.size() < 7) {
        const int clock = EffectWorld::Now();
        world->Tick();
        if (Zapper::GrillLight() != last) {
            last = Zapper::GrillLight();
            lights.push_back(last);
            times.push_back(clock);
        }
        for (Zapper* z : zappers) {
            Model& model = z->BaseModel();
            EXPECT_TRUE(model.IsVisualShown(0));
            for (unsigned k = 1; k <= 3; ++k)
                EXPECT_EQ(model.IsVisualShown(k), k == last) << "visual " << k;
        }
        ASSERT_LT(clock - built, 2000);
    }
    EXPECT_EQ(lights, (std::vector<std::uint16_t>{2, 3, 1, 2, 3, 1, 2}));
    EXPECT_GE(times[0] - built, 100);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 100);
        EXPECT_LE(times[i] - times[i - 1], 100 + FRAME_MS);
    }
}

// Arming: the sound, the grill's charge and the arming action; the action ends after armTime,
// the charge after twice that, and the intent waits for it. The decision after it zaps.
TEST_F(ZapperZapTest, ArmingLastsTwiceArmTime) {
    Open();
    auto* hero = NewHeroStandIn("hero", HOME + EAST * 60.0f);
    auto* zapper = new Zapper(HOME, Orientation());
    world->Tick();
    world->ClearSounds();
    Free(zapper);
    ASSERT_TRUE(TickUntil([&] { return IntentOf(zapper) == Zapper::ARM; }, 1.0f));
    EXPECT_TRUE(zapper->armed);
    EXPECT_EQ(Played("zp_arm01"), 1);
    EXPECT_EQ(zapper->States()->GetEffect().type, Zapper::GRILL_CHARGE);
    EXPECT_EQ(ActionOf(zapper), Zapper::ARMING);
    EXPECT_FLOAT_EQ(Zapper::EffectOf(Zapper::GRILL_CHARGE).DurationSeconds(), 2.0f * P().armTime);
    const int armed = zapper->States()->GetIntent().start.Milliseconds();
    int actionEnd = -1, intentEnd = -1;
    while (intentEnd < 0 && EffectWorld::Now() < armed + 3000 * P().armTime) {
        const int clock = EffectWorld::Now();
        world->Tick();
        if (actionEnd < 0 && ActionOf(zapper) != Zapper::ARMING) {
            actionEnd = clock;
            // The charge holds the intent.
            EXPECT_EQ(IntentOf(zapper), Zapper::ARM);
            EXPECT_EQ(zapper->States()->GetEffect().type, Zapper::GRILL_CHARGE);
        }
        if (IntentOf(zapper) != Zapper::ARM) intentEnd = clock;
    }
    const int arm = static_cast<int>(P().armTime * 1000.0f);
    EXPECT_GE(actionEnd - armed, arm);
    EXPECT_LE(actionEnd - armed, arm + FRAME_MS);
    EXPECT_GE(intentEnd - armed, 2 * arm);
    EXPECT_LE(intentEnd - armed, 2 * arm + FRAME_MS);
    EXPECT_EQ(IntentOf(zapper), Zapper::ZAP);
    EXPECT_EQ(IntentTarget(zapper), hero);
    EXPECT_FALSE(zapper->armed);
}

// A zap on the hero: the zap's sound, a 0.666-s bolt, letter 1 to him 0.3 s later and letter 10 to
// itself 1.5 s later, which ends its task. With furniture between them only the sound: no bolt,
// no letter, the task kept.
TEST_F(ZapperZapTest, AZapOnTheHero) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "behind furniture" : "in the open");
        Open(FRAME_MS, true);
        Position centre(0.0f, 2000.0f, 0.0f);
        if (blocked) {
            // A line 80 long across a piece of the garage's furniture.
            auto* probe = NewHeroStandIn("probe", HOME);
            auto* looker = NewRoboBugStandIn("looker", HOME);
            const Smart<Thing> target(probe);
            bool found = false;
            for (auto* m = AllFurniture::Instances().HeadInScene(); m && !found;
                 m = AllFurniture::InstanceList::Next(m)) {
                const Position base = AllFurniture::Of(m)->GetPosition();
                for (float up = 0.0f; up <= 60.0f && !found; up += 5.0f) {
                    centre = base + UP * up;
                    looker->SetPlacement(centre + WEST * 40.0f, Orientation(EAST));
                    probe->SetPlacement(centre + EAST * 40.0f, Orientation(NORTH));
                    found = !looker->IsLineClearOfFurniture(target);
                }
            }
            ASSERT_TRUE(found);
            delete probe;
            delete looker;
        }
        auto* hero = NewHeroStandIn("hero", centre + EAST * 40.0f);
        auto* zapper = new Zapper(centre + WEST * 40.0f, Orientation());
        world->Tick();
        Free(zapper);
        world->ClearSounds();
        ASSERT_TRUE(TickUntil([&] { return ActionOf(zapper) == Zapper::ZAPPING; }, 5.0f));
        EXPECT_EQ(Played("zps_zap01"), 1);
        const Time task = zapper->States()->GetMotive().start;
        const int zapped = zapper->States()->GetAction().start.Milliseconds();
        EXPECT_EQ(IntentTarget(zapper), hero);
        world->Tick();
        const std::vector<Zap*> zaps = Zaps();
        if (blocked) {
            EXPECT_TRUE(zaps.empty());
        } else {
            ASSERT_EQ(zaps.size(), 1u);
            EXPECT_FLOAT_EQ(zaps[0]->duration, 0.666f);
            EXPECT_EQ(zaps[0]->source.Get(), zapper);
            EXPECT_EQ(zaps[0]->target.Get(), hero);
            EXPECT_EQ(zaps[0]->origin, Zapper::ZAP_ORIGIN);
        }
        int ended = -1;
        while (EffectWorld::Now() < zapped + 1800) {
            const int clock = EffectWorld::Now();
            world->Tick();
            if (ended < 0 && zapper->States()->GetMotive().start != task) ended = clock;
        }
        if (blocked) {
            EXPECT_TRUE(hero->letters.empty());
            EXPECT_EQ(ended, -1);
            EXPECT_EQ(MotiveOf(zapper), Zapper::GUARD);
            continue;
        }
        ASSERT_EQ(hero->letters.size(), 1u);
        EXPECT_EQ(hero->letters[0].code, 1);
        EXPECT_GT(hero->letters[0].atMs, zapped + 300);
        EXPECT_LE(hero->letters[0].atMs, zapped + 300 + FRAME_MS);
        EXPECT_GT(ended, zapped + 1500);
        EXPECT_LE(ended, zapped + 1500 + FRAME_MS);
    }
}

// Armed, hunting a hero out of reach: the first other robot bug, not a zapper, within twice
// the reach gets letter 7 at once and a 2-s bolt; with none it approaches the hero.
TEST_F(ZapperZapTest, ARobotBugNearByTakesTheZap) {
    struct Case {
        const char* what;
        float bug;    // away, 0: none
        float zapper; // another zapper away, 0: none
        bool zapped;
    };
    const Case cases[] = {
        {"a robot bug within twice the reach", 1.5f, 0.0f, true},
        {"a robot bug beyond it", 2.5f, 0.0f, false},
        {"only a zapper near", 0.0f, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        auto* hero = NewHeroStandIn("hero", HOME + WEST * 800.0f);
        RoboBugStandIn* bug =
            c.bug > 0.0f ? NewRoboBugStandIn("bug", HOME + EAST * (c.bug * P().range)) : nullptr;
        if (c.zapper > 0.0f) new Zapper(HOME + EAST * (c.zapper * P().range), Orientation());
        auto* zapper = new Zapper(HOME, Orientation());
        world->Tick();
        StartMotive(zapper, Zapper::HUNT);
        zapper->armed = true;
        world->Tick();
        EXPECT_EQ(IntentOf(zapper), c.zapped ? Zapper::ZAP : Zapper::APPROACH);
        EXPECT_EQ(IntentTarget(zapper), c.zapped ? static_cast<Thing*>(bug) : hero);
        world->Tick();
        if (!c.zapped) {
            EXPECT_TRUE(Zaps().empty());
            if (bug) {
                EXPECT_TRUE(bug->letters.empty());
            }
            continue;
        }
        ASSERT_EQ(bug->letters.size(), 1u);
        EXPECT_EQ(bug->letters[0].code, 7);
        const std::vector<Zap*> zaps = Zaps();
        ASSERT_EQ(zaps.size(), 1u);
        EXPECT_FLOAT_EQ(zaps[0]->duration, 2.0f);
        EXPECT_EQ(zaps[0]->target.Get(), bug);
    }
}

// Voziriza within reach when it chose: arm, then a 4-s bolt and letter 4 to her 1 s later. Out
// of reach: it waits on its point of the spiral, which closes in until she is within reach.
TEST_F(ZapperZapTest, ZappingVoziriza) {
    for (bool near : {true, false}) {
        SCOPED_TRACE(near ? "within reach" : "out of reach, a spiral above her");
        Open();
        auto* voziriza = NewZapperGuardVoziriza(HOME);
        auto* spiral = near ? nullptr : new ZapperSpiral(HOME + UP * 10.0f);
        auto* zapper = new Zapper(HOME + EAST * (near ? 60.0f : 300.0f), Orientation());
        world->Tick();
        Free(zapper);
        Deliver();
        EXPECT_EQ(MotiveOf(zapper), near ? Zapper::APPROACH_VOZIRIZA : Zapper::WAIT_ON_SPIRAL);
        if (spiral) {
            EXPECT_EQ(IntentOf(zapper), Zapper::TO_SPIRAL);
            Position point;
            spiral->PointAt(0, point);
            const float before = (zapper->GetPosition() - point).Length();
            TickFor(1.0f);
            EXPECT_LT((zapper->GetPosition() - point).Length(), before);
        }
        ASSERT_TRUE(TickUntil([&] { return ActionOf(zapper) == Zapper::ZAPPING; }, 30.0f));
        const int zapped = zapper->States()->GetAction().start.Milliseconds();
        world->Tick();
        const std::vector<Zap*> zaps = Zaps();
        ASSERT_EQ(zaps.size(), 1u);
        EXPECT_FLOAT_EQ(zaps[0]->duration, 4.0f);
        EXPECT_EQ(zaps[0]->target.Get(), voziriza);
        ASSERT_TRUE(TickUntil([&] { return !voziriza->letters.empty(); }, 2.0f));
        EXPECT_EQ(voziriza->letters[0].code, 4);
        EXPECT_GT(voziriza->letters[0].atMs, zapped + 1000);
        EXPECT_LE(voziriza->letters[0].atMs, zapped + 1000 + FRAME_MS);
    }
}

// The cheats' letters 5 and 6, or a partner's 9: four seconds of overload with two bursts of
// static balls, then the blow-up: nine shrapnel, visuals 2, 1, 0 three times, a volley of
// radius 25 with the zapper's blast, letter 5 to the Director and 8 to Roriro; without them it
// blows up all the same.
TEST_F(ZapperZapTest, OverloadThenBlowUp) {
    struct Case {
        int letter;
        bool witnesses;
    };
    const Case cases[] = {{5, true}, {6, true}, {9, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("letter " + std::to_string(c.letter) +
                     (c.witnesses ? "" : ", no Director, no Roriro"));
        Open();
        DirectorStandIn* director = c.witnesses ? NewDirectorStandIn() : nullptr;
        ZapperGuardRoriro* roriro =
            c.witnesses ? NewZapperGuardRoriro(HOME + WEST * 500.0f) : nullptr;
        auto* zapper = new Zapper(HOME, Orientation());
        const Smart<Thing> alive(zapper);
        world->Tick();
        zapper->SendMail(zapper, c.letter, StateArgs(Smart<Thing>(zapper)), 0.0f);
        const int sent = EffectWorld::Now();
        world->ClearSounds();
        std::vector<int> bursts;
        int balls = InScene<StaticBall>();
        int gone = -1;
        while (alive.IsValid() && EffectWorld::Now() < sent + 6000) {
            const int clock = EffectWorld::Now();
            world->Tick();
            const int now = InScene<StaticBall>();
            if (now > balls) bursts.push_back(now - balls);
            balls = now;
            if (!alive.IsValid()) gone = clock;
        }
        ASSERT_NE(gone, -1);
        EXPECT_GE(gone - sent, 4000);
        EXPECT_LE(gone - sent, 4000 + 4 * FRAME_MS);
        ASSERT_EQ(bursts.size(), 2u);
        for (int n : bursts) {
            EXPECT_GE(n, 4);
            EXPECT_LE(n, 8);
        }
        std::vector<int> visuals;
        for (auto* m = Shrapnel::Instances().HeadInScene(); m; m = Shrapnel::InstanceList::Next(m))
            for (unsigned v = 0; v < 3; ++v)
                if (Shrapnel::Of(m)->BaseModel().IsVisualShown(v)) visuals.push_back(int(v));
        EXPECT_EQ(visuals, (std::vector<int>{2, 1, 0, 2, 1, 0, 2, 1, 0}));
        ASSERT_EQ(InScene<MultipleExplosion>(), 1);
        auto* volley = MultipleExplosion::Of(MultipleExplosion::Instances().HeadInScene());
        EXPECT_EQ(std::bit_cast<float>(volley->States()->GetMotive().args.value), 25.0f);
        // The volley's first explosion plays the zapper's blast (sound index 4).
        EXPECT_EQ(Played("zps_dft03"), 1);
        Deliver();
        if (c.witnesses) {
            EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{5});
            ASSERT_EQ(roriro->letters.size(), 1u);
            EXPECT_EQ(roriro->letters[0].code, 8);
        }
    }
}

// Two zappers arming side by side at a hero within reach: the first to decide after the arming
// finds the other still arming as of the last tick and both get letter 9, each naming itself;
// both overload and blow up four seconds on, the Director told twice.
TEST_F(ZapperZapTest, AShortCircuit) {
    Open();
    auto* director = NewDirectorStandIn();
    NewHeroStandIn("hero", HOME + SOUTH * 60.0f);
    Zapper* pair[2] = {new Zapper(HOME + WEST * 15.0f, Orientation()),
                       new Zapper(HOME + EAST * 15.0f, Orientation())};
    const Smart<Thing> alive[2] = {Smart<Thing>(pair[0]), Smart<Thing>(pair[1])};
    world->Tick();
    for (Zapper* z : pair)
        Free(z);
    ASSERT_TRUE(TickUntil([&] { return MotiveOf(pair[0]) == Zapper::OVERLOAD; }, 5.0f));
    const int overloaded = EffectWorld::Now();
    for (Zapper* z : pair) {
        EXPECT_EQ(MotiveOf(z), Zapper::OVERLOAD);
        EXPECT_EQ(MotiveTarget(z), z);
    }
    world->ClearSounds();
    ASSERT_TRUE(TickUntil([&] { return !alive[0].IsValid() && !alive[1].IsValid(); }, 5.0f));
    EXPECT_GE(EffectWorld::Now() - overloaded, 4000);
    EXPECT_EQ(InScene<Shrapnel>(), 18);
    EXPECT_EQ(InScene<MultipleExplosion>(), 2);
    EXPECT_GE(Played("zps_dft03"), 2);
    Deliver();
    EXPECT_EQ(director->Codes(), (std::vector<std::int32_t>{5, 5}));
}

} // namespace
