// Pesticide clouds and Mom's spray: who is gassed at which spread, by which letter, and what each
// throws and plays.
#include "WeaponTest.h"

#include "effects/Cloud.h"
#include "effects/PesticideCloud.h"
#include "effects/Spray.h"
#include "world/groups/Letters.h"

#include <cmath>

namespace {

using GasTest = WeaponTest;

const Position ORIGIN(0.0f, 50.0f, 0.0f);

// The reach after each of the six spreads, in the cloud's own arithmetic.
std::vector<float> Reaches() {
    std::vector<float> reaches;
    float r = PesticideCloud::START_RADIUS;
    for (int i = 0; i < 6; ++i)
        reaches.push_back(r += (40.0f - 20.0f) / (5.0f / 0.9f));
    return reaches;
}

// Every bug strictly inside the reach is mailed at each spread: a bug at d gets one letter for
// each spread whose reach passes it. Good bugs (the hero among them) get letter 0, fixed bugs
// letter 3; the payload's class names the kind of gas.
TEST_F(GasTest, EachBugIsGassedFromTheFirstSpreadWhoseReachPassesIt) {
    const float exact = Reaches()[0];
    struct Case {
        const char* what;
        int deadliness;
    };
    for (const Case c : {Case{"a dying bucky bug's", 0}, Case{"Mom's", 1}}) {
        SCOPED_TRACE(c.what);
        Open();
        struct Bug {
            float distance;
            int kind; // 0 good bug, 1 the hero, 2 fixed bug
            int letters;
        };
        const Bug bugs[] = {
            {22.0f, 0, 6}, // 23.6 at the first spread
            {25.0f, 0, 5}, // 27.2 at the second
            {exact, 0, 5}, // exactly the first reach: spared until the second
            {30.0f, 1, 4}, // the hero, from the third (30.8)
            {41.5f, 0, 1}, // only the sixth (41.6)
            {42.0f, 0, 0}, // never
            {22.0f, 2, 6}, // a fixed bug, letter 3
            {45.0f, 2, 0},
        };
        std::vector<const std::vector<StandInLetter>*> seen;
        for (const Bug& bug : bugs) {
            const Position at = ORIGIN + EAST * bug.distance;
            if (bug.kind == 0) {
                auto* b = NewGoodBugStandIn("bug", at);
                seen.push_back(&b->letters);
            } else if (bug.kind == 1) {
                auto* b = NewHeroStandIn("hero", at);
                seen.push_back(&b->letters);
            } else {
                auto* b = NewFixedBugStandIn("fixed", at);
                seen.push_back(&b->letters);
            }
        }
        world->ClearSounds();
        auto* cloud = new PesticideCloud(ORIGIN, c.deadliness);
        std::vector<float> reaches;
        Smart<Thing> alive(cloud);
        for (int tick = 0; tick < 1000 && alive.IsValid(); ++tick) {
            const float before = cloud->GasRadius();
            world->Tick();
            if (alive.IsValid() && cloud->GasRadius() != before)
                reaches.push_back(cloud->GasRadius());
        }
        EXPECT_FALSE(alive.IsValid());
        EXPECT_EQ(reaches, Reaches());
        EXPECT_NEAR(reaches.back(), 41.6f, 1e-4f);
        world->Tick();
        const ClassID kind = c.deadliness == 0 ? PESTICIDE_CLOUD_CLASS_ID : MOM_SPRAY_CLASS_ID;
        for (std::size_t i = 0; i < std::size(bugs); ++i) {
            SCOPED_TRACE(testing::Message() << "bug " << i << " at " << bugs[i].distance);
            ASSERT_EQ(static_cast<int>(seen[i]->size()), bugs[i].letters);
            for (const StandInLetter& letter : *seen[i]) {
                EXPECT_EQ(letter.code, bugs[i].kind == 2 ? FIXED_BUG_GASSED : GOOD_BUG_GASSED);
                EXPECT_EQ(letter.payloadClass, kind);
            }
        }
        // Only a bucky bug's cloud hisses.
        EXPECT_EQ(Played("bks_dft02"), c.deadliness == 0 ? 1 : 0);
    }
}

// Six spreads of about 0.9 s each: the sixth starts before the cloud's 5 s are over, and the
// cloud ends with that spread's pause.
TEST_F(GasTest, ACloudEndsWithTheSixthSpreadsPause) {
    Open();
    const int age = AgeAtDeletion(new PesticideCloud(ORIGIN, 0));
    EXPECT_GT(age, 6 * 900);
    EXPECT_LE(age, 6 * (900 + FRAME_MS));
}

// Ten puffs leave at birth in all directions; with a hero in the scene an eleventh drifts at him.
// Each spread throws two more.
TEST_F(GasTest, ACloudThrowsTenPuffsAtBirthAndOneMoreAtTheHero) {
    for (const bool hero : {false, true}) {
        SCOPED_TRACE(hero ? "with a hero" : "without");
        Open();
        HeroStandIn* target = hero ? NewHeroStandIn("hero", ORIGIN + NORTH * 60.0f) : nullptr;
        new PesticideCloud(ORIGIN, 0);
        EXPECT_EQ(Cloud::Instances().CountInScene(), hero ? 11 : 10);
        if (target) {
            const Cloud* last = Cloud::Of(Cloud::Instances().TailIn(CurrentSceneIndex()));
            EXPECT_EQ(last->GetPosition(), ORIGIN);
            EXPECT_NEAR(last->Velocity().z, 6.0f, 1e-5f);
            EXPECT_NEAR(last->Velocity().x, 0.0f, 1e-5f);
        }
        world->Tick(); // the first spread
        EXPECT_EQ(Cloud::Instances().CountInScene(), hero ? 13 : 12);
    }
}

// A deadliness of neither kind runs until a spread finds a bug in reach, which is fatal.
TEST_F(GasTest, AnUnknownDeadlinessIsFatalOnlyOnceABugIsInReach) {
    Open();
    Smart<Thing> cloud(new PesticideCloud(ORIGIN, 2));
    TickFor(6.0f);
    EXPECT_FALSE(cloud.IsValid());
    NewGoodBugStandIn("bug", ORIGIN + EAST * 5.0f);
    new PesticideCloud(ORIGIN, 2);
    EXPECT_EXIT(world->Tick(), testing::ExitedWithCode(1),
                FATAL + "Unknown deadliness in GasTheBug\\(\\)\n");
}

// Mom's spray lays two drops 10 apart each tenth of a second, from the nozzle towards the
// target, and leaves the deadly cloud at the first spawn that finds its head within 20.
TEST_F(GasTest, MomsSprayLaysDropsUntilItsHeadIsWithinTwentyOfTheTarget) {
    struct Case {
        float distance;
        std::vector<float> heads; // where the head stands after each spawn that lays drops
    };
    const Case cases[] = {
        {110.0f, {20.0f, 40.0f, 60.0f, 80.0f, 100.0f}}, // drops at 10 to 100, the cloud at 100
        {15.0f, {}},                                    // no drop at all
        {20.0f, {20.0f}},
        {41.0f, {20.0f, 40.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Open();
        const Position nozzle = ORIGIN + WEST * 30.0f;
        const Position target = nozzle + EAST * c.distance;
        auto* spray = new MomSpray(nozzle, target);
        Smart<Thing> alive(spray);
        std::vector<float> heads;
        int drops = 0, lastCount = 0;
        while (alive.IsValid() && heads.size() < 20) {
            const Position before = spray->SprayPoint();
            world->Tick();
            const int count = Spray::Instances().CountInScene();
            drops += std::max(0, count - lastCount);
            lastCount = count;
            if (!alive.IsValid() || spray->SprayPoint() == before) continue;
            heads.push_back((spray->SprayPoint() - nozzle).Length());
            // Both drops of a spawn fly along the line.
            const Spray* newest = Spray::Of(Spray::Instances().TailIn(CurrentSceneIndex()));
            EXPECT_NEAR(newest->GetOrientation().forward.x, 1.0f, 1e-6f);
        }
        ASSERT_EQ(heads.size(), c.heads.size());
        for (std::size_t i = 0; i < heads.size(); ++i)
            EXPECT_NEAR(heads[i], c.heads[i], 1e-3f);
        EXPECT_EQ(drops, 2 * static_cast<int>(c.heads.size()));
        ASSERT_EQ(PesticideCloud::Instances().CountInScene(), 1);
        const PesticideCloud* cloud = PesticideCloud::Of(PesticideCloud::Instances().HeadInScene());
        EXPECT_EQ(cloud->GetPosition(), target);
        EXPECT_EQ(cloud->Deadliness(), 1);
        EXPECT_EQ(Played("bks_dft02"), 0); // Mom's gas is silent
    }
}

// A nozzle on the target has no line to lay.
TEST_F(GasTest, ASprayAimedAtItsOwnNozzleIsFatal) {
    Open();
    EXPECT_EXIT(new MomSpray(ORIGIN, ORIGIN), testing::ExitedWithCode(1),
                FATAL + "cannot construct Direction from a null vector\n");
}

} // namespace
