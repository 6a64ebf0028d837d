/*
 * Checks the collision proxies: how they are shared out, their bounding-sphere test, the exact
 * tests and the contact details that follow. Contact details come from moving back along the
 * relative velocity until the surfaces just touch, and the time is counted back from the global
 * game clock, which the tests set first. Queries that a kind does not support end the process with
 * a message naming that proxy, so they are checked as death tests.
 */
#include "data/collision/CapsuleProxy.h"
#include "data/collision/FixedProxy.h"
#include "data/collision/NullProxy.h"
#include "data/collision/RoomProxy.h"
#include "data/collision/SphereProxy.h"

#include "GeometryChecks.h"
#include "framework/time/FrameTiming.h"

#include <gtest/gtest.h>

namespace {

// Only the base behaviour; a radius to size it.
class BareProxy : public Proxy {
public:
    float size;
    // No name is passed on, so fatal messages show this proxy as BareProxy:<noname>.
    explicit BareProxy(float size = 1.0f) : Proxy(3), size(size) {}
    const char* ClassName() const override { return "BareProxy"; }
    float Radius() override { return size; }
    // Null is enough here, because no test acquires or copies a BareProxy.
    std::unique_ptr<Proxy> Clone() override { return nullptr; }
};

// A floor of half-size 10 at y = 0, solid below, as a placed BSP proxy.
std::unique_ptr<FixedProxy> Floor() {
    auto floor = std::make_unique<FixedProxy>(14, "test", "FLOOR");
    floor->tree = Node(Position(), UP, 10.0f);
    // The tree is assigned directly, so the bounding radius has to be set along with it.
    floor->radius = 10.0f;
    return floor;
}

TEST(ProxyTest, BoundingSpheres) {
    SphereProxy a(1, 1.0f), b(1, 1.0f);
    struct Case {
        float apart;
        bool touching;
    };
    // The comparison is strict: two spheres of radius 1 whose centres are exactly 2 apart do not
    // collide, unlike the touching cases of the exact contact test further down.
    for (const Case& c : {Case{1.999f, true}, Case{2.0f, false}, Case{0.0f, true}}) {
        b.Place(Position(c.apart, 0, 0), Orientation());
        EXPECT_EQ(a.IsLevelOneCollision(b), c.touching) << c.apart;
        EXPECT_EQ(b.IsLevelOneCollision(a), c.touching) << c.apart;
    }
    // Runs the level one test of the base class, since BareProxy supplies nothing but its radius.
    BareProxy bare(1.0f);
    bare.Place(Position(0, 1.999f, 0), Orientation());
    EXPECT_TRUE(bare.IsLevelOneCollision(a));
}

// The collision pass runs SpheresMeet itself for a kind that says its level one is that test:
// those kinds must answer as it does, and the others do answer otherwise somewhere.
TEST(ProxyTest, EachKindSaysWhetherItsLevelOneIsTheSphereTest) {
    SphereProxy sphere(1, 1.0f);
    CapsuleProxy capsule(1, 0.5f, 1.0f);
    BareProxy bare(2.0f);
    auto fixed = Floor();
    RoomProxy room(7, "room", "KITCHEN");
    room.tree = Node(Position(), UP, 20.0f);
    room.radius = 30.0f;
    NullProxy none(0);
    // The flag is the answer expected from LevelOneIsSpheres, and the loop below also checks it
    // against what the proxy really does.
    const struct {
        Proxy* proxy;
        bool spheres;
    } kinds[] = {{&sphere, true},     {&capsule, true}, {&bare, true},
                 {fixed.get(), true}, {&room, false},   {&none, false}};
    SphereProxy partner(1, 1.0f);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.proxy->ClassName());
        EXPECT_EQ(kind.proxy->LevelOneIsSpheres(), kind.spheres);
        kind.proxy->Place(Position(), Orientation());
        int differ = 0;
        // The distances fall on both sides of the radius sums. For the room, 30 + 1, x = 25 puts
        // the partner about 28 away and x = 31.5 about 35.
        for (float x : {0.0f, 0.5f, 1.9f, 2.0f, 2.9999f, 3.0f, 10.0f, 25.0f, 31.5f})
            for (float y : {-0.5f, 0.5f, 1.5f}) {
                partner.Place(Position(x, y, x * 0.5f), Orientation());
                const bool meet = SpheresMeet(kind.proxy->position, kind.proxy->Radius(),
                                              partner.position, partner.Radius());
                if (kind.proxy->IsLevelOneCollision(partner) != meet) ++differ;
            }
        // This works both ways: a kind that claims the sphere test may not differ once, and one
        // that denies it must differ somewhere. The null proxy does so at (0, 0.5, 0), where the
        // spheres meet at 0.5 < 0 + 1 but it reports no collision.
        EXPECT_EQ(differ == 0, kind.spheres) << differ;
    }
}

