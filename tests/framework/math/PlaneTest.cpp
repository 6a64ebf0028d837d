/*
 * Checks a plane held as a unit normal, a point and an offset, where the signed distance of p is
 * Dot(normal, p) + distance. Building from points, meeting a line and transforming all have to
 * keep these three in agreement.
 */
#include "framework/math/Plane.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const Vector& actual, const Vector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << actual;
}

TEST(PlaneTest, Construction) {
    const Plane floor(Position(0, 0, 0), Position(1, 0, 0), Position(0, 1, 0));
    EXPECT_EQ(floor.Normal(), Vector(0, 0, 1));
    EXPECT_EQ(floor.distance, 0.0f);
    EXPECT_EQ(floor.SignedDistance(Position(0, 0, 5)), 5.0f);
    // The same normal as (b - a) x (c - a) for points off the origin.
    const Position a(1, 2, 3), b(4, 2, 3), c(1, 2, 7);
    const Plane slab(a, b, c);
    // (3, 0, 0) x (0, 0, 4) is (0, -12, 0), hence DOWN. The offset is then 2, since the normal
    // times a gives -2.
    EXPECT_EQ(slab.normal, Direction(Cross(b - a, c - a)));
    EXPECT_EQ(slab.normal, DOWN);
    EXPECT_EQ(slab.distance, 2.0f);
    const Plane wall(EAST, Position(3, 9, 9));
    EXPECT_EQ(wall.distance, -3.0f);
    // 1 - 3 = -2: the point lies on the side the normal points away from.
    EXPECT_EQ(wall.SignedDistance(Position(1, 0, 0)), -2.0f);
    EXPECT_EQ(wall.ClosestPoint(Position(1, 5, 6)), Position(3, 5, 6));
    const Plane standard;
    EXPECT_EQ(standard.normal, NORTH);
    EXPECT_EQ(standard.point, Position());
}

TEST(PlaneTest, IntersectLine) {
    const Plane floor(Position(0, 0, 0), Position(1, 0, 0), Position(0, 1, 0));
    // A line parallel to the plane returns false and leaves this marker untouched.
    float t = -1.0f;
    Position p(9, 9, 9);
    EXPECT_FALSE(floor.IntersectLine(Line(Position(0, 0, 5), EAST), t));
    EXPECT_FALSE(floor.IntersectLine(Line(Position(0, 0, 5), EAST), p));
    EXPECT_EQ(t, -1.0f);
    const Line down(Position(0, 0, 5), Direction(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(floor.IntersectLine(down, t));
    EXPECT_EQ(t, 5.0f);
    ASSERT_TRUE(floor.IntersectLine(down, p));
    EXPECT_EQ(p, Position(0, 0, 0));
    // The line starts at z = 2 and rises by 0.5 per unit, so it meets the plane at t = -4, behind
    // its start.
    ASSERT_TRUE(floor.IntersectLine(Line(Position(1, 1, 2), NORTHEASTUP), p));
    ExpectNear(p, Position(-1, 1 - 4 * ROOT_HALF, 0));
}

TEST(PlaneTest, Transform) {
    Plane plane(NORTH, Position(0, 0, 2));
    // Turn north to west (the quaternion form), stretch and move.
    const Matrix4D m = RotationMatrix(Quaternion(HALF_PI, UP)) * ScaleMatrix(3, 1, 1) *
                       TranslationMatrix(Vector(1, 0, 0));
    // The point (0, 0, 2) turns to (-2, 0, 0), stretches to (-6, 0, 0) and moves to (-5, 0, 0).
    // The normal keeps unit length despite the stretch, and the offset is renewed to match.
    plane.Transform(m);
    ExpectNear(plane.normal, WEST);
    ExpectNear(plane.point, Position(-5, 0, 0));
    EXPECT_NEAR(plane.distance, -5.0f, 1e-5f);
    EXPECT_NEAR(plane.SignedDistance(Position(-7, 3, 3)), 2.0f, 1e-5f);
}

TEST(PlaneDeathTest, TransformByFlatteningMatrixIsFatal) {
    Plane plane(NORTH, Position());
    // Scaling z by zero flattens the axis of the normal, so no new normal can be found.
    EXPECT_EXIT(plane.Transform(ScaleMatrix(1, 1, 0)), testing::ExitedWithCode(1),
                "^Fatal error in Tolvek Bugs: Attempt to transfrom Plane by an illegal matrix\n$");
    // Three points on one line have a null cross product.
    EXPECT_EXIT(Plane(Position(0, 0, 0), Position(1, 0, 0), Position(2, 0, 0)),
                testing::ExitedWithCode(1),
                "^Fatal error in Tolvek Bugs: cannot construct Direction from a null vector\n$");
}

} // namespace
