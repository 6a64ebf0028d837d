/*
 * Tests the list of doable things and the search for the one a player is facing. Constructing a
 * DoMe adds an entry that pairs a copy of an area with a thing, and destroying it takes the entry
 * out again. FindDoable looks for entries whose area contains the query point and picks the one
 * with the smallest angle between the facing and the direction to the area, up to a maximum. Areas
 * are given relative to their thing, so the tests place things first and query in scene
 * coordinates. The entry list outlives a single test, so the fixture checks that it ends up empty.
 */
#include "framework/objects/DoMe.h"
#include "framework/math/Direction.h"
#include "framework/objects/Scene.h"

#include "TestThings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";
constexpr float PI = 3.1415927f;

// A ball with the volume operations the doable list relies on; its Clone gives a unique pointer.
class Ball {
public:
    Ball(Position centre, float radius) : centre(centre), radius(radius) {}
    bool IsPositionViolation(const Position& p) const {
        // Comparing squares avoids a square root, and a point exactly on the surface counts as
        // inside.
        return (p - centre).SquaredLength() <= radius * radius;
    }
    Position Centre() const { return centre; }
    std::unique_ptr<Ball> Clone() const { return std::make_unique<Ball>(*this); }

    Position centre;
    float radius;
};

// The same, cloned as a raw pointer.
class OldBall : public Ball {
public:
    using Ball::Ball;
    // The caller owns the returned object. This hides the Clone of Ball, so DoMe has to accept
    // both kinds of result.
    OldBall* Clone() const { return new OldBall(*this); }
};

// A doable thing owning its entry: the entry goes with it.
class Snack : public Beetle {
public:
    Snack(const Position& where, const Ball& area) {
        Place(where, Orientation());
        doMe = std::make_unique<DoMe>(area, this);
    }
    std::unique_ptr<DoMe> doMe;
};

struct DoMeTest : testing::Test {
    void SetUp() override {
        RegisterTestClasses();
        scene = std::make_unique<Scene>();
    }
    void TearDown() override {
        // Entries held in local variables of a test are gone by now. The scene deletes the things
        // still left, and with them the entries they own, so the count is taken after that.
        scene.reset();
        EXPECT_EQ(DoMe::Entries().Count(), 0);
    }
    std::unique_ptr<Scene> scene;
};

const Ball AROUND(Position(0, 0, 0), 2.0f);

TEST_F(DoMeTest, TheEntryFacedMostDirectlyWins) {
    auto* east = new Snack(Position(10, 0, 0), AROUND);
    // Created after east on purpose, since the tie below is decided by age.
    auto* north = new Snack(Position(9, 0, 1), AROUND);
    // East lies 1 along +x and north 1 along +z, so the directions to them are a right angle
    // apart. Facing northeast is 45 degrees from both; facing south is 90 degrees from east and
    // 180 from north, which is why 1.5, just below HALF_PI, finds nothing.
    const Position player(9, 0, 0); // inside both areas
    const struct {
        const char* name;
        Position point;
        Direction facing;
        float maxAngle;
        Thing* found;
    } cases[] = {
        {"looking east", player, EAST, PI, east},
        {"looking north", player, NORTH, PI, north},
        {"looking northeast: a tie, the older one", player, NORTHEAST, PI, east},
        {"looking south, within a right angle: east at exactly it", player, SOUTH, HALF_PI, east},
        {"looking south, within less", player, SOUTH, 1.5f, nullptr},
        {"looking south, any angle", player, SOUTH, PI, east},
        {"outside every area", Position(0, 0, 0), EAST, PI, nullptr},
        {"on the east centre", Position(10, 0, 0), WEST, 0.1f, east},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindDoable(c.point, c.facing, c.maxAngle), c.found);
    }
    delete north;
    // Only east is left: found at exactly the maximum angle.
    EXPECT_EQ(FindDoable(player, NORTH, AngleBetween(NORTH, EAST)), east);
    delete east;
}

TEST_F(DoMeTest, AQueryAtTheAreaCentreFacesItWhateverTheDirection) {
    // The area centre is the thing's place plus the local centre: (3, 1, 4) + (1, 0, 0) = (4, 1,
    // 4). A query there has no direction to measure, and it must succeed even with a maximum angle
    // of 0.
    auto* snack = new Snack(Position(3, 1, 4), Ball(Position(1, 0, 0), 0.5f));
    for (const Direction& facing : {NORTH, SOUTH, UP, WEST})
        EXPECT_EQ(FindDoable(Position(4, 1, 4), facing, 0.0f), snack);
    delete snack;
}

TEST_F(DoMeTest, TheEntryKeepsItsOwnCopyOfTheArea) {
    auto* thing = new Beetle;
    auto area = std::make_unique<OldBall>(Position(0, 0, 0), 1.0f);
    auto entry = std::make_unique<DoMe>(*area, thing);
    // Changing the original and then freeing it would show up below if the entry shared the area
    // instead of copying it.
    area->radius = 0.0f;
    area.reset();
    EXPECT_EQ(entry->Area().Centre(), Position(0, 0, 0));
    EXPECT_TRUE(entry->Area().Contains(Position(0, 0.5f, 0)));
    EXPECT_EQ(FindDoable(Position(0.5f, 0, 0), WEST, PI), thing);
}

TEST_F(DoMeTest, AnEntryGoesWithItsOwnerAndADeadOneIsNeverRead) {
    auto* owned = new Snack(Position(0, 0, 0), AROUND);
    EXPECT_EQ(DoMe::Entries().Count(), 1);
    delete owned;
    EXPECT_EQ(DoMe::Entries().Count(), 0);

    // An entry left behind by a careless owner: skipped, the live one behind it still found.
    auto* careless = new Beetle;
    auto* live = new Beetle;
    // These entries are held outside their things, so deleting careless leaves its entry in the
    // list for the search to meet.
    auto stale = std::make_unique<DoMe>(AROUND, careless);
    auto fresh = std::make_unique<DoMe>(AROUND, live);
    delete careless;
    EXPECT_EQ(FindDoable(Position(1, 0, 0), WEST, PI), live);
    fresh.reset();
    // With fresh gone, the stale entry is the last one left and must not be returned.
    EXPECT_EQ(FindDoable(Position(1, 0, 0), WEST, PI), nullptr);
}

// The accepted angles run from 0 to PI: 3.2 is just above and -0.01 just below. With a legal angle
// and an empty list the search gives null, not an error.
TEST_F(DoMeTest, MisuseIsFatal) {
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { FindDoable(Position(), NORTH, 3.2f); }, "bad angle in FindDoable"},
        {[] { FindDoable(Position(), NORTH, -0.01f); }, "bad angle in FindDoable"},
        {[] { DoMe(AROUND, nullptr); }, "Null Thing pointer passed to DoMe constructor"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
    EXPECT_EQ(FindDoable(Position(), NORTH, PI), nullptr);
}

} // namespace
