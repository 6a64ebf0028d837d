/*
 * Exercises things and their per-class instance lists: identity, serial numbers, IsA, nested
 * scans, FindThe and the fatal errors that misuse raises. The fixture puts a new Scene in place
 * before a test and destroys it afterwards, so things a test leaves undeleted are left to that
 * scene. ScanBeetles holds the BeginScan, NextScan, EndScan protocol that the scan tests share,
 * and its visit callback changes the list in mid-scan. The game clock, the frame counter and the
 * serial counter are global, so tests set them before creating things or compare serials relative
 * to one another.
 */
#include "framework/objects/Scene.h"
#include "framework/time/FrameTiming.h"

#include "TestThings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The anchor here and the "\n$" that the tests append make the pattern span all of stderr, so any
// extra output fails the match too. What is joined in between is a regular expression, hence
// "[0-9]+" for serials.
const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

struct ThingTest : testing::Test {
    void SetUp() override {
        // SetUp runs before each test, so with several tests in one process this registration must
        // bear being repeated.
        RegisterTestClasses();
        scene = std::make_unique<Scene>();
    }
    // One test resets the scene itself; a second reset of an empty pointer does nothing.
    void TearDown() override { scene.reset(); }

    std::unique_ptr<Scene> scene;
};

std::string Printed(const Thing& thing) {
    std::ostringstream out;
    out << thing;
    return out.str();
}

// Runs one scan of the beetles; the visit may create or delete things. Returns the visit order.
std::vector<Beetle*> ScanBeetles(const std::function<void(Beetle*)>& visit) {
    std::vector<Beetle*> seen;
    auto& list = Beetle::Instances();
    // Begin and End must pair up: NextScan or EndScan without an open scan is fatal, and so is a
    // fourth scan opened inside three others.
    list.BeginScan();
    while (Beetle* b = list.NextScan()) {
        // Recorded before the visit, because the visit may delete b. From then on the pointer is
        // good for comparing addresses but not for dereferencing.
        seen.push_back(b);
        visit(b);
    }
    list.EndScan();
    return seen;
}

TEST_F(ThingTest, ConstructionSetsIdentityTimeAndSerial) {
    // Set before the things are made, since construction takes its time stamp and frame number
    // from these globals.
    gameClock = Time::FromMilliseconds(4200);
    frameCounter = 17;
    auto* first = new Beetle;
    auto* second = new Pebble;
    EXPECT_EQ(first->Created().Milliseconds(), 4200);
    EXPECT_EQ(first->CreatedFrame(), 17u);
    EXPECT_EQ(second->Serial(), first->Serial() + 1);
    // Bit 0x2 is the mail handler, the one handler that a Beetle reports.
    EXPECT_EQ(first->HandlerFlags(), 0x2u);
    EXPECT_EQ(first->BaseClass(), CRITTER_ID);
    EXPECT_EQ(first->ItemClass(), BEETLE_ID);
    // The groups hold the thing's own item class beside the group it belongs to.
    EXPECT_TRUE(first->Groups().Contains(CRAWLERS_ID));
    EXPECT_TRUE(first->Groups().Contains(BEETLE_ID));
    EXPECT_EQ(first->GetPosition(), Position());
    EXPECT_EQ(first->GetOrientation().forward, NORTH);
    EXPECT_EQ(first->GetOrientation().up, UP);
    first->Place(Position(1, 2, 3), Orientation(EAST, UP));
    EXPECT_EQ(first->GetPosition(), Position(1, 2, 3));
    EXPECT_EQ(first->GetOrientation().forward, EAST);
    EXPECT_TRUE(first->HasStates());
    EXPECT_FALSE(second->HasStates()); // an ICON thing drops its state machine
    // The text is base class, item class and serial. Pebble shows "unknown" where Beetle shows its
    // base, and fatal messages name things in this same form.
    EXPECT_EQ(Printed(*first), "<Critter:Beetle:" + std::to_string(first->Serial()) + ">");
    EXPECT_EQ(Printed(*second), "<unknown:Pebble:" + std::to_string(second->Serial()) + ">");
    // Saved first because the object cannot be asked after the delete; the lookup must then give
    // null for that number.
    const int serial = first->Serial();
    EXPECT_EQ(Thing::FindLive(serial), first);
    delete first;
    EXPECT_EQ(Thing::FindLive(serial), nullptr);
}