TEST(ProxyTest, AcquireAndRelinquish) {
    SphereProxy asset(2, 1.5f);
    // Placed away from the origin, so that the position check on the second proxy shows it was not
    // copied from here.
    asset.Place(Position(4, 5, 6), Orientation());
    // The first caller gets the asset itself. While that is in use, a further call makes a
    // separate instance with its own use count and a root pointing back to the asset.
    Proxy* first = asset.Acquire();
    EXPECT_EQ(first, &asset);
    EXPECT_EQ(asset.inUse, 1);
    Proxy* second = asset.Acquire();
    ASSERT_NE(second, &asset);
    EXPECT_TRUE(second->IsInstance());
    EXPECT_EQ(second->inUse, 1);
    EXPECT_EQ(second->root, &asset);
    EXPECT_EQ(asset.root, &asset);
    EXPECT_EQ(second->Radius(), 1.5f);
    EXPECT_EQ(second->position, Position()); // born at the origin, until its thing places it
    // Counts the extra instances, not the asset.
    EXPECT_EQ(asset.InstanceCount(), 1);
    // The pointer is dangling after this call.
    second->Relinquish(); // deletes the instance
    EXPECT_EQ(asset.InstanceCount(), 0);
    first->Relinquish();
    EXPECT_EQ(asset.inUse, 0);
    EXPECT_EQ(asset.Acquire(), &asset);
    // Needed before the end of the test, since destroying a proxy that is still in use is fatal.
    asset.Relinquish();
}

TEST(ProxyTest, DestroyingAProxyInUseIsFatal) {
    // The block runs in a child process, so its exit does not stop the test run.
    EXPECT_EXIT(
        {
            auto proxy = std::make_unique<SphereProxy>(2, 1.0f);
            proxy->Acquire();
            proxy.reset();
        },
        testing::ExitedWithCode(1), "Fatal error in Tolvek Bugs: destroyed Proxy in use\n");
}

TEST(ProxyTest, InertiaAndLeverArm) {
    BareProxy proxy(1.0f);
    EXPECT_NEAR(proxy.MomentOfInertia(2.0f, Vector(1, 2, 3)), 0.578f, 1e-6f);
    proxy.Place(Position(1, 1, 1), Orientation());
    // The result is an offset from the proxy's centre, cut to the radius: (0, 0, 3) becomes (0, 0,
    // 1), while (0, 0.5, 0) in the next check is short enough to stay.
    EXPECT_EQ(proxy.ClampToBounds(Position(1, 1, 4)), Vector(0, 0, 1));
    EXPECT_EQ(proxy.ClampToBounds(Position(1, 1.5f, 1)), Vector(0, 0.5f, 0));
    // The corners are the centre minus and plus the radius on each axis: 1 - 1 = 0 and 1 + 1 = 2.
    EXPECT_EQ(proxy.LowCorner(), Position(0, 0, 0));
    EXPECT_EQ(proxy.HighCorner(), Position(2, 2, 2));
    proxy.Move(Position(2, 2, 2), Orientation(EAST, UP), Vector(1, 0, 0), Vector(0, 3, 0));
    EXPECT_EQ(proxy.position, Position(2, 2, 2));
    EXPECT_EQ(proxy.orientation.forward, EAST);
    EXPECT_EQ(proxy.velocity, Vector(1, 0, 0));
    EXPECT_EQ(proxy.spin, Vector(0, 3, 0));
}

