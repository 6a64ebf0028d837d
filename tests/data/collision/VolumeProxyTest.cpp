/*
 * Checks the sphere and capsule proxies against each other and against fixed pieces made of BSP
 * trees. A proxy is first placed, which moves its volume, and then asked for collisions or
 * surfaces. Collisions between two proxies are mostly asked both ways round, because each order
 * takes another path through the double dispatch and both must agree. The expected results sit
 * close on either side of the distance where contact begins.
 */
#include "data/collision/CapsuleProxy.h"
#include "data/collision/FixedProxy.h"
#include "data/collision/SphereProxy.h"

#include "GeometryChecks.h"

#include <gtest/gtest.h>

namespace {

// Hands the tree over to a new proxy, which owns it from then on. The radius is set by hand beside
// it, so a caller has to pass one that suits the tree.
std::unique_ptr<FixedProxy> Fixed(std::unique_ptr<BSPTree> tree, float radius) {
    auto proxy = std::make_unique<FixedProxy>(14, "test", "PIECE");
    proxy->tree = std::move(tree);
    proxy->radius = radius;
    return proxy;
}

TEST(SphereProxyTest, TwoSpheres) {
    SphereProxy a(1, 1.0f), b(1, 1.0f);
    struct Case {
        float apart;
        bool collide;
    };
    for (const Case& c : {Case{1.999f, true}, Case{2.0f, false}}) {
        // The radii add up to 2. At 1.999 the pair collides, at exactly 2.0 it does not: the two
        // levels together leave out mere touching, although the volume's own sphere test counts
        // it.
        b.Place(Position(0, 0, c.apart), Orientation());
        // What the collision pass asks: the bounding spheres, then the shapes.
        const bool collide = a.IsLevelOneCollision(b) && a.IsLevelTwoCollision(b);
        EXPECT_EQ(collide, c.collide) << c.apart;
    }
}

TEST(SphereProxyTest, QueriesGoToTheVolume) {
    SphereProxy ball(1, 2.0f);
    ball.Place(Position(1, 1, 1), Orientation(EAST, UP));
    EXPECT_EQ(ball.volume.centre, Position(1, 1, 1));
    EXPECT_EQ(ball.orientation.forward, NORTH); // a sphere keeps no facing
    // Position and velocity are taken over, but the spin of 5 about y is dropped, as the facing
    // is.
    ball.Move(Position(2, 2, 2), Orientation(EAST, UP), Vector(1, 0, 0), Vector(0, 5, 0));
    EXPECT_EQ(ball.volume.centre, Position(2, 2, 2));
    EXPECT_EQ(ball.velocity, Vector(1, 0, 0));
    EXPECT_EQ(ball.spin, Vector());
    EXPECT_TRUE(ball.IsPositionViolation(Position(2, 4, 2)));
    // The ball ends at y 4 and the other sphere, centred on y 5 with radius 1, begins there, so
    // they touch; at 5.01 a gap opens.
    EXPECT_TRUE(ball.IsSphereViolation(Position(2, 5, 2), 1.0f));
    EXPECT_FALSE(ball.IsSphereViolation(Position(2, 5.01f, 2), 1.0f));
    Position point;
    Direction normal;
    // The range is passed as a plain 0 here, which sets no limit. The ray from y 10 meets the top
    // of the ball at 2 + 2 = 4.
    ASSERT_TRUE(ball.CastRay(Position(2, 10, 2), DOWN, 0.0f, point, normal));
    EXPECT_EQ(point, Position(2, 4, 2));
    ASSERT_TRUE(ball.NearestCollisionSurface(Position(2, 10, 2), DOWN, 0.0f, point, normal));
    EXPECT_EQ(normal, UP);
    EXPECT_FALSE(ball.NearestCollisionSurface(Position(2, 10, 2), UP, 0.0f, point, normal));
    // The surface is 10 - 4 = 6 away, beyond the limit of 5.
    EXPECT_FALSE(ball.NearestPointOnSurface(Position(2, 10, 2), 5.0f, point, normal));
    auto copy = ball.Clone();
    EXPECT_TRUE(copy->IsPositionViolation(Position(2, 4, 2))); // the master's centre
    // The copy's position starts at the origin although its volume still stands at the master's
    // centre, so the two disagree until the copy is placed.
    EXPECT_EQ(copy->position, Position());
    // The proxy reports the signed value, unlike SphereVolume, which stores the magnitude.
    EXPECT_EQ(SphereProxy(1, -3.0f).Radius(), -3.0f); // kept as given
    copy.reset();
}

TEST(SphereProxyTest, Fatal) {
    SphereProxy ball(1, 1.0f);
    const auto fatal = testing::ExitedWithCode(1);
    EXPECT_EXIT(ball.IsLineViolation(Position(), Position(1, 0, 0)), fatal,
                "Fatal error in Tolvek Bugs: IsLineViolation not available for proxy: "
                "SphereProxy:<noname>\n");
    EXPECT_EXIT(ball.IsSphereViolation(Position(), -0.5f), fatal,
                "Fatal error in Tolvek Bugs: illegal negative radius in sphere violation check\n");
    EXPECT_EXIT(ball.CollideReserved(ball), fatal,
                "IsLevelTwoCollision not available for proxy: SphereProxy:<noname>\n");
    // Unlike CollideReserved, this one answers false and lets the program go on.
    EXPECT_FALSE(ball.CollideSpare(ball));
}

TEST(CapsuleProxyTest, SphereAtTheCap) {
    // The arguments are the radius 1 and half the length of the upright axis, 2. The end spheres
    // are thus centred at y -2 and 2, and the bounding radius is 1 + 2 = 3.
    CapsuleProxy capsule(15, 1.0f, 2.0f);
    capsule.Place(Position(), Orientation());
    EXPECT_EQ(capsule.Radius(), 3.0f);
    EXPECT_EQ(capsule.LowCorner(), Position(-1, -3, -1));
    EXPECT_EQ(capsule.HighCorner(), Position(1, 3, 1));
    SphereProxy ball(1, 0.5f);
    struct Case {
        Position at;
        bool collide;
    };
    // Contact is at 1 + 0.5 = 1.5 from the axis. A ball at y 3.4 is 1.4 above the upper end's
    // centre and collides; at 3.6 it is 1.6 away and does not.
    const Case cases[] = {
        {{0, 3.4f, 0}, true},  {{0, 3.6f, 0}, false}, {{1.4f, 0, 0}, true},
        {{1.6f, 2, 0}, false}, {{0, -3.4f, 0}, true},
    };
    for (const Case& c : cases) {
        ball.Place(c.at, Orientation());
        EXPECT_EQ(capsule.IsSphereViolation(c.at, 0.5f), c.collide) << c.at;
        // Both ways round the double dispatch.
        EXPECT_EQ(ball.IsLevelTwoCollision(capsule), c.collide) << c.at;
        EXPECT_EQ(capsule.IsLevelTwoCollision(ball), c.collide) << c.at;
    }
    EXPECT_EXIT(capsule.IsSphereViolation(Position(), -1.0f), testing::ExitedWithCode(1),
                "illegal negative radius in sphere violation check");
    EXPECT_EXIT(capsule.IsLineViolation(Position(), Position(1, 1, 1)), testing::ExitedWithCode(1),
                "IsLineViolation not available for proxy: CapsuleProxy:<noname>");
}

TEST(CapsuleProxyTest, TwoCapsules) {
    CapsuleProxy t(15, 1.0f, 2.0f), o(15, 0.5f, 1.0f);
    struct Case {
        Position other;
        bool collide;
    };
    // The radii add up to 1.5 and the half lengths to 3, so straight above or below contact ends
    // at 4.5. In the last row the facing ends are offset sideways and upwards: by 1 and 1, a
    // distance of 1.41, which collides, then by 1.3 and 1.3, a distance of 1.84, which does not.
    const Case cases[] = {
        {{1.4f, 0, 0}, true},    {{1.6f, 0, 0}, false},    // side by side
        {{1.4f, 2.9f, 0}, true}, {{1.6f, 2.9f, 0}, false}, // heights overlapping a little
        {{0, 4.4f, 0}, true},    {{0, 4.6f, 0}, false},    // o above t: its bottom end
        {{0, -4.4f, 0}, true},   {{0, -4.6f, 0}, false},   // o below t: its top end
        {{1.0f, 4.0f, 0}, true}, {{1.3f, 4.3f, 0}, false},
    };
    t.Place(Position(), Orientation());
    for (const Case& c : cases) {
        o.Place(c.other, Orientation());
        EXPECT_EQ(o.IsLevelTwoCollision(t), c.collide) << c.other;
        EXPECT_EQ(t.IsLevelTwoCollision(o), c.collide) << c.other;
    }
}

TEST(CapsuleProxyTest, AgainstFurniture) {
    // A floor at y = 0 and a table top: the box from y 9 to 10.
    auto floor = Fixed(Node(Position(), UP, 50.0f), 50.0f);
    auto table = Fixed(Box(Position(0, 9.5f, 0), Vector(3, 0.5f, 3)), 5.0f);
    CapsuleProxy capsule(15, 1.0f, 2.0f);
    struct Case {
        Proxy* piece;
        Position at;
        bool collide;
    };
    // The capsule reaches 3 below its centre, so at y 13 it just touches the table top at 10. At y
    // 9.5 its end spheres cover 6.5 to 8.5 and 10.5 to 12.5 and miss the slab; the column between
    // them has to find it.
    const Case cases[] = {
        {floor.get(), {0, 2.99f, 0}, true},    // standing on it through the bottom end
        {floor.get(), {0, 3.01f, 0}, false},   // just above
        {table.get(), {0, 20, 0}, false},      // hanging in the air above the table
        {table.get(), {0, 13.0f, 0}, true},    // sitting on it
        {table.get(), {0, 9.5f, 0}, true},     // through it
        {table.get(), {4.5f, 9.5f, 0}, false}, // beside it, the column clear of its edge
        {table.get(), {3.9f, 9.5f, 0}, true},  // touching its edge with the middle
    };
    for (const Case& c : cases) {
        capsule.Place(c.at, Orientation());
        EXPECT_EQ(capsule.IsLevelTwoCollision(*c.piece), c.collide) << c.at;
        EXPECT_EQ(c.piece->IsLevelTwoCollision(capsule), c.collide) << c.at;
    }
}

// A capsule of no thickness is tested at its two ends only; the column must not hang.
TEST(CapsuleProxyTest, ThinCapsuleEndsTheColumn) {
    auto table = Fixed(Box(Position(0, 9.5f, 0), Vector(3, 0.5f, 3)), 5.0f);
    CapsuleProxy needle(15, 0.0f, 2.0f);
    // The ends are at y 7.5 and 11.5, on either side of the slab from 9 to 10, so neither meets it
    // even though the axis runs through.
    needle.Place(Position(0, 9.5f, 0), Orientation());
    EXPECT_FALSE(needle.IsLevelTwoCollision(*table));
    // Now the lower end is at y 9, on the underside of the slab, and touching counts.
    needle.Place(Position(0, 11.0f, 0), Orientation());
    EXPECT_TRUE(needle.IsLevelTwoCollision(*table));
}

TEST(CapsuleProxyTest, BoxTestUsesOneSphere) {
    CapsuleProxy capsule(15, 1.0f, 2.0f);
    SphereProxy box(1, 1.0f); // sized by its corners
    box.Place(Position(0, 10, 0), Orientation());
    // The box reaches down to y 9. The upper end sphere is centred at 8.5 and reaches 9.5, so it
    // overlaps; from 5.5 it reaches 8.5 and stays clear.
    capsule.Place(Position(0, 6.5f, 0), Orientation());
    EXPECT_TRUE(capsule.CollideBox(box)); // its top end, below the box's high y
    capsule.Place(Position(0, 5.5f, 0), Orientation());
    EXPECT_FALSE(capsule.CollideBox(box));
}

TEST(CapsuleProxyTest, CloneKeepsTheShape) {
    CapsuleProxy capsule(14, 33.6f, 14.725f);
    capsule.Place(Position(1, 2, 3), Orientation());
    auto copy = capsule.Clone();
    EXPECT_EQ(copy->Radius(), 33.6f + 14.725f);
    EXPECT_STREQ(copy->ClassName(), "CapsuleProxy");
    // The top of the cap is 14.725 + 33.6 above the centre, so this point is 0.1 inside it. It can
    // be inside only if the copy took over the radius, the length and the place.
    EXPECT_TRUE(copy->IsPositionViolation(Position(1, 2 + 14.725f + 33.5f, 3)));
}

} // namespace
