/*
 * Pins down how unit directions are built from components, vectors, angles and random draws, and
 * how they are rotated and compared. The named constants are checked against literal values, and
 * other tests then use them as expected results. Values that have to stay untouched are compared
 * exactly, and rounded ones within a small tolerance. The random test replays the generator from
 * the same seed to predict each result.
 */
#include "framework/math/Direction.h"

#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";
constexpr float PI = std::numbers::pi_v<float>;

// Usable in constant expressions: other start-up code copies them.
static_assert(Direction() == NORTH);
static_assert(DirectionTable[10] == NORTH && DirectionTable[0] == UP);
// The squares add up to 0.25 + 0.5 + 0.25 = 1, which is why a tilted diagonal has 0.5 on both
// horizontal axes.
static_assert(NORTHEASTUP == Vector(0.5f, ROOT_HALF, 0.5f));

void ExpectNear(const Vector& actual, const Vector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << actual;
}

TEST(DirectionTest, NamedConstantsAreUnitAndMatchTheirNames) {
    // Rows are compared by index, so their order has to match DirectionTable and DirectionNames.
    // Several names share one value, such as NORTH, ZAXIS and FORWARD, so only the name check can
    // tell those rows apart.
    const struct {
        const char* name;
        Vector value;
    } table[] = {
        {"UP", {0, 1, 0}},
        {"DOWN", {0, -1, 0}},
        {"NORTHUP", {0, ROOT_HALF, ROOT_HALF}},
        {"NORTHEASTUP", {0.5f, ROOT_HALF, 0.5f}},
        {"EASTUP", {ROOT_HALF, ROOT_HALF, 0}},
        {"SOUTHEASTUP", {0.5f, ROOT_HALF, -0.5f}},
        {"SOUTHUP", {0, ROOT_HALF, -ROOT_HALF}},
        {"SOUTHWESTUP", {-0.5f, ROOT_HALF, -0.5f}},
        {"WESTUP", {-ROOT_HALF, ROOT_HALF, 0}},
        {"NORTHWESTUP", {-0.5f, ROOT_HALF, 0.5f}},
        {"NORTH", {0, 0, 1}},
        {"NORTHEAST", {ROOT_HALF, 0, ROOT_HALF}},
        {"EAST", {1, 0, 0}},
        {"SOUTHEAST", {ROOT_HALF, 0, -ROOT_HALF}},
        {"SOUTH", {0, 0, -1}},
        {"SOUTHWEST", {-ROOT_HALF, 0, -ROOT_HALF}},
        {"WEST", {-1, 0, 0}},
        {"NORTHWEST", {-ROOT_HALF, 0, ROOT_HALF}},
        {"NORTHDOWN", {0, -ROOT_HALF, ROOT_HALF}},
        {"NORTHEASTDOWN", {0.5f, -ROOT_HALF, 0.5f}},
        {"EASTDOWN", {ROOT_HALF, -ROOT_HALF, 0}},
        {"SOUTHEASTDOWN", {0.5f, -ROOT_HALF, -0.5f}},
        {"SOUTHDOWN", {0, -ROOT_HALF, -ROOT_HALF}},
        {"SOUTHWESTDOWN", {-0.5f, -ROOT_HALF, -0.5f}},
        {"WESTDOWN", {-ROOT_HALF, -ROOT_HALF, 0}},
        {"NORTHWESTDOWN", {-0.5f, -ROOT_HALF, 0.5f}},
        {"XAXIS", {1, 0, 0}},
        {"YAXIS", {0, 1, 0}},
        {"ZAXIS", {0, 0, 1}},
        {"FORWARD", {0, 0, 1}},
        {"BACKWARD", {0, 0, -1}},
        {"LEFT", {-1, 0, 0}},
        {"RIGHT", {1, 0, 0}},
    };
    // Keeps the loop below from reading past this table when a constant is added elsewhere.
    static_assert(std::size(table) == DIRECTION_COUNT);
    EXPECT_EQ(ROOT_HALF, static_cast<float>(std::sqrt(2.0) * 0.5));
    for (std::size_t i = 0; i < DIRECTION_COUNT; ++i) {
        EXPECT_STREQ(DirectionNames[i], table[i].name);
        // None of them is changed by its constructor.
        EXPECT_EQ(DirectionTable[i], table[i].value) << table[i].name;
        EXPECT_NEAR(DirectionTable[i].SquaredLength(), 1.0f, 1e-6f) << table[i].name;
    }
}