TEST(ProxyTest, UnavailableOperationsAreFatal) {
    BareProxy bare;
    SphereProxy sphere(1, 1.0f);
    Position p;
    Direction n;
    Time time;
    const auto fatal = testing::ExitedWithCode(1);
    const std::string tail = " not available for proxy: BareProxy:<noname>\n";
    // The inner brackets make the first addition one with a std::string; two character pointers
    // cannot be added.
    auto text = [&](const char* what) { return "Fatal error in Tolvek Bugs: " + (what + tail); };
    EXPECT_EXIT(bare.IsPositionViolation(p), fatal, text("IsPositionViolation"));
    EXPECT_EXIT(bare.IsSphereViolation(p, 1.0f), fatal, text("IsSphereViolation"));
    EXPECT_EXIT(bare.IsLineViolation(p, p), fatal, text("IsLineViolation"));
    EXPECT_EXIT(bare.CastRay(p, n, 0.0f, p, n), fatal, text("CastRay"));
    EXPECT_EXIT(bare.NearestPointOnSurface(p, 0.0f, p, n), fatal, text("NearestPointOnSurface"));
    EXPECT_EXIT(bare.NearestCollisionSurface(p, n, 0.0f, p, n), fatal,
                text("NearestCollisionSurface"));
    EXPECT_EXIT(bare.IsLevelTwoCollision(sphere), fatal, text("IsLevelTwoCollision"));
    // The message still names BareProxy although the sphere was asked, so the order of the pair
    // does not hide which kind lacks the test.
    EXPECT_EXIT(sphere.IsLevelTwoCollision(bare), fatal, text("IsLevelTwoCollision"));
    // The handlers for particular partner kinds report the level two test as missing, not their
    // own names. The spare one is the exception and just answers false.
    EXPECT_EXIT(bare.CollideReserved(sphere), fatal, text("IsLevelTwoCollision"));
    EXPECT_EXIT(bare.CollideBox(sphere), fatal, text("IsLevelTwoCollision"));
    EXPECT_FALSE(bare.CollideSpare(sphere));
}

TEST(ProxyTest, NullProxyMeetsNothing) {
    NullProxy& none = NullProxy::Shared();
    EXPECT_EQ(&none, &NullProxy::Shared());
    EXPECT_EQ(none.Group(), 0);
    EXPECT_STREQ(none.ClassName(), "NullProxy");
    SphereProxy sphere(1, 1.0f);
    auto floor = Floor();
    Position p;
    Direction n;
    Time time;
    EXPECT_FALSE(none.IsPositionViolation(p));
    EXPECT_FALSE(none.IsSphereViolation(p, 5.0f));
    EXPECT_FALSE(none.IsLineViolation(p, Position(1, 1, 1)));
    EXPECT_FALSE(none.CastRay(p, n, 0.0f, p, n));
    EXPECT_FALSE(none.NearestPointOnSurface(p, 0.0f, p, n));
    EXPECT_FALSE(none.IsLevelOneCollision(sphere));
    EXPECT_FALSE(none.IsLevelTwoCollision(sphere));
    // Asking from the other side must also give false rather than a fatal error.
    EXPECT_FALSE(sphere.IsLevelTwoCollision(none));
    EXPECT_FALSE(floor->IsLevelTwoCollision(none));
    EXPECT_FALSE(none.IsLevelThreeCollision(sphere, time, n, p));
    EXPECT_EQ(none.Radius(), 0.0f);
    // The shared proxy outlives this test, so both acquisitions are given back below; otherwise
    // its use count would carry over to later users.
    Proxy* held = none.Acquire();
    Proxy* another = none.Acquire();
    EXPECT_STREQ(another->ClassName(), "NullProxy");
    EXPECT_TRUE(another->IsInstance());
    another->Relinquish();
    held->Relinquish();
    // The one surface query here that the null proxy does not answer with false.
    EXPECT_EXIT(none.NearestCollisionSurface(p, n, 0.0f, p, n), testing::ExitedWithCode(1),
                "NearestCollisionSurface not available for proxy: NullProxy:<noname>\n");
}

