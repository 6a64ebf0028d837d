/*
 * Checks where a segment crosses a plane, and that an end index other than 0 or 1 is fatal.
 */
#include "framework/math/Edge.h"

#include <gtest/gtest.h>

namespace {

TEST(EdgeTest, IntersectPlane) {
    // The plane is y = 1. In the second case y falls from 4 to 0 and reaches 1 after three
    // quarters of the way, giving x = 0.75 and z = 3.
    const Plane floor(UP, Position(0, 1, 0));
    const struct {
        Position a, b;
        bool crosses;
        Position at;
    } cases[] = {
        {{0, 0, 0}, {0, 4, 0}, true, {0, 1, 0}}, {{3, 4, 0}, {0, 0, 4}, true, {0.75f, 1, 3}},
        {{0, 2, 0}, {3, 5, 0}, false, {}},  // both above
        {{0, 0, 0}, {3, -5, 0}, false, {}}, // both below
        {{0, 1, 0}, {0, 4, 0}, false, {}},  // end 0 on the plane
        {{0, -2, 0}, {0, 1, 0}, false, {}}, // end 1 on the plane
    };
    for (const auto& c : cases) {
        const Edge edge(c.a, c.b);
        EXPECT_EQ(edge.GetPoint(0), c.a);
        EXPECT_EQ(edge.GetPoint(1), c.b);
        // A marker value: without a crossing, the output has to be left as it was.
        Position q(7, 7, 7);
        EXPECT_EQ(edge.IntersectPlane(floor, q), c.crosses) << c.a << c.b;
        EXPECT_EQ(q, c.crosses ? c.at : Position(7, 7, 7)) << c.a << c.b;
    }
}

TEST(EdgeDeathTest, GetPointOutOfRangeIsFatal) {
    const Edge edge(Position(), Position(1, 1, 1));
    for (int index : {2, -1})
        EXPECT_EXIT(edge.GetPoint(index), testing::ExitedWithCode(1),
                    "^Fatal error in Tolvek Bugs: GetPoint index out of range\n$");
}

} // namespace
