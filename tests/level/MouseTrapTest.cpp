// The mouse trap: what a touch of the hero does by the trap's mode, the side he comes from, his
// speed and the cheese; the snap with its push and the closed trap after it; the cheese taken
// (once, however often it is asked for) and the caught bug told; FindFreeMouseTrap.
#include "PropTest.h"

#include "level/MouseTrap.h"
#include "render/models/Model.h"
#include "robobugs/BuckyBug.h"
#include "testkit/standins/HeroStandIns.h"

namespace {

struct MouseTrapTest : PropTest {
    static void SetUpTestSuite() {
        PropTest::SetUpTestSuite();
        RegisterBuckyBugClasses();
    }
};

constexpr float SLOW = 5.0f;  // below the block's take speed
constexpr float FAST = 60.0f; // above it

std::vector<std::int32_t> Codes(const std::vector<StandInLetter>& letters) {
    std::vector<std::int32_t> codes;
    for (const StandInLetter& l : letters)
        codes.push_back(l.code);
    return codes;
}

// A touch by a stand-in carrying the hero's class, 20 units from a trap facing north (behind is
// south), moving at the speed given. The stand-in keeps its letters: 2 the cheese offered, 3 a
// hit. An open trap that snaps is replaced by a snapping trap with the same cheese.
TEST_F(MouseTrapTest, ATouchActsByModeSideSpeedAndCheese) {
    ASSERT_LT(SLOW, 20.0f);
    const struct {
        std::int32_t mode;
        const char* side;
        float speed;
        bool cheese;
        std::vector<std::int32_t> letters;
        bool snaps;
    } cases[] = {
        {MouseTrap::OPEN, "behind", SLOW, true, {2}, false},
        {MouseTrap::OPEN, "behind", SLOW, false, {}, false},
        {MouseTrap::OPEN, "behind", FAST, true, {3}, true},
        {MouseTrap::OPEN, "behind", FAST, false, {3}, true},
        {MouseTrap::OPEN, "front", SLOW, true, {}, true},
        {MouseTrap::OPEN, "front", FAST, false, {}, true},
        {MouseTrap::OPEN, "side", SLOW, true, {}, true},
        {MouseTrap::OPEN, "side", FAST, true, {}, true},
        {MouseTrap::CLOSED, "front", FAST, true, {2}, false},
        {MouseTrap::CLOSED, "side", SLOW, true, {2}, false},
        {MouseTrap::CLOSED, "behind", FAST, false, {}, false},
        {MouseTrap::SNAPPING, "behind", SLOW, true, {}, false},
        {MouseTrap::SNAPPING, "front", FAST, true, {}, false},
    };
    Open(false);
    const Position at(0.0f, 50.0f, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.side << " speed "
                                        << c.speed << " cheese " << c.cheese);
        const std::string side = c.side;
        const Vector offset = side == "behind" ? SOUTH * 20.0f
                              : side == "front" ? NORTH * 20.0f
                                                : EAST * 20.0f;
        auto* trap = new MouseTrap(at, Orientation(NORTH), c.mode, c.cheese);
        const Smart<Thing> handle(trap);
        auto* toucher = NewHeroTarget<KissTarget>(TOLVEK_CLASS_ID, at + offset, 0.0f);
        world->Tick(); // the trap's states settle
        toucher->SetVelocity(Direction(Vector(1.0f, 0.0f, 1.0f)) * c.speed, NULLVECTOR);
        Bump(*trap, Notice(toucher));
        Deliver();
        EXPECT_EQ(Codes(toucher->letters), c.letters);
        EXPECT_EQ(handle.IsValid(), !c.snaps);
        if (c.snaps) {
            ASSERT_EQ(CountOf<MouseTrapMember>(), 1);
            auto* snapping = static_cast<MouseTrap*>(Newest<MouseTrapMember>());
            EXPECT_EQ(snapping->States()->GetAction().type, MouseTrap::SNAP_ACTION);
            EXPECT_EQ(snapping->HasCheese(), c.cheese);
            EXPECT_EQ(snapping->GetPosition(), at);
            delete snapping;
        } else {
            EXPECT_EQ(trap->HasCheese(), c.cheese);
            delete trap;
        }
        delete toucher;
    }
}

