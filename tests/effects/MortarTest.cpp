// Dad's mortar: its target, its homing, its smoke, and its burst.
#include "WeaponTest.h"

#include "effects/Explosion.h"
#include "effects/Mortar.h"
#include "effects/Shrapnel.h"
#include "effects/Smoke.h"

#include <cmath>

namespace {

using MortarTest = WeaponTest;

const Position LAUNCH(0.0f, 100.0f, 0.0f);

// Without a hero it has no target: it leaves with the block's lift, falls back, and bursts when
// its flight time is over into twenty pieces of shrapnel, a blast of radius 50 with its sound and
// a silent flash within 2 units.
TEST_F(MortarTest, WithoutAHeroItFliesBallisticallyAndBurstsAtItsFlightTime) {
    Open();
    ASSERT_GT(mortarParameters.flightTime, 0.0f);
    world->ClearSounds();
    auto* mortar = new Mortar(LAUNCH, EAST * 5.0f);
    EXPECT_EQ(mortar->Target(), nullptr);
    EXPECT_EQ(mortar->Velocity(), EAST * 5.0f + UP * mortarParameters.mortarLift);
    world->Tick();
    EXPECT_LT(mortar->Velocity().y, mortarParameters.mortarLift);
    const int flight = static_cast<int>(std::lround(mortarParameters.flightTime * 1000.0f));
    const int age = AgeAtDeletion(mortar);
    EXPECT_GT(age, flight);
    EXPECT_LE(age, flight + FRAME_MS);
    EXPECT_EQ(Shrapnel::Instances().CountInScene(), Mortar::SHRAPNEL);
    ASSERT_EQ(Explosion::Instances().CountInScene(), 2);
    const Explosion* blast = Explosion::Of(Explosion::Instances().HeadInScene());
    const Explosion* flash =
        Explosion::Of(Explosion::InstanceList::Next(Explosion::Instances().HeadInScene()));
    EXPECT_NEAR((flash->GetPosition() - blast->GetPosition()).Length(), 2.0f, 1e-4f);
    EXPECT_EQ(Played("mort_expld01"), 1);
    EXPECT_EQ(world->Sounds().size(), 1u);
}

// The target: the hero, or the grub drawn at random when it lies within grubRange of him
// (bound included). A lone grub within range is always the target; of three grubs, the near one
// is taken only when it is the one drawn, about one time in three.
TEST_F(MortarTest, ItTargetsTheHeroOrTheDrawnGrubNearHim) {
    Open(); // reads the block
    const float range = mortarParameters.grubRange;
    ASSERT_GT(range, 0.0f);
    const Position hero = LAUNCH + NORTH * 300.0f;
    struct Case {
        const char* what;
        std::vector<Position> grubs;
        int nearGrub; // the grub that may be taken, -1 none
        double share; // how often it is
    };
    const Case cases[] = {
        {"no grub", {}, -1, 0.0},
        {"a grub at the range", {hero + EAST * range}, 0, 1.0},
        {"a grub beyond it", {hero + EAST * (range + 1.0f)}, -1, 0.0},
        {"three grubs, one near",
         {hero + WEST * 500.0f, hero + EAST * 10.0f, hero + SOUTH * 400.0f},
         1,
         1.0 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(FRAME_MS, false, 7);
        auto* target = NewHeroStandIn("hero", hero);
        std::vector<Thing*> grubs;
        for (const Position& at : c.grubs)
            grubs.push_back(NewGrubStandIn("grub", at));
        int onGrub = 0;
        constexpr int MORTARS = 600;
        for (int i = 0; i < MORTARS; ++i) {
            auto* mortar = new Mortar(LAUNCH, NULLVECTOR);
            const Thing* chosen = mortar->Target();
            if (c.nearGrub >= 0 && chosen == grubs[static_cast<std::size_t>(c.nearGrub)])
                ++onGrub;
            else
                ASSERT_EQ(chosen, target);
            delete mortar;
        }
        if (c.share == 1.0)
            EXPECT_EQ(onGrub, MORTARS);
        else
            EXPECT_NEAR(static_cast<double>(onGrub) / MORTARS, c.share, 0.06);
    }
    // Without a hero a grub is no target either.
    Open();
    NewGrubStandIn("grub", hero);
    auto* mortar = new Mortar(LAUNCH, NULLVECTOR);
    EXPECT_EQ(mortar->Target(), nullptr);
}

// It reaches what it homes on, a hero or a grub, still or drifting, above, level with or below
// Dad's hands, near or 200 away, and bursts on it before its flight time is over.
TEST_F(MortarTest, ItReachesWhatItHomesOn) {
    struct Case {
        const char* what;
        Vector offset; // from the launch
        Vector drift;
        bool grub;
    };
    const Case cases[] = {
        {"a hero level with it", NORTH * 150.0f, NULLVECTOR, false},
        {"a hero far off", NORTH * 160.0f + EAST * 120.0f, NULLVECTOR, false},
        {"a hero below it", NORTH * 100.0f + DOWN * 60.0f, NULLVECTOR, false},
        {"a hero above it", NORTH * 80.0f + UP * 60.0f, NULLVECTOR, false},
        {"a hero close by", EAST * 30.0f, NULLVECTOR, false},
        {"a hero drifting across", NORTH * 150.0f, EAST * 20.0f, false},
        {"a grub drifting away", NORTH * 120.0f + DOWN * 20.0f, NORTH * 15.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        // A grub draws the mortar from a hero 30 above it.
        auto* hero = NewHeroStandIn("hero", LAUNCH + c.offset + (c.grub ? UP * 30.0f : NULLVECTOR));
        auto* grub = c.grub ? NewGrubStandIn("grub", LAUNCH + c.offset) : nullptr;
        Thing* target = grub ? static_cast<Thing*>(grub) : hero;
        if (grub)
            grub->SetVelocity(c.drift, NULLVECTOR);
        else
            hero->SetVelocity(c.drift, NULLVECTOR);
        auto* mortar = new Mortar(LAUNCH, NULLVECTOR);
        ASSERT_EQ(mortar->Target(), target);
        const int age = AgeAtDeletion(mortar);
        EXPECT_LT(age, static_cast<int>(mortarParameters.flightTime * 1000.0f));
        ASSERT_GT(Explosion::Instances().CountInScene(), 0);
        const Explosion* blast = Explosion::Of(Explosion::Instances().HeadInScene());
        // Told in the state pass after the contact: both have flown on a little since.
        EXPECT_LE((blast->GetPosition() - target->GetPosition()).Length(),
                  mortarParameters.mortarRadius + BYSTANDER_RADIUS + 5.0f);
    }
}

// It homes on its target; once the target has died it flies on ballistically (its heading on
// the ground stays as it was) and still bursts at the end of its flight.
TEST_F(MortarTest, ADeadTargetLeavesItBallistic) {
    Open();
    auto* hero = NewHeroStandIn("hero", LAUNCH + NORTH * 400.0f + EAST * 300.0f);
    auto* mortar = new Mortar(LAUNCH, NULLVECTOR);
    ASSERT_EQ(mortar->Target(), hero);
    TickFor(0.5f);
    // Pushed towards him, east and north alike.
    EXPECT_GT(mortar->Velocity().x, 1.0f);
    EXPECT_NEAR(mortar->Velocity().z / mortar->Velocity().x, 4.0f / 3.0f, 0.05f);
    delete hero;
    world->Tick();
    EXPECT_EQ(mortar->Target(), nullptr);
    const float heading = std::atan2(mortar->Velocity().x, mortar->Velocity().z);
    const float speed = std::hypot(mortar->Velocity().x, mortar->Velocity().z);
    TickFor(1.0f);
    EXPECT_NEAR(std::atan2(mortar->Velocity().x, mortar->Velocity().z), heading, 1e-4f);
    EXPECT_LT(std::hypot(mortar->Velocity().x, mortar->Velocity().z), speed);
    AgeAtDeletion(mortar);
    EXPECT_EQ(Shrapnel::Instances().CountInScene(), Mortar::SHRAPNEL);
}

// A good bug or a robot bug whose position it reaches ends its flight at once.
TEST_F(MortarTest, ItBurstsOnTheFirstBugItMeets) {
    for (const bool robot : {false, true}) {
        SCOPED_TRACE(robot ? "a robot bug" : "a good bug");
        Open();
        const Position at = LAUNCH + UP * 2.0f;
        if (robot)
            NewRoboBugStandIn("robot", at);
        else
            NewGoodBugStandIn("bug", at);
        auto* mortar = new Mortar(LAUNCH, NULLVECTOR);
        EXPECT_LE(AgeAtDeletion(mortar), 4 * FRAME_MS);
        EXPECT_EQ(Shrapnel::Instances().CountInScene(), Mortar::SHRAPNEL);
        EXPECT_EQ(Explosion::Instances().CountInScene(), 2);
    }
}

// It leaves Dad's hands through him: he collides with normal projectiles, but not with his own
// mortar, so neither is told of a contact and the mortar flies on unbounced.
TEST_F(MortarTest, ItPassesThroughDad) {
    Open();
    auto* dad = NewDadStandIn("dad", LAUNCH);
    auto* mortar = new Mortar(LAUNCH + UP * 1.0f, NULLVECTOR);
    TickFor(0.3f);
    EXPECT_TRUE(dad->notices.empty());
    EXPECT_EQ(mortar->Velocity().x, 0.0f);
    EXPECT_EQ(mortar->Velocity().z, 0.0f);
    EXPECT_GT(mortar->Velocity().y, 0.0f);
    EXPECT_EQ(Shrapnel::Instances().CountInScene(), 0);
}

// At most one puff of smoke in each 1.9-s period of the flight, at a random moment of it.
TEST_F(MortarTest, ItLeavesAtMostOnePuffEachPeriod) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Open(FRAME_MS, false, seed);
        auto* mortar = new Mortar(LAUNCH, NULLVECTOR);
        const int born = static_cast<int>(mortar->Created().Milliseconds());
        Smart<Thing> alive(mortar);
        std::vector<int> puffs;
        while (alive.IsValid()) {
            const int clock = EffectWorld::Now();
            world->Tick();
            for (auto* s = Smoke::Instances().HeadInScene(); s; s = Smoke::InstanceList::Next(s))
                if (static_cast<int>(Smoke::Of(s)->Created().Milliseconds()) == clock)
                    puffs.push_back(clock - born);
        }
        std::vector<int> perPeriod(4, 0);
        for (int at : puffs)
            ++perPeriod[static_cast<std::size_t>(at / 1900)];
        for (int count : perPeriod)
            EXPECT_LE(count, 1);
        // The three whole periods of a 6-s flight.
        EXPECT_EQ(perPeriod[0] + perPeriod[1] + perPeriod[2], 3);
    }
}

} // namespace
