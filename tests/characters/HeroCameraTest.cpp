// The camera behind the real hero, flown by a scripted player: the distance a wall leaves it, the
// way back out when the wall goes, the blend between flight modes and its restart, and the turn
// over a half turn after a plane loop.
#include "tests/characters/HeroFixture.h"

#include "data/collision/FixedProxy.h"
#include "toolkit/BoxTrees.h"
#include "world/things/Fixture.h"

#include "tests/world/things/TestKinds.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

bool IsOrthonormal(const Orientation& o) {
    return std::fabs(Vector(o.forward).Length() - 1.0f) < 1e-3f &&
           std::fabs(Vector(o.up).Length() - 1.0f) < 1e-3f &&
           std::fabs(Dot(o.forward, o.up)) < 1e-3f;
}

float Turn(const Orientation& a, const Orientation& b) {
    Vector axis;
    float angle = 0.0f;
    AngleBetweenOrientations(a, b, axis, angle);
    return angle;
}

struct HeroCameraTest : HeroFixture {
    // A box behind the hero (south of it, the hero facing north) whose near face is `behind`
    // from the hero's centre.
    // With the class identities, the walls' class.
    static void SetUpTestSuite() { RegisterTestKinds(); }
    Fixture& WallBehind(float behind) {
        const float half = 10.0f;
        proxies.push_back(std::make_unique<FixedProxy>(1, "Test", "wall"));
        proxies.back()->tree = Box(Position(), Vector(20.0f, 20.0f, half));
        proxies.back()->radius = Vector(20.0f, 20.0f, half).Length();
        const Position& at = hero->GetPosition();
        auto* wall = new Piece<Fixture>();
        // A thing without a state goes at its first dispatch.
        static const MotiveState STAND(0, 0.0f);
        wall->States()->NewMotive(STAND);
        wall->UseBaseModelAndProxy(plain, *proxies.back());
        wall->Place(Position(at.x, at.y, at.z - behind - half), Orientation());
        return *wall;
    }
    // Ticks until the hero flies the mode with its action.
    void UntilMode(std::int32_t mode) {
        const float from = gameClock.Seconds();
        while (hero->FlightMode() != mode) {
            ASSERT_LT(gameClock.Seconds(), from + 2.0f);
            Tick();
        }
    }
    // One tick. The camera's view is computed before the tick's end moves the clock on: a blend
    // that begins in a tick starts from the view of the tick before.
    void Tick() {
        previousView = lastView;
        Ticks(1);
        lastView = gameClock.Seconds() - static_cast<float>(frameMs) / 1000.0f;
    }
    Position View(std::int32_t mode, Orientation* facing = nullptr) {
        Position p;
        Orientation o;
        world->TheCamera().ChooseLocation(*hero, mode, p, o);
        if (facing) *facing = o;
        return p;
    }
    void TearDown() override {
        world.reset();
        proxies.clear();
    }

    FrameModel plain{1};
    std::vector<std::unique_ptr<FixedProxy>> proxies;
    float previousView = 0.0f;
    float lastView = 0.0f;
};

