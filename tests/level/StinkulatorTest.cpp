// The stinkulator: lit by a lit match at lightRadius of its nozzle and not beyond, once, with one
// goal letter; the globs it ejects and the cap on them; a charge's timing, frames and restarts;
// the fire while lit; its lines one after another; a placement facing down.
#include "PropTest.h"

#include "effects/Fire.h"
#include "effects/Glob.h"
#include "effects/TolvekSpit.h"
#include "level/Stinkulator.h"
#include "render/models/Model.h"
#include "testkit/standins/HeroStandIns.h"
#include "world/groups/Letters.h"

#include <algorithm>
#include <bit>

namespace {

struct StinkulatorTest : PropTest {
    // The hallway; charges only when asked unless a period is given.
    Stinkulator& Build(float chargePeriod = 1000.0f, const Orientation& facing = Orientation()) {
        Open();
        stinkulatorParameters.chargePeriod = chargePeriod;
        stinkulatorParameters.lightRadius = 30.0f;
        goal = NewDirectorStandIn();
        spit = nullptr;
        // In front of the camera: only what is drawn runs its draw handler.
        stink = new Stinkulator(Position(0.0f, 100.0f, 60.0f), facing);
        world->Tick();
        return *stink;
    }
    // The hero carrying a lit match (as the hero reads it from the next tick on) touches it
    // from where it is put.
    void TouchWithLitMatch(const Position& from) {
        SetIntent(Tolvek::CARRYING_LIT_MATCH);
        world->Tick();
        hero->Place(from, hero->GetOrientation());
        Bump(*stink, Notice(hero));
    }
    std::int32_t StinkAction() const { return stink->States()->GetAction().type; }
    std::int32_t StinkIntent() const { return stink->States()->GetIntent().type; }
    // A spit of the hero's as the stinkulator is told of one: by its class.
    void Spit() {
        if (!spit)
            spit = NewHeroTarget<TargetProp>(TOLVEK_SPIT_CLASS_ID, Position(0.0f, 0.0f, -300.0f),
                                             0.0f);
        Bump(*stink, Notice(spit));
    }

