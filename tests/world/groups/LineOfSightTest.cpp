/*
 * Checks how a piece finds out whether furniture stands between it and a target, and how it
 * remembers the piece that blocked the line. Every box of furniture from Furnish has a proxy of
 * its own that counts line tests, so the tests see the answer and also which pieces were asked and
 * how often. The main test walks through a table of steps in which each step starts from the cache
 * and positions the last one left. The fatal cases run in child processes, so what they build or
 * leave open does not reach the next case.
 */
#include "data/collision/FixedProxy.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/ObjectGroups.h"
#include "world/things/Agent.h"

#include "tests/data/GeometryChecks.h"
#include "tests/world/things/TestKinds.h"

#include <array>
#include <functional>
#include <memory>

namespace {

inline constinit ClassID FURNITURE_ID; // ICON

// The solid box of half-size 1 around where the piece stands; it counts its line tests.
class CountingProxy : public FixedProxy {
public:
    CountingProxy() : FixedProxy(10, "furniture", "BOX") {
        tree = Box(Position(), Vector(1, 1, 1));
        // A corner of the box is sqrt(3), about 1.73, from its centre, so a radius of 2 takes in
        // the whole box.
        radius = 2.0f;
    }
    bool IsLineViolation(const Position& a, const Position& b) override {
        // Counted before the real test answers, so the count goes up whether or not the line is
        // blocked.
        ++tests;
        return FixedProxy::IsLineViolation(a, b);
    }
    int tests = 0;
};

class Furniture : public AllFurniture {
public:
    // Without a proxy the piece is built with nothing declared.
    Furniture(Model& model, Proxy* proxy, const Position& where) {
        if (proxy) {
            UseBaseModelAndProxy(model, *proxy);
            Place(where, Orientation());
        }
        SetIconClass(FURNITURE_ID);
        EndConstruction();
    }
};

class Looker : public AllRoboBugs {
public:
    Looker(Model& model, Proxy& proxy) {
        UseBaseModelAndProxy(model, proxy);
        Place(Position(), Orientation());
        SetItemClass(PIECE_ID, 0);
        EndConstruction();
    }
};

struct LineOfSightTest : KindsTest {
    void SetUp() override {
        KindsTest::SetUp();
        // The comma makes the initializer true after registering, and the static local does it
        // once per process, since the ID is a global.
        static const bool registered = (FURNITURE_ID.Register("Furniture", ICON), true);
        (void)registered;
        looker = new Looker(model, proxy);
        target = new Piece<Agent>;
        target->Place(Position(10, 0, 0), Orientation());
    }

    // Pieces at x = 6 and x = 3 across the line from the looker at the origin to x = 10, the
    // farther one built first, and one off the line.
    void Furnish() {
        const Position places[] = {Position(6, 0, 0), Position(3, 0, 0), Position(3, 5, 0)};
        for (int i = 0; i < 3; ++i)
            pieces[i] = new Furniture(model, &proxies[i], places[i]);
    }

    // Reading the counts also sets them back to zero, so each step sees only its own line tests.
    std::array<int, 3> Tests() {
        std::array<int, 3> counts;
        for (int i = 0; i < 3; ++i) {
            counts[i] = proxies[i].tests;
            proxies[i].tests = 0;
        }
        return counts;
    }

