/*
 * Checks an orientation held as a forward and an up direction. Up can be derived from forward or
 * given by the caller, left and right follow from the pair, and a rotation turns both directions
 * together.
 */
#include "framework/math/Orientation.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const Vector& actual, const Vector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << actual;
}

constexpr Orientation DEFAULT_ORIENTATION;
static_assert(DEFAULT_ORIENTATION.forward == NORTH && DEFAULT_ORIENTATION.up == UP);

TEST(OrientationTest, UpDerivedFromForward) {
    // A vertical forward has no lean to derive up from, so both UP and DOWN use north. For NORTHUP
    // the dot product with the expected up is 0.5 - 0.5 = 0.
    const struct {
        Direction forward;
        Vector up;
    } cases[] = {
        {UP, {0, 0, 1}},
        {DOWN, {0, 0, 1}},
        {EAST, {0, 1, 0}},
        {NORTH, {0, 1, 0}},
        // A tilted forward gets an up leaning back from it, in its vertical plane.
        {NORTHUP, {0, ROOT_HALF, -ROOT_HALF}},
        {EASTDOWN, {ROOT_HALF, ROOT_HALF, 0}},
    };
    for (const auto& c : cases) {
        const Orientation o(c.forward);
        EXPECT_EQ(o.forward, c.forward);
        ExpectNear(o.up, c.up);
        EXPECT_NEAR(Dot(o.forward, o.up), 0.0f, 1e-6f);
    }
    // Both given: stored unchanged, even when not perpendicular.
    const Orientation both(NORTH, NORTHUP);
    EXPECT_EQ(both.up, NORTHUP);
}

TEST(OrientationTest, LeftAndRight) {
    const Orientation o;
    EXPECT_EQ(o.Left(), WEST);
    EXPECT_EQ(o.Right(), EAST);
    ExpectNear(Orientation(EAST).Left(), NORTH);
}

TEST(OrientationTest, RotateTurnsForwardAndUp) {
    Orientation o;
    o.Rotate(UP, HALF_PI);
    ExpectNear(o.forward, EAST);
    ExpectNear(o.up, UP);
    o.Rotate(NORTH, HALF_PI); // about north, east turns up and up turns west
    ExpectNear(o.forward, UP);
    ExpectNear(o.up, WEST);
}

TEST(OrientationTest, RotateBy) {
    Orientation o;
    // The spin's length is the turning rate: 2 * HALF_PI / 2 makes a quarter turn about up.
    o.RotateBy(Vector(0.0f, 2.0f, 0.0f), HALF_PI / 2);
    ExpectNear(o.forward, EAST);
    ExpectNear(o.up, UP);

    // A zero spin has no axis to normalise, and zero time gives no angle. Both have to leave the
    // orientation exactly as it was, without any rounding.
    const Orientation tilted(NORTHEASTUP);
    for (const auto& [spin, t] :
         {std::pair{Vector(0.0f, -0.0f, 0.0f), 1.0f}, std::pair{Vector(1.0f, 2.0f, 3.0f), 0.0f}}) {
        Orientation unchanged = tilted;
        unchanged.RotateBy(spin, t);
        EXPECT_EQ(unchanged.forward, tilted.forward);
        EXPECT_EQ(unchanged.up, tilted.up);
    }
}

TEST(OrientationDeathTest, LeftOfParallelAxesIsFatal) {
    // North and south lie on one axis, so their cross product is zero and cannot be normalised.
    EXPECT_EXIT(Orientation(NORTH, SOUTH).Left(), testing::ExitedWithCode(1),
                "^Fatal error in Tolvek Bugs: may not divide a vector by zero\n$");
}

} // namespace