TEST(DirectionTest, FromComponentsRenormalisesOutsideTheBandOnly) {
    // The length is 5, giving 3/5 and 4/5.
    ExpectNear(Direction(3.0f, 4.0f, 0.0f), Vector(0.6f, 0.8f, 0.0f));
    // Squared length 0.9992 lies inside the band and is kept as it is.
    EXPECT_EQ(Direction(0.9996f, 0.0f, 0.0f), Vector(0.9996f, 0.0f, 0.0f));
    // The squared length 0.81 lies outside the band, so the components are divided by 0.9.
    ExpectNear(Direction(0.9f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(NORTH.Opposite(), SOUTH);
}

TEST(DirectionTest, FromVector) {
    // 1e-20 squared is 1e-40, below the smallest normal float, where precision is lost. The result
    // still has to be exactly 1.
    EXPECT_EQ(Direction(Vector(1e-20f, 0.0f, 0.0f)), Vector(1.0f, 0.0f, 0.0f));
    ExpectNear(Direction(Vector(0.0f, -3.0f, 4.0f)), Vector(0.0f, -0.6f, 0.8f));
    // The caller's length is used as given unless it is tiny or negative.
    EXPECT_EQ(Direction(Vector(0.0f, 2.0f, 0.0f), 2.0f), UP);
    // Dividing by this tiny length would give a huge vector, so the real length 2 is worked out
    // instead. The negative length in the next check is replaced in the same way.
    EXPECT_EQ(Direction(Vector(0.0f, 2.0f, 0.0f), 1e-11f), UP);
    EXPECT_EQ(Direction(Vector(0.0f, 2.0f, 0.0f), -1.0f), UP);
    // The squares are near 1e-41, yet the proportions 3/5 and 4/5 have to survive.
    ExpectNear(Direction(Vector(3e-21f, 4e-21f, 0.0f), 5e-21f), Vector(0.6f, 0.8f, 0.0f));
}

TEST(DirectionTest, FromAngles) {
    // Theta turns from north towards east in the horizontal plane, and phi lifts towards up. Both
    // theta limits are valid and meet at south.
    const struct {
        int theta, phi;
        Vector expected;
    } cases[] = {
        {0, 0, {0, 0, 1}},     {90, 0, {1, 0, 0}},
        {-90, 0, {-1, 0, 0}},  {0, 90, {0, 1, 0}},
        {0, -90, {0, -1, 0}},  {180, 0, {0, 0, -1}},
        {-180, 0, {0, 0, -1}}, {45, 0, {ROOT_HALF, 0, ROOT_HALF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theta << ", " << c.phi);
        ExpectNear(Direction(c.theta, c.phi), c.expected);
    }
}

TEST(DirectionTest, RandomDirectionsFollowTheDrawOrder) {
    // Maps 0 to -0.5 and 32767 to about 0.5. The results are compared exactly, so this has to
    // round just as the constructor does.
    auto draw = [] { return static_cast<float>(platform::Rand()) * (1.0f / 32767) - 0.5f; };
    for (unsigned int type = 0; type < 4; ++type) {
        for (std::uint32_t seed : {1u, 7u, 12345u}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " seed " << seed);
            platform::Srand(seed);
            Vector expected;
            // Each draw is its own statement because C++ leaves the order of evaluating function
            // arguments open. Type 0 draws x, y, z; type 1 draws x, y; types 2 and 3 draw x, z.
            if (type == 0) {
                expected.x = draw();
                expected.y = draw();
                expected.z = draw();
            } else if (type == 1) {
                expected.x = draw();
                expected.y = draw();
            } else {
                expected.x = draw();
                expected.z = draw();
            }
            expected /= expected.Length();
            // Seeding again makes the constructor see the same numbers that were used for the
            // prediction.
            platform::Srand(seed);
            const Direction d(type);
            EXPECT_EQ(d, expected);
            EXPECT_NEAR(d.SquaredLength(), 1.0f, 1e-3f);
            if (type == 1) {
                EXPECT_EQ(d.z, 0.0f);
            }
            if (type >= 2) {
                EXPECT_EQ(d.y, 0.0f);
            }
        }
    }
}

TEST(DirectionTest, Rotate) {
    Direction d = NORTH;
    d.Rotate(UP, HALF_PI);
    ExpectNear(d, EAST);
    d.Rotate(UP, -HALF_PI);
    ExpectNear(d, NORTH);
    // A half turn about east keeps x and negates y and z.
    d = NORTHEASTUP;
    d.Rotate(EAST, PI);
    ExpectNear(d, Vector(0.5f, -ROOT_HALF, -0.5f));

    // An angle of zero leaves every bit as it was.
    Direction odd(0.3f, 0.4f, 0.866f);
    // The squared length is about 0.99996, so even a harmless-looking renormalisation would change
    // the stored bits.
    const Direction before = odd;
    odd.Rotate(NORTHEAST, 0.0f);
    odd.Rotate(NORTHEAST, -0.0f);
    // Bytes are compared because == would treat 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&odd, &before, sizeof odd), 0);
}

TEST(DirectionTest, AngleBetweenDirections) {
    // Opposite and equal directions put the cosine at -1 and 1, the ends of the range acos
    // accepts.
    EXPECT_FLOAT_EQ(AngleBetween(NORTH, SOUTH), PI);
    EXPECT_EQ(AngleBetween(NORTH, NORTH), 0.0f);
    EXPECT_FLOAT_EQ(AngleBetween(NORTH, EAST), HALF_PI);
}

TEST(DirectionDeathTest, FailuresAreFatal) {
    // The angle cases use the first whole degree beyond each limit.
    EXPECT_EXIT(Direction(181, 0), testing::ExitedWithCode(1),
                FATAL + "Direction constructor: angle theta out of range 181\n$");
    EXPECT_EXIT(Direction(-181, 0), testing::ExitedWithCode(1),
                FATAL + "Direction constructor: angle theta out of range -181\n$");
    EXPECT_EXIT(Direction(0, -91), testing::ExitedWithCode(1),
                FATAL + "Direction constructor: angle phi out of range -91\n$");
    EXPECT_EXIT(Direction(0, 91), testing::ExitedWithCode(1),
                FATAL + "Direction constructor: angle phi out of range 91\n$");
    // -0.0 equals zero, so this counts as a null vector.
    EXPECT_EXIT(Direction(Vector(0.0f, -0.0f, 0.0f)), testing::ExitedWithCode(1),
                FATAL + "cannot construct Direction from a null vector\n$");
    EXPECT_EXIT(Direction(Vector(), 0.0f), testing::ExitedWithCode(1),
                FATAL + "cannot construct Direction from a null vector\n$");
    // Three zero components fail in the division by the length, hence a different message from the
    // vector form.
    EXPECT_EXIT(Direction(0.0f, 0.0f, 0.0f), testing::ExitedWithCode(1),
                FATAL + "may not divide a vector by zero\n$");
    EXPECT_EXIT(Direction(4u), testing::ExitedWithCode(1), FATAL + "illegal directionType\n$");
    // A NaN component makes the dot product NaN, which has to end in an error instead of being
    // returned as an angle.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Direction bad;
    bad.y = nan; // only reachable by writing the fields directly
    EXPECT_EXIT(AngleBetween(bad, NORTH), testing::ExitedWithCode(1),
                FATAL + "bad acos value in AngleBetween\n$");
}

} // namespace
