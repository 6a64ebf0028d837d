/*
 * Checks a sphere used as a collision volume, and the base class it derives from. Point, sphere,
 * ray and nearest-surface queries are put to spheres of known size, with distances just at and
 * just past each limit. The ray and surface queries take the range by reference: 0 means no limit
 * going in, and after a ray hit it holds the distance travelled. Queries that a volume does not
 * override end the process, which the death tests observe in a child process.
 */
#include "data/collision/SphereVolume.h"

#include "GeometryChecks.h"

#include <gtest/gtest.h>

namespace {

// Only the base behaviour.
class BareVolume : public Volume {
public:
    // Clone is the one override, so the other queries called on this type run the base class's
    // versions.
    std::unique_ptr<Volume> Clone() const override { return std::make_unique<BareVolume>(); }
};

TEST(SphereVolumeTest, Construction) {
    const SphereVolume unit;
    EXPECT_EQ(unit.centre, Position());
    EXPECT_EQ(unit.radius, 1.0f);
    // A negative radius is stored as its magnitude: -2 becomes 2, and the stored square is 4.
    const SphereVolume flipped(Position(1, 2, 3), -2.0f);
    EXPECT_EQ(flipped.radius, 2.0f);
    EXPECT_EQ(flipped.radiusSquared, 4.0f);
    EXPECT_EQ(flipped.Centre(), Position(1, 2, 3));
    const auto copy = flipped.Clone();
    EXPECT_EQ(copy->Centre(), Position(1, 2, 3));
    EXPECT_EQ(BareVolume().Centre(), Position());
}

TEST(SphereVolumeTest, PointAndSphereTests) {
    const SphereVolume sphere(Position(0, 0, 0), 1.0f);
    // The surface belongs to the sphere: distance 1 from the centre counts, 1.0001 does not.
    EXPECT_TRUE(sphere.IsPositionViolation(Position(0, 1, 0)));
    EXPECT_FALSE(sphere.IsPositionViolation(Position(0, 1.0001f, 0)));
    const float half = 0.5f;
    // Touching counts as well: 1.5 is exactly the sum of the radii, 1 + 0.5.
    EXPECT_TRUE(sphere.DoesSphereIntersect(Position(1.5f, 0, 0), half));
    EXPECT_FALSE(sphere.DoesSphereIntersect(Position(1.5001f, 0, 0), half));
}

TEST(SphereVolumeTest, CastRay) {
    const SphereVolume sphere(Position(0, 0, 0), 1.0f);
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
        {{0, 0, -5}, NORTH, 0.0f, true, {0, 0, -1}, SOUTH, 4.0f},  // entry seen from outside
        {{0, 0, 0}, NORTH, 0.0f, true, {0, 0, 1}, NORTH, 1.0f},    // exit seen from inside
        {{0, 0, -5}, NORTH, 4.0f, true, {0, 0, -1}, SOUTH, 4.0f},  // range just long enough
        {{0, 0, -5}, NORTH, 3.9f, false, {}, {}, 3.9f},            // too short
        {{0, 0, 5}, NORTH, 0.0f, false, {}, {}, UNLIMITED_RANGE},  // past it, pointing away
        {{0, 2, -5}, NORTH, 0.0f, false, {}, {}, UNLIMITED_RANGE}, // beside it
    };
    for (const Case& c : cases) {
        float range = c.range;
        Position hit;
        Direction normal;
        ASSERT_EQ(sphere.CastRay(c.origin, c.direction, range, hit, normal), c.hits) << c.origin;
        // The range is compared on a miss too: 0 comes back as UNLIMITED_RANGE, while a limit that
        // was too short, 3.9, stays as it was.
        EXPECT_EQ(range, c.rangeAfter);
        if (!c.hits) continue;
        ExpectNear(hit, c.hit);
        ExpectNear(normal, c.normal);
    }
}

TEST(SphereVolumeTest, NearestSurface) {
    const SphereVolume sphere(Position(1, 0, 0), 1.0f);
    float range = 0.0f;
    Position point;
    Direction normal;
    ASSERT_TRUE(sphere.NearestSurface(Position(1, 5, 0), range, point, normal));
    EXPECT_EQ(point, Position(1, 1, 0));
    EXPECT_EQ(normal, UP);
    // The surface lies at 5 - 1 = 4 from the point, so a limit of 3.9 misses it and 4.0 just
    // reaches it.
    range = 3.9f;
    EXPECT_FALSE(sphere.NearestSurface(Position(1, 5, 0), range, point, normal));
    range = 4.0f;
    EXPECT_TRUE(sphere.NearestSurface(Position(1, 5, 0), range, point, normal));
    // From the centre no direction leads outwards, so no normal can be built.
    EXPECT_EXIT(sphere.NearestSurface(Position(1, 0, 0), range, point, normal),
                testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: cannot construct Direction from a null vector");
}

TEST(SphereVolumeTest, BaseOperationsAreFatal) {
    const BareVolume bare;
    const SphereVolume sphere;
    const Position p;
    const float r = 1.0f;
    float range = 0.0f;
    Position hit;
    Direction normal;
    const auto fatal = testing::ExitedWithCode(1);
    EXPECT_EXIT(bare.IsPositionViolation(p), fatal,
                "Fatal error in Tolvek Bugs: IsPositionViolation not available for Volume:\n");
    EXPECT_EXIT(bare.DoesSphereIntersect(p, r), fatal,
                "Fatal error in Tolvek Bugs: DoesSphereIntersect not available for Volume:\n");
    // Asked of a real sphere: this query is left to the base even there.
    EXPECT_EXIT(sphere.IsSphereInside(p, r), fatal,
                "Fatal error in Tolvek Bugs: IsSphereInside not available for Volume:\n");
    EXPECT_EXIT(bare.CastRay(p, NORTH, range, hit, normal), fatal,
                "Fatal error in Tolvek Bugs: CastRay not available for Volume:\n");
    EXPECT_EXIT(bare.NearestSurface(p, range, hit, normal), fatal,
                "Fatal error in Tolvek Bugs: NearestSurface not available for Volume:\n");
}

} // namespace