    // One proxy for each piece; a shared one could not tell which piece was tested.
    CountingProxy proxies[3];
    Furniture* pieces[3] = {};
    Looker* looker = nullptr;
    Piece<Agent>* target = nullptr;
};

TEST_F(LineOfSightTest, WithoutFurnitureEveryLineIsClear) {
    EXPECT_TRUE(looker->IsLineClearOfFurniture(target));
    EXPECT_TRUE(looker->blockingFurniture == 0);
}

// Each step moves something, then tests the line to the target; the cached piece is tried first,
// then the pieces in the order they were built. The steps run inside two open scans of the
// furniture, which every call leaves as they were.
TEST_F(LineOfSightTest, TheBlockingPieceIsCachedUntilItNoLongerBlocks) {
    Furnish();
    // The rows build on each other and cannot be reordered. With the target at x = 4.5, the box at
    // 6 (from 5 to 7) is out of reach and the one at 3 (from 2 to 4) blocks: piece 0 is tested as
    // the cached piece, again as the first of the list, then piece 1, giving {2, 1, 0}. When
    // nothing crosses, cached piece 1 is tested, then all three in order, giving {1, 2, 1}. With
    // the cache empty, the next step starts at the list and gives {1, 1, 0}.
    const struct {
        const char* what;
        std::function<void()> move;
        bool clear;
        int cached; // -1 for none
        std::array<int, 3> tests;
    } steps[] = {
        {"two pieces cross: the first built blocks", [] {}, false, 0, {1, 0, 0}},
        {"the same line: the cached piece alone is tested", [] {}, false, 0, {1, 0, 0}},
        {"a nearer target: the cached piece, then the list, itself included",
         [&] { target->Place(Position(4.5f, 0, 0), Orientation()); },
         false,
         1,
         {2, 1, 0}},
        {"another target starts with the piece that blocked the last",
         [&] { target->Place(Position(4.5f, 0.5f, 0), Orientation()); },
         false,
         1,
         {0, 1, 0}},
        {"nothing crosses: the cache is forgotten",
         [&] { target->Place(Position(0, 5, 0), Orientation()); },
         true,
         -1,
         {1, 2, 1}},
        {"the line is blocked again",
         [&] { target->Place(Position(4.5f, 0, 0), Orientation()); },
         false,
         1,
         {1, 1, 0}},
        {"the cached piece deleted: the scan finds the other",
         [&] {
             // The cache was holding this piece. Its handle lapses with it, so no cached test is
             // made, and piece 0 is tested once, from the list.
             delete pieces[1];
             target->Place(Position(10, 0, 0), Orientation());
         },
         false,
         0,
         {1, 0, 0}},
        // Two things on one spot, here inside a piece: clear, and no line test at all.
        {"the target on the looker's spot",
         [&] {
             // Piece 0 is cached at this point, so the expected -1 shows that the early answer
             // also drops the cache.
             looker->Place(Position(6, 0, 0), Orientation());
             target->Place(Position(6, 0, 0), Orientation());
         },
         true,
         -1,
         {0, 0, 0}},
    };
    AllFurniture::InstanceList& list = AllFurniture::Instances();
    list.BeginScan();
    // Two open scans are the most a caller may hold here: the call opens a third, and with three
    // already open it is fatal, as FatalCases shows.
    list.BeginScan();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.move();
        EXPECT_EQ(looker->IsLineClearOfFurniture(target), step.clear);
        if (step.cached < 0)
            EXPECT_TRUE(looker->blockingFurniture == 0);
        else
            EXPECT_EQ(looker->blockingFurniture.Get(), static_cast<Thing*>(pieces[step.cached]));
        EXPECT_EQ(Tests(), step.tests);
        // Checked for each step because the call can end in several ways: at the cached piece, in
        // the middle of the list, at its end or before any test. Each must leave no scan of its
        // own open.
        EXPECT_EQ(list.ScanDepth(), 2);
    }
    list.EndScan();
    list.EndScan();
}

TEST_F(LineOfSightTest, FatalCases) {
    const Smart<Thing> stale = new Piece<Agent>;
    // The handle outlives its piece. It is reported as deleted and not as null, so the two cases
    // expect different messages.
    delete stale.ThingPart();
    SphereProxy ball(1, 1.0f);
    const struct {
        const char* what;
        std::function<void()> call;
        // A regular expression, which lets the number in a piece's printed name be any digits.
        std::string text;
    } cases[] = {
        {"a null target", [&] { looker->IsLineClearOfFurniture(Smart<Thing>()); },
         "Attempt to dereference NULL Smart< Thing >"},
        {"a deleted target", [&] { looker->IsLineClearOfFurniture(stale); },
         "Attempt to convert deleted Smart< Thing >"},
        {"three scans open",
         [&] {
             for (int i = 0; i < 3; ++i)
                 AllFurniture::Instances().BeginScan();
             looker->IsLineClearOfFurniture(target);
         },
         "maximum nested scans exceeded for class: <META:AllFurniture 7>"},
        {"a piece without a proxy",
         [&] {
             // Furnish is not called in this test, so this piece is the only furniture on the list
             // and the call must come to it. The same goes for the ball below.
             new Furniture(model, nullptr, Position());
             looker->IsLineClearOfFurniture(target);
         },
         "no base proxy specified in: <Fixture:Furniture:[0-9]+>"},
        {"a piece whose proxy has no line test",
         [&] {
             new Furniture(model, &ball, Position(5, 0, 0));
             looker->IsLineClearOfFurniture(target);
         },
         "IsLineViolation not available for proxy: SphereProxy:<noname>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), FATAL + c.text + "\n$");
    }
}

} // namespace
