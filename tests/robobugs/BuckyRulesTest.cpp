// The rules the bucky bugs share (arming by line of sight, the approach, the pause after a
// recoil with its muted contacts, the weave) and what each class claims and hunts.
#include "BuckyTest.h"

#include "effects/Food.h"
#include "effects/Zing.h"
#include "robobugs/RoboBugMoves.h"
#include "testkit/standins/EffectStandIns.h"
#include "world/things/MovingThing.h"

namespace {

using BuckyRulesTest = BuckyTest;

const Position HOME(0.0f, 50.0f, 0.0f);

TEST_F(BuckyRulesTest, TheWeaveTurnsOnceASecondFromEachBugsOwnPhase) {
    struct Case {
        std::int32_t clockMs, serial;
        int phase;
    };
    const Case cases[] = {
        {0, 0, 0},       {999, 0, 0},     {1000, 0, 1}, {3000, 0, 3},  {4000, 0, 0},
        {0, 1, 1},       {0, 256, 0},     {0, 259, 3},  {2500, 3, 1},  {255999, 0, 3},
        {256000, 0, 0},  {257000, 0, 1},  {1000, 255, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeavePhase(c.clockMs, c.serial), c.phase)
            << "clock " << c.clockMs << " serial " << c.serial;

    // Left, down, right, up.
    Open();
    BuckyBug* bug = NewBuckyBug(BuckyKind::EASY, HOME, Orientation(EAST), NULLVECTOR);
    const Orientation& o = bug->GetOrientation();
    const Vector ways[4] = {o.Left(), o.up.Opposite(), o.Right(), o.up};
    const Vector push = WeavePush(*bug, 3.0f);
    const Vector expected = ways[WeavePhase(EffectWorld::Now(), bug->Serial())] * 3.0f;
    EXPECT_LT((push - expected).Length(), 1e-5f);
}

// Within armRange of its prey the bug arms when no furniture is in the way, else it wanders off.
// The garage's furniture: a piece found with a line across it, and the same line moved clear.
TEST_F(BuckyRulesTest, ArmsOnlyWithAClearLineOfSight) {
    Open(FRAME_MS, true);
    // Find a line 32 long across a piece of furniture.
    Position blockedAt;
    bool found = false;
    {
        auto* probe = NewHeroStandIn("probe", HOME);
        BuckyBug* looker = NewBuckyBug(BuckyKind::HARD, HOME, Orientation(EAST), NULLVECTOR);
        Smart<Thing> target(probe);
        for (auto* m = AllFurniture::Instances().HeadInScene(); m && !found;
             m = AllFurniture::InstanceList::Next(m)) {
            const Position base = AllFurniture::Of(m)->GetPosition();
            for (float up = 0.0f; up <= 60.0f && !found; up += 5.0f) {
                const Position centre = base + UP * up;
                looker->SetPlacement(centre + WEST * 16.0f, Orientation(EAST));
                probe->SetPlacement(centre + EAST * 16.0f, Orientation(NORTH));
                if (!looker->IsLineClearOfFurniture(target)) {
                    blockedAt = centre;
                    found = true;
                }
            }
        }
        looker->SendMail(nullptr, 6, StateArgs(), 0.0f);
        probe->SendMail(nullptr, 0, StateArgs(), 0.0f);
        Deliver();
        ASSERT_TRUE(found);
    }
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "a piece in the way" : "a clear way");
        // The clear line runs high above the room's furniture.
        const Position centre = blocked ? blockedAt : Position(0.0f, 2000.0f, 0.0f);
        auto* hero = NewHeroStandIn("hero", centre + EAST * 16.0f);
        BuckyBug* bug =
            NewBuckyBug(BuckyKind::HARD, centre + WEST * 16.0f, Orientation(EAST), NULLVECTOR);
        world->Tick();
        EXPECT_EQ(MotiveOf(bug), 0);
        EXPECT_EQ(IntentOf(bug), blocked ? BuckyBug::WANDER : BuckyBug::ARM);
        EXPECT_EQ(IntentTarget(bug), blocked ? nullptr : static_cast<Thing*>(hero));
        EXPECT_EQ(bug->armed, !blocked);
        bug->SendMail(nullptr, 6, StateArgs(), 0.0f);
        Deliver();
    }
}