// Mode 2, a wall 4 behind the hero: the camera stands at the largest multiple of 0.25 at which its
// 0.5 sphere is clear of the wall; when the wall goes, it is back at 10 within one frame.
TEST_F(HeroCameraTest, AWallBehindTheHeroPullsTheCameraInAndItsGoingLetsItOut) {
    Flying({{0.0f, 0, 0, 0, 4}});
    UntilMode(FLIGHT_ELEVATOR);
    Camera& camera = world->TheCamera();
    EXPECT_EQ(camera.Distance(), 10.0f);
    Fixture* wall = &WallBehind(4.0f);
    Tick();
    // The largest candidate the wall leaves free, found by trying them all.
    float expected = 0.0f;
    for (float d = 1.0f; d <= 10.0f; d += 0.25f)
        if (!wall->IsSphereViolation(hero->RelativePosition(-d, 1.0f, 0.0f), Camera::CLEARANCE))
            expected = d;
    EXPECT_GE(expected, 3.25f);
    EXPECT_LE(expected, 3.5f);
    EXPECT_EQ(camera.Distance(), expected);
    EXPECT_LT((camera.GetPosition() - hero->RelativePosition(-expected, 1.0f, 0.0f)).Length(),
              1e-4f);
    Ticks(5);
    EXPECT_EQ(camera.Distance(), expected);

    // Right behind the hero: in to 1, where the camera stays though blocked.
    delete wall;
    wall = &WallBehind(1.2f);
    Tick();
    EXPECT_EQ(camera.Distance(), 1.0f);
    EXPECT_EQ(camera.Blocker().Get(), wall);
    delete wall;
    Tick();
    EXPECT_EQ(camera.Distance(), 10.0f);
    EXPECT_LT((camera.GetPosition() - hero->RelativePosition(-10.0f, 1.0f, 0.0f)).Length(), 1e-4f);
}

// Hover to strafe: half-way through the blend, 0.5 s after the last view of hover, the camera
// stands at the middle of the two views and has turned half the way; a switch to the elevator
// during the blend starts a new one from strafe.
TEST_F(HeroCameraTest, TheBlendBetweenModesIsLinearAndASecondSwitchRestartsIt) {
    Flying({{0.0f, 0, 0, 0, 0}}, 50);
    Ticks(10);
    Camera& camera = world->TheCamera();
    ASSERT_EQ(camera.LastMode(), FLIGHT_HOVER);
    world->Track().Hold(0, 0, 0, 1);
    UntilMode(FLIGHT_STRAFE);
    const float start = previousView;
    EXPECT_TRUE(camera.IsBlending());
    EXPECT_EQ(camera.BlendFromMode(), FLIGHT_HOVER);
    // Strafing with the stick in a corner pitches and banks the hero away from the level view
    // that strafing asks for.
    world->Track().Hold(1, 1, 0, 1);
    while (lastView < start + 0.5f - 1e-4f)
        Tick();
    ASSERT_NEAR(lastView - start, 0.5f, 1e-4f);
    ASSERT_TRUE(camera.IsBlending());
    Orientation o4, o1;
    const Position p4 = View(FLIGHT_HOVER, &o4), p1 = View(FLIGHT_STRAFE, &o1);
    ASSERT_GT((p1 - p4).Length(), 0.5f);
    EXPECT_LT((camera.GetPosition() - (p4 + (p1 - p4) * 0.5f)).Length(), 1e-3f);
    const float total = Turn(o4, o1);
    ASSERT_GT(total, 0.1f);
    EXPECT_NEAR(Turn(o4, camera.GetOrientation()), total / 2.0f, 1e-3f);
    EXPECT_NEAR(Turn(camera.GetOrientation(), o1), total / 2.0f, 1e-3f);

    // Button 0 up and 2 down: the elevator. The new blend starts from strafe, at the last view.
    world->Track().Hold(0, 0, 0, 4);
    UntilMode(FLIGHT_ELEVATOR);
    EXPECT_TRUE(camera.IsBlending());
    EXPECT_EQ(camera.BlendFromMode(), FLIGHT_STRAFE);
    const float share = lastView - previousView;
    const Position from = View(FLIGHT_STRAFE), to = View(FLIGHT_ELEVATOR);
    ASSERT_GT((to - from).Length(), 0.1f);
    EXPECT_LT((camera.GetPosition() - (from + (to - from) * share)).Length(), 1e-3f);
    // A second later the elevator's own view.
    const float restarted = previousView;
    while (camera.IsBlending()) {
        ASSERT_LT(lastView, restarted + 1.5f);
        Tick();
    }
    EXPECT_NEAR(lastView - restarted, 1.0f, 0.05f + 1e-3f);
    EXPECT_LT((camera.GetPosition() - View(FLIGHT_ELEVATOR)).Length(), 1e-3f);
}