// The hero touching an open trap from the front makes it snap without a hit: he is thrown away
// from the trap as the snap begins and keeps his zings. When "TrapClose" has run, a closed trap
// with the cheese stands there; his touch then gets him the cheese, and the trap shows none.
TEST_F(MouseTrapTest, TheSnapThrowsTheHeroBackAndLeavesAClosedTrapWithTheCheese) {
    Open();
    FromMail([&] { hero->zings.SetPoints(2); });
    world->Tick();
    // Facing the hero, out of his way: the touches are told to it here.
    const Position at = hero->GetPosition() + NORTH * 30.0f;
    auto* trap = new MouseTrap(at, Orientation(SOUTH), MouseTrap::OPEN, true);
    world->Tick();
    EXPECT_TRUE(trap->BaseModel().IsVisualShown(MouseTrap::CHEESE));
    const Vector before = hero->Velocity();
    Bump(*trap, Notice(hero));
    world->Tick();
    ASSERT_EQ(CountOf<MouseTrapMember>(), 1);
    auto* snapping = static_cast<MouseTrap*>(Newest<MouseTrapMember>());
    const Smart<Thing> snap(snapping);
    const float began = snapping->States()->GetAction().start.Seconds();
    const Vector thrown = hero->Velocity() - before;
    EXPECT_GT(Dot(thrown, Vector(snapping->DirectionTo(hero))), 0.5f * thrown.Length());
    EXPECT_GT(thrown.Length(), 1.0f);
    EXPECT_FALSE(snapping->HeldSound().IsEmpty());
    // A snapping trap ignores the hero.
    Bump(*snapping, Notice(hero));
    while (snap.IsValid() && Now() < began + 5.0f)
        world->Tick();
    ASSERT_FALSE(snap.IsValid());
    auto* closed = static_cast<MouseTrap*>(Newest<MouseTrapMember>());
    EXPECT_NEAR(closed->Created().Seconds() - began,
                MouseTrap::ActionDefinition(MouseTrap::SNAP_ACTION).DurationSeconds(), 0.011f);
    EXPECT_EQ(CountOf<MouseTrapMember>(), 1);
    EXPECT_TRUE(closed->HasCheese());
    EXPECT_EQ(hero->zings.points, 2);
    Ticks(2);
    EXPECT_TRUE(closed->BaseModel().IsVisualShown(MouseTrap::CLOSED_JAW));
    EXPECT_FALSE(closed->BaseModel().IsVisualShown(MouseTrap::OPEN_JAW));
    ASSERT_EQ(hero->HeroIntent(), Tolvek::FLYING);
    Bump(*closed, Notice(hero));
    Deliver(); // the offer to the hero
    Deliver(); // his answer
    Ticks(1);
    EXPECT_EQ(hero->HeroIntent(), Tolvek::CARRYING_CHEESE);
    EXPECT_FALSE(closed->HasCheese());
    EXPECT_FALSE(closed->BaseModel().IsVisualShown(MouseTrap::CHEESE));
}

// Letter 1 takes the cheese once: a second take of the same cheese (two answers to offers of one
// tick, or the hero and the cheat) finds none and is ignored, and so is a take from a trap that
// never had any. The caught bug hears of the first take; a dead or missing one is skipped.
TEST_F(MouseTrapTest, TheCheeseIsTakenOnceAndTheCaughtBugIsTold) {
    Open(false);
    for (const char* bug : {"live", "dead", "none"}) {
        SCOPED_TRACE(bug);
        const std::string kind = bug;
        auto* trap = new MouseTrap(Position(), Orientation(), MouseTrap::OPEN, true);
        auto* caught = NewHeroTarget<TargetVillain>(INTERMEDIATE_BUCKY_BUG_CLASS_ID,
                                                    Position(0.0f, 0.0f, 50.0f), 0.0f);
        if (kind != "none") trap->SetCaughtBug(Smart<Thing>(caught));
        std::vector<StandInLetter>* letters = &caught->letters;
        if (kind == "dead") {
            delete caught;
            letters = nullptr;
        }
        world->Tick();
        trap->SendMail(nullptr, 1, StateArgs(), 0.0f);
        trap->SendMail(nullptr, 1, StateArgs(), 0.0f);
        Deliver();
        Deliver();
        EXPECT_FALSE(trap->HasCheese());
        EXPECT_FALSE(trap->BaseModel().IsVisualShown(MouseTrap::CHEESE));
        if (letters) {
            EXPECT_EQ(Codes(*letters), (kind == "live" ? std::vector<std::int32_t>{9}
                                                       : std::vector<std::int32_t>{}));
        }
        delete trap;
        if (kind != "dead") delete caught;
    }
    auto* empty = new MouseTrap(Position(), Orientation(), MouseTrap::CLOSED, false);
    empty->SendMail(nullptr, 1, StateArgs(), 0.0f);
    Deliver();
    EXPECT_FALSE(empty->HasCheese());
}