// The place an Easy bug holds in front of its food, with and without the hero about.
TEST_F(BuckyRulesTest, TheApproachToAPlace) {
    const Position food(0.0f, 50.0f, 0.0f);
    const Position place = food + NORTH * 10.0f; // approachOffset 10 ahead of a food facing north
    struct Case {
        const char* what;
        Position bugAt;
        float heroAway; // from the bug, east; 0: no hero
        std::int32_t intent;
        bool onHero;
    };
    const Case cases[] = {
        {"away, no hero: seek", place + WEST * 100.0f, 0.0f, BuckyBug::SEEK, false},
        {"there, no hero: rest", place, 0.0f, BuckyBug::REST, false},
        {"there, hero far: watch him", place, 400.0f, BuckyBug::WATCH, true},
        {"away, hero far: seek", place + WEST * 100.0f, 400.0f, BuckyBug::SEEK, false},
        {"hero within heroRange: chase", place, 100.0f, BuckyBug::CHASE, true},
        {"hero within armRange: arm", place, 20.0f, BuckyBug::ARM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        new Food1(food, Orientation(NORTH), 10.0f);
        Thing* hero =
            c.heroAway > 0.0f ? NewHeroStandIn("hero", c.bugAt + EAST * c.heroAway) : nullptr;
        BuckyBug* bug = NewBuckyBug(BuckyKind::EASY, c.bugAt, Orientation(NORTH), NULLVECTOR);
        world->Tick();
        EXPECT_EQ(MotiveOf(bug), 2);
        EXPECT_EQ(IntentOf(bug), c.intent);
        EXPECT_EQ(IntentTarget(bug), c.onHero ? hero : nullptr);
    }
}

// The roaming variant, when the wander ends: the hero close is chased; otherwise the bug wanders
// on from near its point and roams on to a far one.
TEST_F(BuckyRulesTest, TheApproachWhileRoaming) {
    struct Case {
        const char* what;
        float pointAway; // from the bug, north
        bool hero;       // 100 east of the bug
        std::int32_t intent;
    };
    const Case cases[] = {
        {"near: wander on", 0.0f, false, BuckyBug::WANDER},
        {"far: roam to it", 2000.0f, false, BuckyBug::ROAM},
        {"the hero close: chase", 2000.0f, true, BuckyBug::CHASE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        BuckyBug* bug =
            NewBuckyBug(BuckyKind::INTERMEDIATE, HOME, Orientation(NORTH), NULLVECTOR);
        world->Tick();
        ASSERT_EQ(MotiveOf(bug), 4);
        ASSERT_EQ(IntentOf(bug), BuckyBug::WANDER);
        bug->SetVelocity(NULLVECTOR, NULLVECTOR);
        bug->SetDrag(100.0f, 100.0f); // it stays about where it is
        bug->targetPoint = bug->GetPosition() + NORTH * c.pointAway;
        if (c.hero) NewHeroStandIn("hero", HOME + EAST * 100.0f);
        const Time began = bug->States()->GetIntent().start;
        while (bug->States()->GetIntent().start == began && EffectWorld::Now() < 5000)
            world->Tick();
        EXPECT_EQ(IntentOf(bug), c.intent);
    }
}

// A recoil mutes the contacts of the class's list while "Bumped" plays and brings them back with
// the next action. A motive that spawns while the last action recorded is the recoil pauses
// (intent 7) before anything else: the loitering Easy bug, whose wander (0.8 s) ends before
// "Bumped" (11/12 s) does. The roaming Intermediate and Hard bugs have no pause.
TEST_F(BuckyRulesTest, ARecoilMutesItsContactsAndEndsInAPause) {
    for (BuckyKind kind : KINDS) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        BuckyBug* bug = NewBuckyBug(kind, HOME, Orientation(NORTH), NULLVECTOR);
        world->Tick();
        auto* dome = NewStandInDome(HOME + EAST * 300.0f, 5.0f);
        world->Tick();
        ASSERT_TRUE(bug->NotifyClasses().Contains(ALL_ROOMS_CLASS_ID));
        BumpInfo bump;
        bump.other = Smart<Thing>(dome);
        bug->QueueBump(bump);
        world->Tick();
        ASSERT_EQ(ActionOf(bug), BuckyBug::BUMPED);
        for (ClassID c : {ALL_ROOMS_CLASS_ID, ALL_FURNITURE_CLASS_ID, ALL_GOOD_BUGS_CLASS_ID,
                          ALL_VILLIANS_CLASS_ID})
            EXPECT_FALSE(bug->NotifyClasses().Contains(c));
        bool paused = false, restored = false;
        while (EffectWorld::Now() < 4000) {
            world->Tick();
            if (IntentOf(bug) == BuckyBug::PAUSE) paused = true;
            if (ActionOf(bug) != BuckyBug::BUMPED && ActionOf(bug) >= 0)
                restored = bug->NotifyClasses().Contains(ALL_ROOMS_CLASS_ID) &&
                           bug->NotifyClasses().Contains(ALL_VILLIANS_CLASS_ID);
        }
        EXPECT_EQ(paused, kind == BuckyKind::EASY);
        EXPECT_TRUE(restored);
    }
}

// Easy: a Food1 ahead of it is claimed by one bug at a time; a food without an offset is given
// up at once; a dead claimer frees its food.
TEST_F(BuckyRulesTest, EasyBugsClaimFood) {
    Open();
    auto* first = new Food1(HOME, Orientation(NORTH), 10.0f);
    auto* second = new Food1(HOME + EAST * 100.0f, Orientation(NORTH), -10.0f);
    BuckyBug* bugs[3];
    for (int i = 0; i < 3; ++i)
        bugs[i] = NewBuckyBug(BuckyKind::EASY, HOME + UP * (20.0f + 10.0f * i), Orientation(NORTH),
                              NULLVECTOR);
    world->Tick();
    EXPECT_EQ(MotiveOf(bugs[0]), 2);
    EXPECT_EQ(MotiveTarget(bugs[0]), static_cast<Thing*>(first));
    EXPECT_EQ(MotiveOf(bugs[1]), 2);
    EXPECT_EQ(MotiveTarget(bugs[1]), static_cast<Thing*>(second));
    EXPECT_EQ(MotiveOf(bugs[2]), 3);
    EXPECT_EQ(first->claimer.Get(), static_cast<Thing*>(bugs[0]));
    bugs[0]->SendMail(nullptr, 4, StateArgs(), 0.0f);
    Deliver();
    BuckyBug* next = NewBuckyBug(BuckyKind::EASY, HOME + UP * 60.0f, Orientation(NORTH), NULLVECTOR);
    world->Tick();
    EXPECT_EQ(MotiveOf(next), 2);
    EXPECT_EQ(MotiveTarget(next), static_cast<Thing*>(first));

    // approachOffset 0, of either sign: the food is given up and the bug loiters.
    for (float offset : {0.0f, -0.0f}) {
        Open();
        new Food1(HOME, Orientation(NORTH), offset);
        BuckyBug* bug = NewBuckyBug(BuckyKind::EASY, HOME + UP * 20.0f, Orientation(NORTH),
                                    NULLVECTOR);
        world->Tick();
        EXPECT_EQ(MotiveOf(bug), 3);
    }
}

// Easy: with grubs about the bug trails them in their list's order from a random one, and roams
// after the last (motive 6 on it).
TEST_F(BuckyRulesTest, EasyBugsTrailTheGrubsInOrder) {
    Open();
    std::vector<Thing*> grubs;
    for (int i = 0; i < 4; ++i)
        grubs.push_back(NewGrubStandIn("grub", HOME + EAST * (200.0f + 50.0f * i)));
    BuckyBug* bug = NewBuckyBug(BuckyKind::EASY, HOME, Orientation(NORTH), NULLVECTOR);
    world->Tick();
    ASSERT_EQ(MotiveOf(bug), 5);
    auto at = std::find(grubs.begin(), grubs.end(), MotiveTarget(bug));
    ASSERT_NE(at, grubs.end());
    EXPECT_EQ(IntentOf(bug), BuckyBug::CHASE);
    for (; at != grubs.end(); ++at) {
        BumpInfo touch;
        touch.other = Smart<Thing>(*at);
        bug->QueueBump(touch);
        world->Tick();
        if (at + 1 != grubs.end()) {
            EXPECT_EQ(MotiveOf(bug), 5);
            EXPECT_EQ(MotiveTarget(bug), *(at + 1));
        } else {
            EXPECT_EQ(MotiveOf(bug), 6);
            EXPECT_EQ(MotiveTarget(bug), grubs.back());
        }
    }
}

// Hard: letter 1 drops the zing where the bug stood at its last motive tick.
TEST_F(BuckyRulesTest, TheHardBugsZingFallsWhereItsMotiveLastSawIt) {
    Open();
    BuckyBug* bug = NewBuckyBug(BuckyKind::HARD, HOME, Orientation(NORTH), NULLVECTOR);
    world->Tick();
    bug->SendMail(nullptr, 1, StateArgs(), 0.0f);
    world->Tick(); // the letter is not due yet; the motive tick notes the place
    const Position seen = bug->GetPosition();
    bug->SetPlacement(HOME + EAST * 80.0f, bug->GetOrientation());
    world->Tick();
    ASSERT_EQ(InScene<Zing>(), 1);
    const Thing* zing = Zing::Of(Zing::Instances().HeadInScene());
    EXPECT_LT((zing->GetPosition() - seen).Length(), 3.0f);
    EXPECT_EQ(MotiveOf(bug), BuckyBug::DAZED);
}

// Intermediate: each bug takes the first trap without a living guard; without one it roams.
TEST_F(BuckyRulesTest, IntermediateBugsGuardFreeTraps) {
    Open();
    auto* trap = NewMouseTrapStandIn(HOME);
    BuckyBug* guard = NewBuckyBug(BuckyKind::INTERMEDIATE, HOME + UP * 30.0f, Orientation(NORTH),
                                  NULLVECTOR);
    BuckyBug* roamer = NewBuckyBug(BuckyKind::INTERMEDIATE, HOME + UP * 60.0f,
                                   Orientation(NORTH), NULLVECTOR);
    world->Tick();
    EXPECT_EQ(MotiveOf(guard), 2);
    EXPECT_EQ(trap->guard.Get(), static_cast<Thing*>(guard));
    // It hovers trapHover above the trap.
    EXPECT_LT((guard->targetPoint - (HOME + UP * guard->Tuning().trapHover)).Length(), 1e-4f);
    EXPECT_EQ(MotiveOf(roamer), 4);
    guard->SendMail(nullptr, 4, StateArgs(), 0.0f);
    Deliver();
    BuckyBug* heir = NewBuckyBug(BuckyKind::INTERMEDIATE, HOME + UP * 90.0f, Orientation(NORTH),
                                 NULLVECTOR);
    world->Tick();
    EXPECT_EQ(MotiveOf(heir), 2);
    EXPECT_EQ(trap->guard.Get(), static_cast<Thing*>(heir));
}

// Intermediate: Vudade is hunted until he has crawled free (his signal 0), then the hero.
TEST_F(BuckyRulesTest, IntermediateBugsHuntVudadeUntilHeIsFree) {
    Open();
    auto* vudade = NewVudadeStandIn(HOME + EAST * 200.0f);
    auto* hero = NewHeroStandIn("hero", HOME + WEST * 200.0f);
    BuckyBug* bug = NewBuckyBug(BuckyKind::INTERMEDIATE, HOME, Orientation(NORTH), NULLVECTOR);
    world->Tick();
    EXPECT_EQ(MotiveOf(bug), 1);
    EXPECT_EQ(MotiveTarget(bug), static_cast<Thing*>(vudade));
    EXPECT_EQ(IntentTarget(bug), static_cast<Thing*>(vudade));
    vudade->SetSignal(true);
    // The chase in hand ends by its time; the next spawn of the motive gives him up.
    while (MotiveTarget(bug) != hero && EffectWorld::Now() < 5000)
        world->Tick();
    EXPECT_EQ(MotiveOf(bug), 1);
    EXPECT_EQ(MotiveTarget(bug), static_cast<Thing*>(hero));
    // A bug born now goes for the hero at once.
    BuckyBug* late = NewBuckyBug(BuckyKind::INTERMEDIATE, HOME, Orientation(NORTH), NULLVECTOR);
    EXPECT_EQ(MotiveTarget(late), static_cast<Thing*>(hero));
}

} // namespace