// A plane loop turns the hero over: past its top the plane's view and the level view of a strafe
// are half a turn apart. Switching to strafe there blends across that half turn, turning
// steadily, and the views stay true orientations all the way.
TEST_F(HeroCameraTest, AStrafeAfterAPlaneLoopBlendsAcrossTheHalfTurn) {
    Flying({{0.0f, 0, 0, 0, 0}});
    Ticks(10);
    world->Track().Hold(0, 1, 0, 2);
    UntilMode(FLIGHT_PLANE);
    // Over the top: facing back the way it came, upside down.
    while (Dot(hero->GetOrientation().forward, NORTH) > -0.8f) {
        ASSERT_LT(gameClock.Seconds(), 10.0f);
        Tick();
    }
    EXPECT_LT(hero->GetOrientation().up.y, -0.5f);
    // Button 0 pressed with 1 held: its transition keeps the plane's mode, then strafe.
    world->Track().Hold(0, 0, 0, 3);
    UntilMode(FLIGHT_STRAFE);
    Camera& camera = world->TheCamera();
    ASSERT_TRUE(camera.IsBlending());
    ASSERT_EQ(camera.BlendFromMode(), FLIGHT_PLANE);
    const float start = previousView;
    float widest = 0.0f;
    while (camera.IsBlending()) {
        const float t = lastView - start;
        Orientation from, to;
        View(FLIGHT_PLANE, &from);
        View(FLIGHT_STRAFE, &to);
        const Orientation& seen = camera.GetOrientation();
        ASSERT_TRUE(IsOrthonormal(seen)) << t;
        const float total = Turn(from, to);
        widest = std::max(widest, total);
        // Along the one turn: t of it done, the rest to go.
        EXPECT_NEAR(Turn(from, seen), t * total, 2e-2f) << t;
        EXPECT_NEAR(Turn(seen, to), (1.0f - t) * total, 2e-2f) << t;
        Tick();
    }
    EXPECT_GT(widest, 3.0f);
}

// The exact half turn: the hero upside down and level, facing south, as at the top of a loop, seen
// half-way through the blend from the plane's view to the strafe's: the camera has rolled a
// quarter turn about the hero's heading.
TEST_F(HeroCameraTest, AnExactHalfTurnIsBlendedAboutTheHeading) {
    Flying({{0.0f, 0, 0, 0, 2}}, 50);
    UntilMode(FLIGHT_PLANE);
    Ticks(10);
    world->Track().Hold(0, 0, 0, 3);
    UntilMode(FLIGHT_STRAFE);
    const float start = previousView;
    while (lastView < start + 0.2f - 1e-4f)
        Tick();
    Camera& camera = world->TheCamera();
    ASSERT_TRUE(camera.IsBlending());
    // Computed now, the view is a frame later than the tick's.
    const float t = gameClock.Seconds() - start;
    ASSERT_NEAR(t, 0.25f, 1e-4f);
    hero->Place(hero->GetPosition(), Orientation(SOUTH, DOWN));
    Orientation from, to;
    View(FLIGHT_PLANE, &from);
    View(FLIGHT_STRAFE, &to);
    Vector axis;
    float angle = 0.0f;
    AngleBetweenOrientations(from, to, axis, angle);
    ASSERT_EQ(angle, PI);
    Position p;
    Orientation o;
    EXPECT_TRUE(camera.ComputeView(p, o));
    EXPECT_TRUE(IsOrthonormal(o));
    EXPECT_NEAR(Dot(o.forward, SOUTH), 1.0f, 1e-4f);
    EXPECT_NEAR(Dot(o.up, DOWN), std::cos(PI * t), 1e-3f);
    EXPECT_NEAR(std::fabs(o.up.x), std::sin(PI * t), 1e-3f);
}

} // namespace