// The contact details of a sphere of radius 1 against the floor, seen from either side.
TEST(ProxyTest, ContactWithTheFloor) {
    auto floor = Floor();
    SphereProxy ball(1, 1.0f);
    struct Case {
        Vector velocity;
        bool details;
        std::int32_t time;
        Position contactPoint;
    };
    // The centre is at 0.5 and the radius is 1, so the ball is 0.5 deep; at 2 units a second it
    // touched 0.25 s ago, at 10000 - 250 = 9750. With sideways speed 1 it was then 0.25 further
    // west, hence the contact at x = -0.25. Without movement into the floor there is no such
    // moment and no details.
    const Case cases[] = {
        {{0, -2, 0}, true, 9750, {0, 0, 0}}, // half a unit deep at 2 units a second
        {{1, -2, 0}, true, 9750, {-0.25f, 0, 0}},
        {{0, 0, 0}, false, 0, {}}, // resting: nothing moves
        {{1, 0, 0}, false, 0, {}}, // sliding along it
        {{0, 2, 0}, false, 0, {}}, // leaving it
    };
    for (const Case& c : cases) {
        // Contact times are counted back from this global clock, so the expected values depend on
        // it.
        gameClock = Time::FromMilliseconds(10000);
        ball.Move(Position(0, 0.5f, 0), Orientation(), c.velocity, Vector());
        Time time;
        Direction normal;
        Position point;
        ASSERT_EQ(ball.IsLevelThreeCollision(*floor, time, normal, point), c.details) << c.velocity;
        if (!c.details) continue;
        EXPECT_EQ(time.Milliseconds(), c.time);
        ExpectNear(point, c.contactPoint);
        EXPECT_EQ(normal, DOWN); // from the ball towards the floor
        // Asked from the floor, the same contact has the same time but the opposite normal, as the
        // normal points from the proxy asked to its partner.
        ASSERT_TRUE(floor->IsLevelThreeCollision(ball, time, normal, point));
        EXPECT_EQ(time.Milliseconds(), c.time);
        EXPECT_EQ(normal, UP);
    }
}

// A contact time too far back for the clock saturates instead of overflowing: the contact lands
// before any thing was made, which the collision pass reports as a touch without details.
TEST(ProxyTest, TinyVelocitySaturatesTheContactTime) {
    auto floor = Floor();
    SphereProxy ball(1, 1.0f);
    gameClock = Time::FromMilliseconds(10000);
    // Half a unit at 1e-9 units a second takes 5e8 seconds, or 5e11 milliseconds, far more than
    // the 2147483647 that 32 bits can hold.
    for (float speed : {1e-9f, 1e-15f}) {
        ball.Move(Position(0, 0.5f, 0), Orientation(), Vector(0, -speed, 0), Vector());
        Time time;
        Direction normal;
        Position point;
        ASSERT_TRUE(ball.IsLevelThreeCollision(*floor, time, normal, point)) << speed;
        EXPECT_EQ(time.Milliseconds(), 10000 - 2147483647) << speed;
        EXPECT_LT(time, Time());
    }
    // Inside the range the time is exact: 2^20 seconds ago.
    ball.Move(Position(0, 0.5f, 0), Orientation(), Vector(0, -std::ldexp(1.0f, -21), 0), Vector());
    Time time;
    Direction normal;
    Position point;
    ASSERT_TRUE(ball.IsLevelThreeCollision(*floor, time, normal, point));
    // 0.5 / 2^-21 is 2^20 = 1048576 seconds, or 1048576000 milliseconds, which still fits. Powers
    // of two keep the float division exact, so the result can be compared for equality.
    EXPECT_EQ(time.Milliseconds(), 10000 - 1048576000);
}

