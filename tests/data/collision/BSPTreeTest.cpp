#include "data/collision/BSPTree.h"

#include "GeometryChecks.h"

#include <gtest/gtest.h>

namespace {

// The floor: the plane y = 0, solid below, one face of half-size 1, no children.
std::unique_ptr<BSPTree> Floor() {
    return Node(Position(), UP, 1.0f);
}

TEST(BSPTreeTest, SingleNode) {
    const auto floor = Floor();
    struct Case {
        Position p;
        float thickness;
        bool outside;
    };
    const Case cases[] = {
        {{0, 1, 0}, 0.001f, true},        {{0, -1, 0}, 0.001f, false},
        {{0, 0.0005f, 0}, 0.001f, false}, {{5, 0.002f, 5}, 0.001f, true},
        {{0, 0.5f, 0}, 1.0f, false},      {{0, 1.5f, 0}, 1.0f, true}, // a sphere of radius 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(floor->IsOutside(c.p, c.thickness), c.outside) << c.p;
}

TEST(BSPTreeTest, PointsAndSpheresAroundACube) {
    const auto cube = Cube();
    struct Case {
        Position p;
        float thickness;
        bool outside;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0.001f, false},      {{2, 0, 0}, 0.001f, true},      {{0, -2, 0}, 0.001f, true},
        {{0, 0, -1.002f}, 0.001f, true}, {{0, 0, -1.0f}, 0.001f, false}, {{1.5f, 0, 0}, 0.4f, true},
        {{1.5f, 0, 0}, 0.5f, false}, // touching counts
        {{3, 3, 3}, 1.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cube->IsOutside(c.p, c.thickness), c.outside) << c.p;
}

TEST(BSPTreeTest, Segments) {
    const auto cube = Cube();
    struct Case {
        Position a;
        Position b;
        bool outside;
    };
    const Case cases[] = {
        {{-3, 0, 0}, {3, 0, 0}, false},    // through the cube
        {{3, 0, 0}, {0.5f, 0, 0}, false},  // ends inside it
        {{-3, 5, 0}, {3, 5, 0}, true},     // crosses its planes far above it
        {{3, 0, 0}, {3, 0, 5}, true},      // beside it
        {{1, 5, 0}, {1, 6, 0}, false},     // lying in a splitting plane
        {{-3, 0, 0}, {0, 3, 0}, true},     // past the edge
        {{-3, 0, 0}, {0, 1.4f, 0}, false}, // clips the edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(cube->IsSegmentOutside(c.a, c.b), c.outside) << c.a << " - " << c.b;
}

TEST(BSPTreeTest, CastRay) {
    const auto cube = Cube();
    struct Case {
        Position origin;
        Direction direction;
        float range;
        bool hits;
        Position hit;
        Direction normal;
        float rangeAfter;
    };
    const Case cases[] = {
        // From inside: the face it leaves through.
        {{0, 0, 0}, EAST, 0.0f, true, {1, 0, 0}, EAST, 1.0f},
        {{0, 0.5f, 0}, DOWN, 0.0f, true, {0, -1, 0}, DOWN, 1.5f},
        // From open space the tree reports the solid-to-empty crossing behind the origin.
        {{5, 0, 0}, EAST, 0.0f, true, {1, 0, 0}, EAST, -4.0f},
        {{5, 0, 0}, WEST, 0.0f, false, {}, {}, UNLIMITED_RANGE},
        {{5, 0, 0}, EAST, 3.0f, false, {}, {}, 3.0f},
        {{5, 5, 0}, EAST, 0.0f, false, {}, {}, UNLIMITED_RANGE},
    };
    for (const Case& c : cases) {
        float range = c.range;
        Position hit;
        Direction normal;
        ASSERT_EQ(cube->CastRay(c.origin, c.direction, hit, normal, range), c.hits) << c.origin;
        EXPECT_NEAR(range, c.rangeAfter, 1e-4f);
        if (!c.hits) continue;
        ExpectNear(hit, c.hit);
        ExpectNear(normal, c.normal);
    }
}

TEST(BSPTreeTest, NearestSurfacePoint) {
    const auto cube = Cube();
    struct Case {
        Position p;
        const Direction* facing;
        Position point;
        Direction normal;
        float range;
    };
    const Direction east = EAST;
    const Direction west = WEST;
    const Case cases[] = {
        {{3, 0, 0}, nullptr, {1, 0, 0}, EAST, 2.0f},
        {{0.5f, 0, 0}, nullptr, {1, 0, 0}, EAST, -0.5f}, // from inside: negative
        {{3, 0.5f, 0.5f}, &west, {1, 0.5f, 0.5f}, EAST, 2.0f},
        {{3, 0, 0}, &east, {-1, 0, 0}, WEST, -4.0f}, // only faces against the direction count
    };
    for (const Case& c : cases) {
        float range = 0.0f;
        Position point;
        Direction normal;
        const bool found =
            c.facing == nullptr
                ? cube->NearestSurfacePoint(c.p, point, normal, range)
                : cube->NearestFacingSurfacePoint(c.p, *c.facing, point, normal, range);
        ASSERT_TRUE(found) << c.p;
        ExpectNear(point, c.point);
        EXPECT_EQ(normal, c.normal);
        EXPECT_NEAR(range, c.range, 1e-4f);
    }
    float range = 1.5f;
    Position point;
    Direction normal;
    EXPECT_FALSE(cube->NearestSurfacePoint(Position(3, 0, 0), point, normal, range));
}

// A point lying on a face has found its nearest surface point: a later subtree must not take
// the 0 it leaves in the range for "unlimited".
TEST(BSPTreeTest, PointOnAFaceKeepsThatFace) {
    auto floor = Floor();
    floor->back = Node(Position(-0.5f, -1, 0), EAST, 1.0f);
    float range = 0.0f;
    Position point(9, 9, 9);
    Direction normal;
    ASSERT_TRUE(floor->NearestSurfacePoint(Position(0, 0, 0), point, normal, range));
    EXPECT_EQ(point, Position(0, 0, 0));
    EXPECT_EQ(normal, UP);
    EXPECT_EQ(range, 0.0f);
}

TEST(BSPTreeTest, CopyAndTransform) {
    const auto cube = Cube();
    auto moved = cube->Copy();
    moved->Transform(TranslationMatrix(Vector(10, 0, 0)));
    EXPECT_FALSE(moved->IsOutside(Position(10, 0, 0), 0.001f));
    EXPECT_TRUE(moved->IsOutside(Position(0, 0, 0), 0.001f));
    EXPECT_FALSE(cube->IsOutside(Position(0, 0, 0), 0.001f)); // the original stays
    float range = 0.0f;
    Position hit;
    Direction normal;
    ASSERT_TRUE(moved->CastRay(Position(10, 0, 0), NORTH, hit, normal, range));
    ExpectNear(hit, Position(10, 0, 1));
}

// Trees of any depth are copied and destroyed without recursion.
TEST(BSPTreeTest, DeepChain) {
    auto root = Floor();
    BSPTree* last = root.get();
    for (int i = 1; i < 200000; ++i) {
        last->back = Node(Position(0, -0.001f * static_cast<float>(i), 0), UP, 1.0f);
        last = last->back.get();
    }
    auto copy = root->Copy();
    copy->Transform(Matrix4D::Identity);
    EXPECT_TRUE(copy->IsOutside(Position(0, 1, 0), 0.001f));
    EXPECT_FALSE(copy->IsOutside(Position(0, -500, 0), 0.001f));
}

} // namespace
