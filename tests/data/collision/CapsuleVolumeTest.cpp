/*
 * Checks a capsule's point, sphere, ray and nearest-surface queries against results worked out by
 * hand on one small shape. The range argument of the ray and surface queries is a limit going in,
 * where 0 means no limit, and a ray that hits leaves the distance travelled in it. A negative
 * range ends the process, so those calls run as death tests, whose child process leaves the
 * variables here unchanged.
 */
#include "data/collision/CapsuleVolume.h"

#include "GeometryChecks.h"

#include <gtest/gtest.h>

namespace {

// Radius 1, half height 2, at the origin: the axis runs from y -2 to y 2.
CapsuleVolume Capsule(float halfHeight = 2.0f) {
    // Just the half height is set; the radius, its stored square and the centre keep their
    // defaults, and the expected numbers below rely on a default radius of 1.
    CapsuleVolume capsule;
    capsule.halfHeight = halfHeight;
    return capsule;
}

TEST(CapsuleVolumeTest, PointAndSphereTests) {
    const CapsuleVolume capsule = Capsule();
    struct Case {
        Position p;
        bool inside;
    };
    // The surface counts as inside: (0, 3, 0) is exactly 1 from the axis end at y = 2. The last
    // point is measured from that end too: 0.36 + 0.6561 = 1.0161, just over the squared radius.
    const Case points[] = {
        {{0, 3, 0}, true},      {{0, 3.001f, 0}, false}, {{1, 0, 0}, true},
        {{1.01f, 0, 0}, false}, {{0, -3, 0}, true},      {{0.6f, 2.81f, 0}, false},
    };
    for (const Case& c : points)
        EXPECT_EQ(capsule.IsPositionViolation(c.p), c.inside) << c.p;
    const float half = 0.5f;
    // The two radii add up to a reach of 1.5 from the axis. The first centre is 1.4 past the axis
    // end and the second 1.6; the third is exactly 1.5 from the side, and touching counts.
    EXPECT_TRUE(capsule.DoesSphereIntersect(Position(0, 3.4f, 0), half));
    EXPECT_FALSE(capsule.DoesSphereIntersect(Position(0, 3.6f, 0), half));
    EXPECT_TRUE(capsule.DoesSphereIntersect(Position(1.5f, -1.0f, 0), half));
    // No height: a sphere.
    const CapsuleVolume ball = Capsule(0.0f);
    EXPECT_TRUE(ball.IsPositionViolation(Position(0, 1, 0)));
    EXPECT_FALSE(ball.IsPositionViolation(Position(0, 1.001f, 0)));
    EXPECT_TRUE(ball.DoesSphereIntersect(Position(0, 0, 1.5f), half));
    EXPECT_FALSE(ball.DoesSphereIntersect(Position(0, 0, 1.501f), half));
}

TEST(CapsuleVolumeTest, CastRay) {
    const CapsuleVolume capsule = Capsule();
    struct Case {
        Position origin;
        Direction direction;
        bool hits;
        Position hit;
        Vector normal;
        float range;
    };
    // A level ray at y = 2.5 runs 0.5 above the axis end, so it meets the rounded top at x =
    // -sqrt(1 - 0.25), about -0.866, after travelling about 4.134.
    const float slant = std::sqrt(0.75f);
    const Case cases[] = {
        {{0, 10, 0}, DOWN, true, {0, 3, 0}, UP, 7.0f},      // the top end
        {{0, -10, 0}, UP, true, {0, -3, 0}, DOWN, 7.0f},    // the bottom end
        {{-5, 0, 0}, EAST, true, {-1, 0, 0}, WEST, 4.0f},   // the side
        {{0, 1, -4}, NORTH, true, {0, 1, -1}, SOUTH, 3.0f}, // the side, higher
        {{0, 0, 0}, EAST, true, {1, 0, 0}, EAST, 1.0f},     // out through the side
        {{-5, 2.5f, 0}, EAST, true, {-slant, 2.5f, 0}, {-slant, 0.5f, 0}, 5.0f - slant},
        {{-5, 0, 3}, EAST, false, {}, {}, 0.0f},  // passes beside it
        {{-5, 10, 0}, EAST, false, {}, {}, 0.0f}, // passes above it
        {{5, 0, 0}, EAST, false, {}, {}, 0.0f},   // points away
    };
    for (const Case& c : cases) {
        // Starts at 0 for each case, because the distance written by one hit would act as a limit
        // on the next ray.
        float range = 0.0f;
        Position hit;
        Direction normal;
        ASSERT_EQ(capsule.CastRay(c.origin, c.direction, range, hit, normal), c.hits) << c.origin;
        if (!c.hits) continue;
        ExpectNear(hit, c.hit);
        ExpectNear(normal, c.normal);
        EXPECT_NEAR(range, c.range, 1e-4f);
        // A level ray that hits the straight side must get a normal with no vertical part at all,
        // so this comparison is exact. The case at y = 2.5 is left out because it hits the rounded
        // end.
        if (c.direction.y == 0.0f && c.hit.y > -2.0f && c.hit.y < 2.0f) {
            EXPECT_EQ(normal.y, 0.0f);
        }
    }
    // The side is 4 away, just beyond this limit.
    float shortRange = 3.9f;
    Position hit;
    Direction normal;
    EXPECT_FALSE(capsule.CastRay(Position(-5, 0, 0), EAST, shortRange, hit, normal));
    float negative = -1.0f;
    EXPECT_EXIT(capsule.CastRay(Position(-5, 0, 0), EAST, negative, hit, normal),
                testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: may not cast a ray with a negative range\n");
}

TEST(CapsuleVolumeTest, NearestSurface) {
    const CapsuleVolume capsule = Capsule();
    struct Case {
        Position p;
        Position point;
        Direction normal;
    };
    const Case cases[] = {
        {{0, 7, 0}, {0, 3, 0}, UP},
        {{0, -4, 0}, {0, -3, 0}, DOWN},
        {{3, 1, 0}, {1, 1, 0}, EAST},
        {{0.5f, 0, 0}, {1, 0, 0}, EAST},
    };
    for (const Case& c : cases) {
        float range = 0.0f;
        Position point;
        Direction normal;
        ASSERT_TRUE(capsule.NearestSurface(c.p, range, point, normal)) << c.p;
        ExpectNear(point, c.point);
        ExpectNear(normal, c.normal);
    }
    // The top is 4 below the point, so a limit of 3.9 finds nothing.
    float range = 3.9f;
    Position point;
    Direction normal;
    EXPECT_FALSE(capsule.NearestSurface(Position(0, 7, 0), range, point, normal));
    range = -1.0f;
    EXPECT_EXIT(
        capsule.NearestSurface(Position(0, 7, 0), range, point, normal), testing::ExitedWithCode(1),
        "Fatal error in Tolvek Bugs: Negative range not allowed in nearest surface function\n");
    // The range must be valid again, or the negative-range error would come first. The point lies
    // on the axis, so there is no direction from the axis to it and no normal can be built.
    range = 0.0f;
    EXPECT_EXIT(capsule.NearestSurface(Position(0, 1, 0), range, point, normal),
                testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: cannot construct Direction from a null vector");
}

TEST(CapsuleVolumeTest, CloneKeepsTheShape) {
    CapsuleVolume capsule = Capsule(3.0f);
    // The top of the copy is at y = 2 + 3 + 1 = 6, which shows that both the centre and the half
    // height were carried over.
    capsule.centre = Position(1, 2, 3);
    const auto copy = capsule.Clone();
    EXPECT_EQ(copy->Centre(), Position(1, 2, 3));
    EXPECT_TRUE(copy->IsPositionViolation(Position(1, 6, 3)));
    EXPECT_FALSE(copy->IsPositionViolation(Position(1, 6.01f, 3)));
}

} // namespace