TEST(ProxyTest, EqualRadiiTakeTheOthersSurfaceReversed) {
    SphereProxy a(1, 1.0f), b(1, 1.0f);
    gameClock = Time::FromMilliseconds(5000);
    a.Move(Position(0, 0, 0), Orientation(), Vector(1, 0, 0), Vector());
    b.Place(Position(1.5f, 0, 0), Orientation());
    Time time;
    Direction normal;
    Position point;
    ASSERT_TRUE(a.IsLevelThreeCollision(b, time, normal, point));
    // The centres are 1.5 apart where 2 would just touch, so the overlap of 0.5 at speed 1 goes
    // back 500 ms. The first sphere was then at x = -0.5 and its east side at x = 0.5, the contact
    // point below.
    EXPECT_EQ(time.Milliseconds(), 4500);
    EXPECT_EQ(normal, EAST); // b's surface faces west
    ExpectNear(point, Position(0.5f, 0, 0));
    ASSERT_TRUE(b.IsLevelThreeCollision(a, time, normal, point));
    EXPECT_EQ(normal, WEST);
}

TEST(ProxyTest, ContactTime) {
    struct Case {
        Vector u;
        Position c;
        bool found;
        float t;
    };
    // The time is counted backwards in seconds: the depth, 1 - c.y, divided by the speed into the
    // surface. For (3, -4, 0) that is 0.5 / 4 = 0.125, as the sideways part does not count. A
    // depth of 0 is accepted, but a negative one is not.
    const Case cases[] = {
        {{0, -2, 0}, {0, 0.5f, 0}, true, 0.25f},
        {{0, -1, 0}, {0, 1, 0}, true, 0.0f},  // just touching
        {{0, -1, 0}, {0, 1.5f, 0}, false, 0}, // not there yet
        {{0, 0, 1}, {0, 0.5f, 0}, false, 0},  // resting: u . n = 0
        {{3, -4, 0}, {0, 0.5f, 0}, true, 0.125f},
    };
    for (const Case& c : cases) {
        // Checked only when a contact is found.
        float t = -1.0f;
        ASSERT_EQ(Proxy::ContactTime(c.c, 1.0f, c.u, Position(), UP, t), c.found) << c.u;
        if (c.found) {
            EXPECT_NEAR(t, c.t, 1e-6f);
        }
    }
}

TEST(ProxyTest, NoSurfaceToMeetIsFatal) {
    // A proxy that answers no surface query at all.
    class Blind : public BareProxy {
    public:
        // These overrides replace base versions that are fatal themselves, so the exit expected
        // below has to come from FindCollisionSurface.
        bool IsPositionViolation(const Position&) override { return false; }
        bool NearestCollisionSurface(const Position&, const Direction&, float, Position&,
                                     Direction&) override {
            return false;
        }
        bool NearestPointOnSurface(const Position&, float, Position&, Direction&) override {
            return false;
        }
    } blind;
    Position point;
    Direction normal;
    EXPECT_EXIT(blind.FindCollisionSurface(Position(), Vector(1, 0, 0), point, normal),
                testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: couldn't find a collision surface on: "
                "BareProxy:<noname>\n");
    // A zero velocity gives no direction to search along, so this returns false before the missing
    // surface can become fatal.
    EXPECT_FALSE(blind.FindCollisionSurface(Position(), Vector(), point, normal));
}

} // namespace
