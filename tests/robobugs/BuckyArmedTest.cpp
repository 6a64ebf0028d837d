// The end of the arming: the Easy bug always detonates; the Intermediate and Hard bugs only with
// their prey still close (nearRange, armRange), else they chase it again; a prey that is gone
// ends the motive and disarms the bug. And the fatal motive indices.
#include "BuckyTest.h"

#include "effects/PesticideCloud.h"

namespace {

using BuckyArmedTest = BuckyTest;

const Position HOME(0.0f, 50.0f, 0.0f);

TEST_F(BuckyArmedTest, WhenTheArmingEnds) {
    enum End { DETONATES, CHASES_AGAIN, GIVES_UP };
    struct Case {
        BuckyKind kind;
        float heroAway; // 0: the hero is deleted while the bug arms
        End end;
        bool counted;
    };
    const Case cases[] = {
        {BuckyKind::EASY, 500.0f, DETONATES, false},
        {BuckyKind::INTERMEDIATE, 10.0f, DETONATES, true},
        {BuckyKind::INTERMEDIATE, 500.0f, CHASES_AGAIN, false},
        {BuckyKind::INTERMEDIATE, 0.0f, GIVES_UP, false},
        {BuckyKind::HARD, 30.0f, DETONATES, true},
        {BuckyKind::HARD, 500.0f, CHASES_AGAIN, false},
        {BuckyKind::HARD, 0.0f, GIVES_UP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.kind)) + ", the hero " +
                     (c.heroAway > 0.0f ? "at " + std::to_string(c.heroAway) : "gone"));
        Open();
        auto* director = NewDirectorStandIn();
        BuckyBug* bug = NewBuckyBug(c.kind, HOME, Orientation(EAST), NULLVECTOR);
        world->Tick();
        auto* hero =
            NewHeroStandIn("hero", HOME + EAST * (c.heroAway > 0.0f ? c.heroAway : 500.0f));
        world->Tick();
        // The hero's touch makes it arm.
        BumpInfo touch;
        touch.other = Smart<Thing>(hero);
        bug->QueueBump(touch);
        world->Tick();
        ASSERT_EQ(IntentOf(bug), BuckyBug::ARM);
        ASSERT_TRUE(bug->armed);
        bug->SetCartesianDrag(100.0f); // it stays where it is
        if (c.heroAway == 0.0f) delete hero;
        Smart<Thing> alive(bug);
        const Time began = bug->States()->GetIntent().start;
        while (alive.IsValid() && bug->States()->GetIntent().start == began &&
               EffectWorld::Now() < 6000)
            world->Tick();
        world->Tick();
        switch (c.end) {
        case DETONATES:
            EXPECT_FALSE(alive.IsValid());
            EXPECT_EQ(InScene<PesticideCloud>(), 1);
            break;
        case CHASES_AGAIN:
            ASSERT_TRUE(alive.IsValid());
            EXPECT_EQ(IntentOf(bug), BuckyBug::CHASE);
            EXPECT_EQ(IntentTarget(bug), static_cast<Thing*>(hero));
            EXPECT_FALSE(bug->armed);
            break;
        case GIVES_UP:
            ASSERT_TRUE(alive.IsValid());
            EXPECT_FALSE(bug->armed);
            EXPECT_EQ(MotiveOf(bug), 4); // nothing left to hunt: it roams
            break;
        }
        EXPECT_EQ(Defeats(*director), c.counted ? 1 : 0);
    }
}

} // namespace

namespace {

// Every handler that switches on an index ends the game on one outside its cases, naming itself
// and the class.
TEST_F(BuckyArmedTest, AnIndexOutsideTheTablesIsFatal) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (BuckyKind kind : KINDS) {
        const std::string name = std::string(NameOf(kind)) + "BuckyBug";
        SCOPED_TRACE(name);
        Open();
        BuckyBug* bug = NewBuckyBug(kind, HOME, Orientation(NORTH), NULLVECTOR);
        world->Tick();
        Motive motive;
        motive.type = 7;
        Intent intent;
        intent.type = 8;
        EXPECT_EXIT(bug->MotiveBeginHandler(motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled Motive in MOTIVE_BEGIN_HANDLER\\(" + name + "\\)");
        EXPECT_EXIT(bug->MotiveSpawnHandler(motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled Motive in MOTIVE_SPAWN_HANDLER\\(" + name + "\\)");
        EXPECT_EXIT(bug->IntentSpawnHandler(intent, motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled intent in INTENT_SPAWN_HANDLER\\(" + name + "\\)");
        EXPECT_EXIT(bug->IntentForceHandler(intent, motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled intent in INTENT_FORCE_HANDLER\\(" + name + "\\)");
    }
}

} // namespace