// Letter 1 on a snapping trap lowers the cheese; the draw handler hides the cheese's subframe from
// the next frame on, and shows the jaw's first mesh.
TEST_F(MouseTrapTest, TakingTheCheeseOfASnappingTrapHidesItsSubframe) {
    Open(false);
    // In front of the camera: only what is drawn runs its draw handler.
    auto* trap = new MouseTrap(Position(0.0f, 100.0f, 40.0f), Orientation(), MouseTrap::SNAPPING, true);
    world->Tick();
    EXPECT_TRUE(trap->BaseModel().IsSubframeVisible(MouseTrap::CHEESE_SUBFRAME));
    trap->SendMail(nullptr, 1, StateArgs(), 0.0f);
    Deliver();
    EXPECT_FALSE(trap->HasCheese());
    EXPECT_FALSE(trap->BaseModel().IsSubframeVisible(MouseTrap::CHEESE_SUBFRAME));
}

// The first trap, oldest first, whose caught bug is not alive; none when all are taken or there
// are none. It walks the traps with a scan of their class.
TEST_F(MouseTrapTest, FindFreeMouseTrapGivesTheFirstTrapWithoutALiveBug) {
    Open(false);
    EXPECT_EQ(FindFreeMouseTrap(), nullptr);
    const struct {
        std::vector<const char*> bugs; // per trap: live, dead or none
        int free;                      // index, -1 none
    } cases[] = {
        {{"live", "live", "none"}, 2},
        {{"live", "live", "live"}, -1},
        {{"dead", "live", "live"}, 0},
        {{"live", "dead", "none"}, 1},
    };
    for (const auto& c : cases) {
        std::vector<MouseTrap*> traps;
        std::vector<Thing*> bugs;
        for (const char* bug : c.bugs) {
            traps.push_back(new MouseTrap(Position(), Orientation(), MouseTrap::OPEN, true));
            if (std::string(bug) == "none") continue;
            auto* b =
                NewHeroTarget<TargetVillain>(INTERMEDIATE_BUCKY_BUG_CLASS_ID, Position(), 0.0f);
            traps.back()->SetCaughtBug(Smart<Thing>(b));
            if (std::string(bug) == "dead") delete b;
            else bugs.push_back(b);
        }
        EXPECT_EQ(FindFreeMouseTrap(), c.free < 0 ? nullptr : traps[static_cast<std::size_t>(c.free)]);
        EXPECT_EQ(MouseTrapMember::Instances().ScanDepth(), 0);
        for (MouseTrap* t : traps)
            delete t;
        for (Thing* b : bugs)
            delete b;
    }
    new MouseTrap(Position(), Orientation(), MouseTrap::OPEN, true);
    EXPECT_EXIT(
        {
            for (int i = 0; i < 3; ++i)
                MouseTrapMember::Instances().BeginScan();
            FindFreeMouseTrap();
        },
        testing::ExitedWithCode(1), FATAL + "maximum nested scans exceeded for class: ");
}

TEST_F(MouseTrapTest, AnotherModeOrLetterIsFatal) {
    Open(false);
    for (int mode : {3, -1})
        EXPECT_EXIT(new MouseTrap(Position(), Orientation(), mode, true),
                    testing::ExitedWithCode(1),
                    FATAL + "Bad initial mode passed to MouseTrap constructor\n");
    auto* trap = new MouseTrap(Position(), Orientation(), MouseTrap::OPEN, true);
    world->Tick();
    EXPECT_EXIT(
        {
            trap->SendMail(nullptr, 2, StateArgs(), 0.0f);
            Deliver();
        },
        testing::ExitedWithCode(1), FATAL + "Mousetrap received undefined mail\n");
}

} // namespace
