/*
 * Checks points on an endless line and distances from it to points and other lines.
 */
#include "framework/math/Line.h"

#include <gtest/gtest.h>

namespace {

TEST(LineTest, PointsAndDistances) {
    const Line line(Position(1, 1, 0), Position(1, 1, 5));
    EXPECT_EQ(line.direction, NORTH);
    EXPECT_EQ(line.PointAt(-2.0f), Position(1, 1, -2));
    // The offset from the line's point is (3, 4, 7). Its part along z drops out, leaving 9 + 16 =
    // 25.
    EXPECT_EQ(line.SquaredDistanceTo(Position(4, 5, 7)), 25.0f);
    // The result at z = 7 lies beyond the second defining point, so the line does not end there.
    EXPECT_EQ(line.ClosestPoint(Position(4, 5, 7)), Position(1, 1, 7));
    EXPECT_EQ(line.SquaredDistanceTo(Position(1, 1, 9)), 0.0f);
}

TEST(LineTest, DistanceToAnotherLine) {
    const Line xAxis(Position(), XAXIS);
    const struct {
        Line other;
        float distance;
    } cases[] = {
        {Line(Position(0, 0, 3), YAXIS), 3.0f},
        {Line(Position(0, 4, 0), XAXIS), 4.0f}, // parallel
        {Line(Position(7, 4, 0), WEST), 4.0f},  // parallel, opposite sense
        {Line(Position(2, 0, 0), ZAXIS), 0.0f}, // crossing
        // Skew at 45 degrees: the measure is not divided by |c| = sqrt(1/2).
        {Line(Position(0, 2, 0), NORTHEAST), 2.0f * ROOT_HALF},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(xAxis.DistanceTo(c.other), c.distance) << c.other.point;
}

TEST(LineDeathTest, LineThroughOnePointIsFatal) {
    // Equal points leave a zero difference, so the error arises while the direction is being
    // built.
    EXPECT_EXIT(Line(Position(1, 2, 3), Position(1, 2, 3)), testing::ExitedWithCode(1),
                "^Fatal error in Tolvek Bugs: cannot construct Direction from a null vector\n$");
}

} // namespace