    // The Director as the stinkulator reaches it: the letters with their values.
    DirectorStandIn* goal = nullptr;
    Stinkulator* stink = nullptr;
    Thing* spit = nullptr;
};

// A lit match at exactly lightRadius of the nozzle lights it; a hundredth further does nothing.
// Lit: the lit intent, a fire at its fire point, the goal letter with goalDelay; a hero without
// a lit match only makes it charge.
TEST_F(StinkulatorTest, ALitMatchLightsItAtLightRadiusAndNotJustPast) {
    const struct {
        float distance;
        bool lights;
    } cases[] = {{0.0f, true}, {30.0f, true}, {30.01f, false}, {45.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Build();
        ASSERT_EQ(stink->LightSphere().radius, 30.0f);
        TouchWithLitMatch(stink->Nozzle() + NORTH * c.distance);
        Deliver();
        EXPECT_EQ(StinkIntent() == Stinkulator::LIT, c.lights);
        EXPECT_EQ(stink->GetFire().IsValid(), c.lights);
        if (c.lights) {
            EXPECT_EQ(stink->GetFire()->GetPosition(), stink->FirePoint());
            ASSERT_EQ(goal->letters.size(), 1u);
            EXPECT_EQ(goal->letters[0].code, DIRECTOR_STINKULATOR_LIT);
            EXPECT_EQ(goal->letters[0].Value(), stinkulatorParameters.goalDelay);
        } else {
            EXPECT_TRUE(goal->letters.empty());
            EXPECT_NE(StinkAction(), Stinkulator::CHARGE);
        }
    }
    Build();
    SetIntent(Tolvek::FLYING);
    world->Tick();
    Bump(*stink, Notice(hero));
    world->Tick();
    EXPECT_EQ(StinkAction(), Stinkulator::CHARGE);
    EXPECT_EQ(StinkIntent(), Stinkulator::UNLIT);
}

// The goal letter goes out once: a second lighting touch in the same tick, and every touch in a
// later tick, send nothing more. Lit, it stays lit: its intent is up every half second and starts
// again as soon as the flicker running then has ended (an intent outlasts its running action).
TEST_F(StinkulatorTest, ItIsLitOnceWithOneGoalLetter) {
    Build();
    TouchWithLitMatch(stink->Nozzle());
    Bump(*stink, Notice(hero));
    for (int i = 0; i < 5; ++i) {
        world->Tick();
        Bump(*stink, Notice(hero));
    }
    std::vector<int> starts;
    while (Now() < 3.0f) {
        world->Tick();
        const int start = stink->States()->GetIntent().start.Milliseconds();
        if (starts.empty() || starts.back() != start) starts.push_back(start);
    }
    EXPECT_EQ(goal->Codes(), std::vector<std::int32_t>{DIRECTOR_STINKULATOR_LIT});
    EXPECT_EQ(StinkIntent(), Stinkulator::LIT);
    ASSERT_GE(starts.size(), 4u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_TRUE(starts[i] - starts[i - 1] >= 500 && starts[i] - starts[i - 1] <= 830)
            << starts[i] - starts[i - 1];
}

// With maxGlobs 3: three globs about, the charge's glob makes four; four about, the oldest goes
// first and four remain. So never more than maxGlobs + 1 right after an ejection.
TEST_F(StinkulatorTest, AtMostMaxGlobsAndOneStayAfterAnEjection) {
    const struct {
        int before;
        int after;
        bool oldestGone;
    } cases[] = {{0, 1, false}, {3, 4, false}, {4, 4, true}, {6, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Build();
        stinkulatorParameters.maxGlobs = 3;
        std::vector<Smart<Thing>> globs;
        for (int i = 0; i < c.before; ++i)
            globs.emplace_back(new Glob(Position(100.0f, 50.0f, 40.0f * static_cast<float>(i)), NULLVECTOR));
        world->Tick();
        Spit();
        const int began = gameClock.Milliseconds();
        const auto ejected = [&] {
            Glob* newest = Newest<Glob>();
            return newest && newest->Created().Milliseconds() >= began;
        };
        while (!ejected() && gameClock.Milliseconds() < began + 2000)
            world->Tick();
        ASSERT_TRUE(ejected());
        EXPECT_NEAR(Newest<Glob>()->Created().Milliseconds() - began, 800, 10);
        EXPECT_EQ(CountOf<Glob>(), c.after);
        if (c.before > 0) {
            EXPECT_EQ(globs[0].IsValid(), !c.oldestGone);
        }
        if (c.before > 1) {
            EXPECT_TRUE(globs[1].IsValid());
        }
    }
}

// The glob leaves the nozzle halfway between straight ahead and up, at globSpeed; facing straight
// down there is no such way, which is fatal when it is ejected.
TEST_F(StinkulatorTest, TheGlobLeavesTheNozzleHalfwayBetweenAheadAndUp) {
    Build(1000.0f, Orientation(EAST));
    Spit();
    while (CountOf<Glob>() == 0 && Now() < 2.0f)
        world->Tick();
    ASSERT_EQ(CountOf<Glob>(), 1);
    Glob* glob = Newest<Glob>();
    EXPECT_EQ(glob->Created().Milliseconds(), gameClock.Milliseconds() - frameMs);
    // One frame of the glob's own push north since.
    const Vector v = glob->Velocity();
    EXPECT_NEAR(AngleBetween(Direction(v), Direction(Vector(EAST) + Vector(UP))), 0.0f, 0.05f);
    EXPECT_NEAR(v.Length(), stinkulatorParameters.globSpeed, 0.02f * stinkulatorParameters.globSpeed);
    EXPECT_EXIT(
        {
            Build(1000.0f, Orientation(DOWN, NORTH));
            Spit();
            TicksFor(1.0f);
        },
        testing::ExitedWithCode(1), FATAL + "cannot construct Direction from a null vector");
}

// A charge: the glob sound, frames 2 to 5 for 0.2 s each, and the glob 0.8 s after it began. A
// touch without a lit match, or a spit, during the charge does not start it again.
TEST_F(StinkulatorTest, AChargeShowsItsFramesAndIsNotRestartedWhileItRuns) {
    Build();
    Spit();
    world->Tick();
    ASSERT_EQ(StinkAction(), Stinkulator::CHARGE);
    const int began = stink->States()->GetAction().start.Milliseconds();
    bool touched = false;
    while (StinkAction() == Stinkulator::CHARGE) {
        // As the draw handler reads it in this tick's render pass.
        const float t = static_cast<float>((gameClock.Milliseconds() - began) * 0.001);
        world->Tick();
        if (StinkAction() != Stinkulator::CHARGE) break;
        const unsigned shown = 2 + std::min(static_cast<unsigned>(t * 4.0f / 0.8f), 3u);
        for (unsigned v = 2; v <= 5; ++v)
            EXPECT_EQ(stink->BaseModel().IsVisualShown(v), v == shown) << t;
        if (!touched && t > 0.4f) {
            Spit();
            Bump(*stink, Notice(hero));
            touched = true;
        }
        ASSERT_LT(t, 1.0f);
    }
    EXPECT_NEAR(gameClock.Milliseconds() - began, 810, 10);
    EXPECT_EQ(CountOf<Glob>(), 1);
}

// Lit, a charge puts the fire out; the next flicker lights it again.
TEST_F(StinkulatorTest, AChargeWhileLitPutsTheFireOutUntilTheNextFlicker) {
    Build();
    TouchWithLitMatch(stink->Nozzle());
    TicksFor(0.3f);
    ASSERT_TRUE(stink->GetFire().IsValid());
    const Smart<Thing> first = stink->GetFire();
    Spit();
    world->Tick();
    EXPECT_EQ(StinkAction(), Stinkulator::CHARGE);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(CountOf<Fire>(), 0);
    while (StinkAction() != Stinkulator::FLICKER && Now() < 10.0f)
        world->Tick();
    EXPECT_TRUE(stink->GetFire().IsValid());
    EXPECT_EQ(CountOf<Fire>(), 1);
}

// Untouched, with a period of 10 s, it charges about once in each period, each charge ending in a
// glob; over 60 s that is five to seven charges, and the lines follow one another, each starting
// as the last one ends.
TEST_F(StinkulatorTest, UntouchedItChargesOncePerPeriodAndItsLinesFollowOneAnother) {
    Build(10.0f);
    int charges = 0;
    std::int32_t last = StinkAction();
    std::vector<float> lineStarts;
    SoundHandle line = stink->HeldSound();
    while (Now() < 60.0f) {
        world->Tick();
        if (StinkAction() == Stinkulator::CHARGE && last != Stinkulator::CHARGE) ++charges;
        last = StinkAction();
        if (!(stink->HeldSound() == line)) {
            line = stink->HeldSound();
            lineStarts.push_back(Now());
        }
    }
    EXPECT_GE(charges, 5);
    EXPECT_LE(charges, 7);
    EXPECT_GE(CountOf<Glob>(), charges - 1);
    ASSERT_GE(lineStarts.size(), 10u);
    for (std::size_t i = 1; i < lineStarts.size(); ++i) {
        const float gap = lineStarts[i] - lineStarts[i - 1];
        const bool aLine = std::abs(gap - 2.5f) < 0.021f || std::abs(gap - 3.0f) < 0.021f;
        EXPECT_TRUE(aLine) << gap;
    }
}

} // namespace
