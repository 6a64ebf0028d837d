/*
 * Checks flat faces on their own and then grouped on a shared plane. A polygon takes its normal
 * from its vertices and reports plain distances, while the group searches its front and back faces
 * and reports a distance signed by the side of the plane. The group search also takes a range that
 * limits it and an optional direction that filters the faces.
 */
#include "data/collision/PlaneFaces.h"

#include "GeometryChecks.h"

#include <gtest/gtest.h>

namespace {

// The floor square from (0, 0, 0) to (2, 0, 2), facing up.
Polygon Floor() {
    // The vertex order gives the facing: (0, 0, 2) crossed with (2, 0, 2) is (0, 4, 0), which
    // points up. Listing the corners the other way round would turn the face down.
    Polygon face(Position(0, 0, 0), Position(0, 0, 2), Position(2, 0, 2));
    face.AddVertex(Position(2, 0, 0));
    return face;
}

TEST(PolygonTest, VerticesAndNormal) {
    Polygon face = Floor();
    EXPECT_EQ(face.Count(), 4u);
    // The return value is the index of the vertex that already holds this position.
    EXPECT_EQ(face.AddVertex(Position(0, 0, 2)), 1u); // a repeat is not added
    EXPECT_EQ(face.Count(), 4u);
    EXPECT_EQ(face.GetVertex(3), Position(2, 0, 0));
    EXPECT_EQ(face.Normal(), UP);
    EXPECT_EXIT(face.GetVertex(4), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: GetVertex index out of range\n");
    // An empty polygon has no vertices to take a normal from, so this ends in the same index
    // error.
    EXPECT_EXIT(Polygon().Normal(), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: GetVertex index out of range\n");
}

TEST(PolygonTest, Contains) {
    const Polygon face = Floor();
    struct Case {
        Position p;
        bool inside;
    };
    // Edges and corners belong to the face, as (0, 0, 1) and (2, 0, 2) show, while a point 0.01
    // beyond an edge is already outside.
    const Case cases[] = {
        {{1, 0, 1}, true},  {{0, 0, 1}, true},       {{2, 0, 2}, true},
        {{3, 0, 1}, false}, {{1, 0, -0.01f}, false}, {{-1, 0, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(face.Contains(c.p), c.inside) << c.p;
}

TEST(PolygonTest, NearestPoint) {
    const Polygon face = Floor();
    struct Case {
        Position p;
        Position nearest;
        float distance;
    };
    // The distance is never negative, even from below. For the corner case the offset is (3, 4,
    // 4), so the distance is sqrt(41), about 6.403.
    const Case cases[] = {
        {{1, 3, 1}, {1, 0, 1}, 3.0f},      // above the inside: straight down
        {{1, -2, 1}, {1, 0, 1}, 2.0f},     // below it
        {{4, 0, 1}, {2, 0, 1}, 2.0f},      // beside an edge: the foot on it
        {{5, 4, 6}, {2, 0, 2}, 6.403124f}, // past a corner: the corner
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        ExpectNear(face.NearestPoint(c.p, distance), c.nearest);
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.p;
    }
}

TEST(PolygonTest, Transform) {
    Polygon face = Floor();
    // The vertices move in place; a translation leaves the normal as it was.
    face.Transform(TranslationMatrix(Vector(0, 5, 0)));
    EXPECT_EQ(face.GetVertex(2), Position(2, 5, 2));
    EXPECT_EQ(face.Normal(), UP);
}

TEST(PlaneFacesTest, FindFaceContaining) {
    PlaneFaces faces{Plane(UP, Position())};
    faces.frontFaces.push_back(Floor());
    // This face spans -4 to 6 in x and z and so covers the floor square as well. Where both hold
    // the point, the front face is returned.
    faces.backFaces.push_back(Square(Position(1, 0, 1), DOWN, 5.0f));
    // The result points into the face vectors, so adding a face later may invalidate it.
    EXPECT_EQ(faces.FindFaceContaining(Position(1, 0, 1)), &faces.frontFaces[0]);
    EXPECT_EQ(faces.FindFaceContaining(Position(4, 0, 4)), &faces.backFaces[0]);
    EXPECT_EQ(faces.FindFaceContaining(Position(9, 0, 9)), nullptr);
}

TEST(PlaneFacesTest, NearestFacePoint) {
    PlaneFaces faces{Plane(UP, Position())};
    // The farther face goes in first, so a search that settled for the first face would fail the
    // cases above the floor square.
    faces.frontFaces.push_back(Square(Position(10, 0, 0), UP, 1.0f));
    faces.frontFaces.push_back(Floor());
    faces.backFaces.push_back(Square(Position(-10, 0, 0), DOWN, 1.0f));
    struct Case {
        Position p;
        float range;
        const Direction* facing;
        bool found;
        Position point;
        Direction normal;
        float rangeAfter;
    };
    // The table stores pointers to the directions, so they need named variables that outlive it;
    // null means no filter.
    const Direction down = DOWN;
    const Direction up = UP;
    // The sign follows the plane, not the face: (-10, -1, 0) lies in front of the face that looks
    // down, yet gets -1. A filter keeps faces that look against it, so with up just the far back
    // face remains, at sqrt(100 + 4) = 10.198. A failed search leaves the range at 1.5.
    const Case cases[] = {
        {{1, 2, 1}, UNLIMITED_RANGE, nullptr, true, {1, 0, 1}, UP, 2.0f},
        {{1, -2, 1}, UNLIMITED_RANGE, nullptr, true, {1, 0, 1}, UP, -2.0f},
        {{-10, -1, 0}, UNLIMITED_RANGE, nullptr, true, {-10, 0, 0}, DOWN, -1.0f},
        {{1, 2, 1}, 1.5f, nullptr, false, {}, {}, 1.5f},
        {{1, 2, 1}, UNLIMITED_RANGE, &down, true, {1, 0, 1}, UP, 2.0f},
        {{1, 2, 1}, UNLIMITED_RANGE, &up, true, {-9, 0, 1}, DOWN, 10.198039f},
    };
    for (const Case& c : cases) {
        float range = c.range;
        Position point;
        Direction normal;
        ASSERT_EQ(faces.NearestFacePoint(c.p, point, normal, range, c.facing), c.found) << c.p;
        EXPECT_NEAR(range, c.rangeAfter, 1e-4f);
        if (!c.found) continue;
        ExpectNear(point, c.point);
        EXPECT_EQ(normal, c.normal);
    }
}

} // namespace