// Numbering starts again at 0 only with nothing alive: a live thing's number could come back.
TEST_F(ThingTest, SerialsStartAgainOnlyWhenNothingLives) {
    auto* first = new Beetle;
    // EXPECT_EXIT runs its statement in a child process, so the failed restart ends the child
    // while the beetle and the counter here stay as they were.
    EXPECT_EXIT(Thing::RestartSerials(), testing::ExitedWithCode(1),
                FATAL + "serials restarted while a thing lives\n$");
    delete first;
    // This succeeds only if no thing at all is alive, so it also depends on earlier tests having
    // left none behind.
    Thing::RestartSerials();
    auto* again = new Beetle;
    EXPECT_EQ(again->Serial(), 0);
    EXPECT_EQ((new Pebble)->Serial(), 1);
}

// The level inside the identifier decides what is compared: the whole thing class, the base class,
// a group or the item class. A beetle therefore matches four of these identifiers, while the
// moving and physical thing classes do not match it.
TEST_F(ThingTest, IsAFollowsTheLevelOfTheIdentifier) {
    Beetle beetle;
    Pebble pebble;
    struct Case {
        Thing* thing;
        ClassID id;
        bool is;
    } cases[] = {
        {&beetle, THING_CLASS_ID, true},
        {&beetle, MOVING_THING_CLASS_ID, false},
        {&beetle, PHYSICAL_THING_CLASS_ID, false},
        {&beetle, CRITTER_ID, true},
        {&pebble, CRITTER_ID, false},
        {&beetle, CRAWLERS_ID, true},
        {&pebble, CRAWLERS_ID, false},
        {&beetle, BEETLE_ID, true},
        {&beetle, PEBBLE_ID, false},
        {&pebble, PEBBLE_ID, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.thing->IsA(c.id), c.is) << *c.thing << " " << c.id;
}

TEST_F(ThingTest, ScansVisitInCreationOrderAndNest) {
    std::vector<Beetle*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(new Beetle);
    new Pebble; // not on the beetle list
    EXPECT_EQ(ScanBeetles([](Beetle*) {}), made);
    EXPECT_EQ(Beetle::Instances().CountInScene(), 3);
    // A thing is on the list of its own class and on that of Thing: three beetles and one pebble
    // make 4.
    EXPECT_EQ(Thing::Instances().CountInScene(), 4);

    // Three nested scans of one class, each a full pass.
    int visits = 0;
    // The two outer levels give 3 * 3 = 9 visits, and each adds the 3 beetles of the innermost
    // scan, hence 27. Three levels is also the deepest nesting allowed.
    ScanBeetles([&](Beetle*) {
        ScanBeetles(
            [&](Beetle*) { visits += static_cast<int>(ScanBeetles([](Beetle*) {}).size()); });
    });
    EXPECT_EQ(visits, 27);
    EXPECT_EQ(Beetle::Instances().ScanDepth(), 0);
}

TEST_F(ThingTest, ThingsCreatedDuringAScanAreVisitedLater) {
    struct Case {
        const char* name;
        int spawnOnVisit; // the visit at this position creates one beetle
        int expectedVisits;
    } cases[] = {
        {"in the middle", 1, 4},
        {"at the last object", 2, 4},
    };
    for (const Case& c : cases) {
        std::vector<Beetle*> made;
        for (int i = 0; i < 3; ++i)
            made.push_back(new Beetle);
        Beetle* spawned = nullptr;
        int position = 0;
        const auto seen = ScanBeetles([&](Beetle*) {
            // Spawning on one position alone keeps the scan finite: a new beetle goes to the end
            // of the list, so one per visit would never let it run out.
            if (position++ == c.spawnOnVisit) spawned = new Beetle;
        });
        ASSERT_EQ(static_cast<int>(seen.size()), c.expectedVisits) << c.name;
        EXPECT_EQ(seen.back(), spawned) << c.name;
        // The next case counts visits from scratch and needs an empty beetle list.
        for (Beetle* b : made)
            delete b;
        delete spawned;
    }
}

TEST_F(ThingTest, ANewThingReachesAScanThatHasRunOutInsideANestedScan) {
    auto* only = new Beetle;
    Beetle* spawned = nullptr;
    // The outer scan is past its end when the inner visit creates a beetle.
    const auto outer = ScanBeetles([&](Beetle*) {
        ScanBeetles([&](Beetle*) {
            // Without the check, each inner visit would add another beetle and the inner scan
            // would never end.
            if (!spawned) spawned = new Beetle;
        });
    });
    EXPECT_EQ(outer, (std::vector<Beetle*>{only, spawned}));
}

TEST_F(ThingTest, DeletingThingsDuringAScanSkipsThem) {
    struct Case {
        const char* name;
        // A value of -1 deletes nothing. In "the next one", visit 0 deletes beetle 1, so the scan
        // goes on to 2 and 3 and makes three visits.
        std::vector<int> deleteOnVisit; // visit index -> index of the beetle deleted there
        std::vector<int> expected;
    } cases[] = {
        {"the visited one", {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"the next one", {1, -1, -1, -1}, {0, 2, 3}},
        {"the last one, from the first visit", {3, -1, -1}, {0, 1, 2}},
        {"an earlier one", {-1, 0, -1, -1}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<Beetle*> made;
        for (int i = 0; i < 4; ++i)
            made.push_back(new Beetle);
        // The handles tell which beetles survived the scan, so the cleanup below does not delete
        // one twice.
        std::vector<Smart<Beetle>> handles(made.begin(), made.end());
        int visit = 0;
        const auto seen = ScanBeetles([&](Beetle*) {
            const int victim = c.deleteOnVisit[static_cast<std::size_t>(visit++)];
            if (victim >= 0) delete made[static_cast<std::size_t>(victim)];
        });
        std::vector<Beetle*> expected;
        for (int i : c.expected)
            expected.push_back(made[static_cast<std::size_t>(i)]);
        EXPECT_EQ(seen, expected) << c.name;
        for (auto& h : handles)
            if (h.IsValid()) delete h.Get();
    }
}

TEST_F(ThingTest, FindTheGivesTheOneInstance) {
    auto* pebble = new Pebble;
    EXPECT_EQ(FindThe<Pebble>(), pebble);
    // The pebble is the only thing alive, so it is also the one instance on the list of Thing.
    EXPECT_EQ(FindThe<Thing>(), pebble);
}

TEST_F(ThingTest, CountInSceneIsZeroWithoutAScene) {
    scene.reset();
    EXPECT_EQ(Thing::Instances().CountInScene(), 0);
}

TEST_F(ThingTest, EveryMisuseIsFatal) {
    // The index is read at run time because the message contains the number that the class
    // identifier carries.
    const std::string beetleId = "<ITEM:Beetle " + std::to_string(BEETLE_ID.Index()) + ">";
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] {
             auto& list = Beetle::Instances();
             // Three open scans are accepted; the fourth BeginScan is the fatal one.
             for (int i = 0; i < 4; ++i)
                 list.BeginScan();
         },
         "maximum nested scans exceeded for class: " + beetleId},
        {[] { Beetle::Instances().EndScan(); }, "bad EndScan scan count"},
        {[] {
             auto& list = Beetle::Instances();
             list.BeginScan();
             list.EndScan();
             list.EndScan();
         },
         "bad EndScan scan count"},
        {[] {
             // With a beetle on the list, the failure must come from the missing BeginScan and not
             // from an empty list.
             new Beetle;
             Beetle::Instances().NextScan();
         },
         "bad NextScan scan count"},
        {[] {
             auto& list = Beetle::Instances();
             new Beetle;
             list.BeginScan();
             list.EndScan();
             list.NextScan();
         },
         "bad NextScan scan count"},
        {[] { FindThe<Beetle>(); }, "FindThe found 0 or more than 1 of: " + beetleId},
        {[] {
             new Beetle;
             new Beetle;
             FindThe<Beetle>();
         },
         "FindThe found 0 or more than 1 of: " + beetleId},
        {[] {
             auto* pebble = new Pebble;
             pebble->States();
         },
         "attempt to access empty 'states' field: <unknown:Pebble:[0-9]+>"},
        {[] {
             auto* beetle = new Beetle;
             // Bit 0x20 marks a motive tick handler as running, which makes the delete below
             // fatal.
             beetle->States()->SetHandlerContext(0x20);
             delete beetle;
         },
         "character was deleted from inside its own handler: <Critter:Beetle:[0-9]+>"},
        {[] {
             // The same rule without a Thing around it: the destructor runs at the end of the
             // scope with the context still set.
             CharacterStates states;
             states.SetHandlerContext(0x4);
         },
         "character deleted from inside a handler routine"},
        {[] {
             Beetle beetle;
             beetle.IsA(ClassID(MULTI, 7));
         },
         "unrecognized intermediate level in IsA"},
        {[] {
             Beetle beetle;
             beetle.IsA(ClassID(static_cast<ClassLevel>(6), 1));
         },
         "Bad ClassID in IsA: <6:unknown 1>"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$") << c.message;
}

// The child asks for exit code 0, so code 1 shows that the fatal error came afterwards, during
// static destruction. No fixture is used, since its teardown would take the scene away. Google
// Test runs suites whose names end in DeathTest first.
TEST(ClassListDeathTest, AClassListLeftWithThingsAtExitIsFatal) {
    EXPECT_EXIT(
        {
            RegisterTestClasses();
            new Scene;
            new Pebble;
            std::exit(0); // the class lists are destroyed with their things still on them
        },
        testing::ExitedWithCode(1), FATAL + "non-empty DoubleList was deleted\n$");
}

} // namespace
