// The camera: its viewport, the views it chooses behind a stand-in hero, the search for a free
// place between fixtures, the blend between flight modes, and the turn between orientations.
#include "characters/Camera.h"
#include "data/collision/FixedProxy.h"
#include "data/files/BinaryFileOutStream.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "platform/rm/Viewport.h"
#include "render/window/Window.h"
#include "testkit/worlds/TickWorld.h"
#include "tests/data/TempTree.h"
#include "toolkit/BoxTrees.h"
#include "world/things/Fixture.h"

#include "tests/world/things/TestKinds.h"

#include <cmath>
#include <memory>

namespace {

inline constinit ClassID HERO_ID; // ITEM

void RegisterClasses() {
    static const bool registered = [] {
        RegisterTestKinds();
        RegisterCameraClass();
        HERO_ID.Register("Hero", ITEM);
        return true;
    }();
    (void)registered;
}

const auto FATAL_EXIT = testing::ExitedWithCode(1);
constexpr float PI = 3.14159265f;

// What the camera reads of a hero: where it is, its flight mode and its intent.
class Hero : public Phantom {
public:
    Hero(const Position& where, const Orientation& facing, std::int32_t mode, std::uint16_t intent)
        : mode(mode) {
        UseBaseModel(TheFrameModel());
        Place(where, facing);
        SetItemClass(HERO_ID, 0);
        States()->NewIntent(IntentState(intent, 0.0f));
        EndConstruction();
    }
    std::int32_t mode;
};

Hero* hero = nullptr;

// The orientation turned by the angle about the axis.
Orientation Turned(Orientation o, const Direction& axis, float angle) {
    o.Rotate(axis, angle);
    return o;
}

void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraTest : testing::Test {
    void SetUp() override {
        RegisterClasses();
        world = std::make_unique<TickWorld>(33);
        hero = nullptr;
        TheHeroSight().newest = [] { return static_cast<Thing*>(hero); };
        TheHeroSight().flightMode = [](Thing& thing) { return dynamic_cast<Hero&>(thing).mode; };
    }
    void TearDown() override {
        TheHeroSight() = HeroSight();
        world.reset();
        gameClock = Time();
    }

    // A solid box on a fixed BSP proxy: a wall in the camera's way.
    Fixture& Wall(const Position& centre, const Vector& half) {
        proxies.push_back(std::make_unique<FixedProxy>(1, "Test", "wall"));
        proxies.back()->tree = Box(Position(), half);
        proxies.back()->radius = half.Length();
        auto* wall = new Piece<Fixture>();
        wall->UseBaseModelAndProxy(plain, *proxies.back());
        wall->Place(centre, Orientation());
        return *wall;
    }

    FrameModel plain{1};
    std::vector<std::unique_ptr<FixedProxy>> proxies;
    std::unique_ptr<TickWorld> world;
};

TEST_F(CameraTest, TheViewportIsMadeOnTheCamerasFrameFromTheBlock) {
    viewportParameters = {0.5f, 2.0f, 98.0f};
    Camera& camera = *new Camera(Position(1.0f, 2.0f, 3.0f), Orientation(EAST));
    const platform::Viewport* viewport = world->GetWindow().GetViewport();
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->Camera(), camera.GetModelFrame());
    EXPECT_EQ(viewport->Field(), 0.5f);
    EXPECT_EQ(viewport->Front(), 2.0f);
    EXPECT_EQ(viewport->Back(), 98.0f);
    EXPECT_EQ(camera.FrontDistance(), 2.0f);
    EXPECT_EQ(camera.CullDistance(), 100.0f);
    EXPECT_FLOAT_EQ(camera.ViewAngle(), std::atan2(std::sqrt(0.5f), 2.0f));
    EXPECT_EQ(camera.CartesianDrag(), 0.49f);
    EXPECT_EQ(camera.RotationalDrag(), 0.89f);
    EXPECT_TRUE(camera.BaseModel().IsAlwaysOnscreen());
    EXPECT_EQ(Printed(camera.ItemClass()), Printed(CAMERA_CLASS_ID));
    EXPECT_EQ(camera.Distance(), 10.0f);
    // Its one motive never ends.
    EXPECT_TRUE(camera.States()->GetMotive().IsSet());
    EXPECT_EQ(camera.States()->GetMotive().end, camera.States()->GetMotive().start);

    // A second camera takes the viewport over.
    Camera& second = *new Camera(Position(), Orientation());
    EXPECT_EQ(world->GetWindow().GetViewport()->Camera(), second.GetModelFrame());
}

TEST_F(CameraTest, AViewportValueTheViewportRefusesIsFatal) {
    const struct {
        ViewportParameters values;
        const char* message;
    } cases[] = {
        {{0.0f, 1.0f, 100.0f}, "camera SetField() failed"},
        {{0.5f, -0.0f, 100.0f}, "camera SetFront() failed"},
        {{0.5f, 1.0f, -3.0f}, "camera SetBack() failed"},
    };
    for (const auto& c : cases) {
        viewportParameters = c.values;
        EXPECT_EXIT(new Camera(Position(), Orientation()), FATAL_EXIT,
                    FATAL + Literally(c.message) + "\n");
    }
}

TEST_F(CameraTest, TheBlocksAreReadFromTheControlDirectory) {
    TempTree tree;
    {
        BinaryFileOutStream view((tree / "Control/viewport.con").string(), 0);
        for (float v : {0.75f, 1.5f, 300.0f})
            view.Write(&v, sizeof v);
        BinaryFileOutStream kept((tree / "Control/camera.con").string(), 0);
        kept.WriteInt32(7);
        kept.WriteInt32(-2);
    }
    LoadCameraParameters();
    EXPECT_EQ(viewportParameters.field, 0.75f);
    EXPECT_EQ(viewportParameters.front, 1.5f);
    EXPECT_EQ(viewportParameters.back, 300.0f);
    EXPECT_EQ(cameraParameters.reserved1, 7);
    EXPECT_EQ(cameraParameters.reserved2, -2);
    {
        BinaryFileOutStream shorter((tree / "Control/camera.con").string(), 0);
        shorter.WriteInt32(7);
    }
    EXPECT_EXIT(LoadCameraParameters(), FATAL_EXIT,
                FATAL + "parameter block camera holds 4 bytes but its record has 8\n");
}

TEST_F(CameraTest, AngleBetweenOrientationsGivesTheTurnFromTheFirstToTheSecond) {
    const Orientation start;
    const Direction slant(1.0f, 2.0f, 3.0f);
    const struct {
        const char* name;
        Orientation to;
        Vector axis;
        float angle;
    } cases[] = {
        {"the same", start, NULLVECTOR, 0.0f},
        // No axis comes out of a half turn.
        {"a half turn", Turned(start, UP, PI), NULLVECTOR, PI},
        {"a quarter turn about x", Turned(start, XAXIS, PI / 2), XAXIS, PI / 2},
        {"a quarter turn about y", Turned(start, YAXIS, PI / 2), YAXIS, PI / 2},
        {"a quarter turn about z", Turned(start, ZAXIS, PI / 2), ZAXIS, PI / 2},
        {"a quarter turn back about y", Turned(start, YAXIS, -PI / 2), Vector(0, -1, 0), PI / 2},
        {"a turn about a slant", Turned(start, slant, 1.1f), slant, 1.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector axis(9.0f, 9.0f, 9.0f);
        float angle = -1.0f;
        AngleBetweenOrientations(start, c.to, axis, angle);
        ExpectNear(axis, c.axis);
        EXPECT_NEAR(angle, c.angle, 1e-5f);
    }
    const float nan = std::nanf("");
    Vector axis;
    float angle = 0.0f;
    EXPECT_EXIT(AngleBetweenOrientations(start, Orientation(Direction(nan, 0, 1), UP), axis, angle),
                FATAL_EXIT, FATAL + "bad theta value in AngleBetweenOrientations\n");
}

// A fixed sequence of numbers in [-1, 1), the same on every run.
class Numbers {
public:
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    Direction AnyDirection() {
        for (;;) {
            const Vector v(Next(), Next(), Next());
            if (v.Length() > 0.1f && v.Length() <= 1.0f) return Direction(v);
        }
    }
    Orientation AnyOrientation() {
        Orientation o(AnyDirection());
        o.Rotate(o.forward, PI * Next());
        return o;
    }

private:
    std::uint32_t state = 2026;
};

TEST_F(CameraTest, TheTurnBetweenAnyTwoOrientationsBringsTheFirstOntoTheSecond) {
    Numbers numbers;
    int turned = 0;
    for (int i = 0; i < 2000; ++i) {
        const Orientation a = numbers.AnyOrientation(), b = numbers.AnyOrientation();
        Vector axis;
        float angle = 0.0f;
        AngleBetweenOrientations(a, b, axis, angle);
        // Nearer than the smallest turn it makes, the two count as one.
        if (angle == 0.0f || angle == PI) continue;
        ++turned;
        SCOPED_TRACE(i);
        EXPECT_NEAR(axis.Length(), 1.0f, 1e-5f);
        const Orientation c = Turned(a, Direction(axis), angle);
        ExpectNear(c.forward, b.forward, 1e-3f);
        ExpectNear(c.up, b.up, 1e-3f);
    }
    // About one pair in a hundred is within a hair of a half turn.
    EXPECT_GT(turned, 1950);
}

// Upside down by a pitch over (a loop) or a roll, the hero's own view and the level view that
// strafing asks for are half a turn apart. The blend between them turns steadily about an axis of
// its own, whatever the hero's heading and pitch.
TEST_F(CameraTest, AHalfTurnIsBlendedWithoutAFatal) {
    Camera& camera = *new Camera(Position(), Orientation());
    hero = new Hero(Position(), Orientation(), 3, 1);
    Numbers numbers;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // A heading, a pitch within a quarter turn, then over on the back.
        Orientation own = Turned(Turned(Orientation(), XAXIS, 1.5f * numbers.Next()), UP,
                                 PI * numbers.Next());
        own = Turned(own, own.forward, PI);
        hero->Place(Position(), own);
        Position p;
        Orientation level;
        camera.ChooseLocation(*hero, 1, p, level);
        Vector axis;
        float angle = 0.0f;
        AngleBetweenOrientations(own, level, axis, angle);
        EXPECT_NEAR(angle, PI, 0.02f);

        // Plane to strafe, seen a quarter of the way.
        const std::int32_t base = 20000 * (i + 1);
        hero->mode = 3;
        gameClock = Time::FromMilliseconds(base);
        Orientation o;
        camera.ComputeView(p, o);
        hero->mode = 1;
        gameClock = Time::FromMilliseconds(base + 250);
        ASSERT_TRUE(camera.ComputeView(p, o));
        ASSERT_TRUE(camera.IsBlending());
        EXPECT_NEAR(Vector(o.forward).Length(), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector(o.up).Length(), 1.0f, 1e-4f);
        EXPECT_NEAR(Dot(o.forward, o.up), 0.0f, 1e-3f);
        AngleBetweenOrientations(own, o, axis, angle);
        EXPECT_NEAR(angle, PI / 4.0f, 0.02f);
        AngleBetweenOrientations(o, level, axis, angle);
        EXPECT_NEAR(angle, 3.0f * PI / 4.0f, 0.02f);
        // Settled in strafe before the next pair.
        gameClock = Time::FromMilliseconds(base + 2000);
        camera.ComputeView(p, o);
        EXPECT_FALSE(camera.IsBlending());
    }
}

TEST_F(CameraTest, EachFlightModeHasItsView) {
    Camera& camera = *new Camera(Position(), Orientation());
    // Nose up by 0.3 and banked by 0.2, heading north-east.
    const Orientation pitched =
        Turned(Turned(Turned(Orientation(), XAXIS, -0.3f), ZAXIS, 0.2f), UP, PI / 4);
    Hero& h = *new Hero(Position(5.0f, 2.0f, 3.0f), pitched, 1, 1);
    const Direction heading = h.Heading();
    const Position behind = h.RelativePosition(-10.0f, 1.0f, 0.0f);
    const struct {
        std::int32_t mode;
        Position position;
        Orientation orientation;
    } cases[] = {
        {1, Position(5.0f, 2.0f, 3.0f) + heading * -10.0f + UP * 1.0f, Orientation(heading, UP)},
        {2, behind, Orientation(pitched.forward)},
        {3, behind, pitched},
        {4, behind, pitched},
    };
    EXPECT_NEAR(heading.y, 0.0f, 1e-6f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Position p;
        Orientation o;
        camera.ChooseLocation(h, c.mode, p, o);
        ExpectNear(p, c.position);
        ExpectNear(o.forward, c.orientation.forward);
        ExpectNear(o.up, c.orientation.up);
    }
    Position p;
    Orientation o;
    EXPECT_EXIT(camera.ChooseLocation(h, 0, p, o), FATAL_EXIT,
                FATAL + "FLIGHT_NONE in camera ChooseLocation\n");
    EXPECT_EXIT(camera.ChooseLocation(h, 5, p, o), FATAL_EXIT,
                FATAL + "unknown tolvek flight mode in camera\n");
}

// The hero at the origin facing north in mode 2: the camera looks from (0, 1, -distance). A wall
// behind the hero whose near face is at z = -4.1 leaves the 0.5 sphere free up to 3.5.
TEST_F(CameraTest, TheDistanceStepsOutWhileFreeAndInWhileBlocked) {
    Camera& camera = *new Camera(Position(), Orientation());
    hero = new Hero(Position(), Orientation(), 2, 1);
    const auto view = [&] {
        Position p;
        Orientation o;
        EXPECT_TRUE(camera.ComputeView(p, o));
        EXPECT_EQ(p, Position(0.0f, 1.0f, -camera.Distance()));
        return camera.Distance();
    };
    // Solid from its near face to z = -30.
    const auto wallFrom = [&](float nearFace) -> Fixture& {
        const float half = (30.0f + nearFace) / 2.0f;
        return Wall(Position(0.0f, 1.0f, nearFace - half), Vector(5.0f, 5.0f, half));
    };
    Fixture* close = &wallFrom(-1.2f);
    // Blocked from 10 in to 1, where the camera stays though still blocked.
    EXPECT_EQ(view(), 1.0f);
    EXPECT_EQ(camera.Blocker().Get(), close);
    delete close;
    Fixture* wall = &wallFrom(-4.1f);
    // Free at 1: out in steps of 0.25 while the next step is free.
    EXPECT_EQ(view(), 3.5f);
    EXPECT_EQ(camera.Blocker().Get(), wall);
    delete wall;
    // Nothing in the way: back at 10 within the frame, 26 steps.
    EXPECT_EQ(view(), 10.0f);
    EXPECT_FALSE(camera.Blocker().IsValid());
    // Blocked at 10: in until free.
    wallFrom(-4.1f);
    EXPECT_EQ(view(), 3.5f);
    // A fixture that does not block is passed over for the one that does.
    Fixture& aside = Wall(Position(20.0f, 1.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(view(), 3.5f);
    EXPECT_NE(camera.Blocker().Get(), &aside);
}

TEST_F(CameraTest, AChangeOfFlightModeIsBlendedOverASecond) {
    Camera& camera = *new Camera(Position(), Orientation());
    const Orientation pitched = Turned(Orientation(), XAXIS, -0.5f);
    hero = new Hero(Position(), pitched, 4, 1);
    Position p, p4, p1;
    Orientation o, o4, o1;
    camera.ChooseLocation(*hero, 4, p4, o4);
    camera.ChooseLocation(*hero, 1, p1, o1);

    gameClock = Time::FromMilliseconds(2000);
    camera.ComputeView(p, o);
    gameClock = Time::FromMilliseconds(3000);
    camera.ComputeView(p, o);
    EXPECT_FALSE(camera.IsBlending());
    ExpectNear(p, p4);

    // Hover to strafe at 3 s: half-way at 3.5 s, there at 4 s.
    hero->mode = 1;
    gameClock = Time::FromMilliseconds(3500);
    camera.ComputeView(p, o);
    EXPECT_TRUE(camera.IsBlending());
    ExpectNear(p, p4 + (p1 - p4) * 0.5f);
    EXPECT_NEAR(AngleBetween(o.forward, o4.forward), 0.25f, 1e-4f);
    EXPECT_NEAR(AngleBetween(o.forward, o1.forward), 0.25f, 1e-4f);
    gameClock = Time::FromMilliseconds(4000);
    camera.ComputeView(p, o);
    EXPECT_FALSE(camera.IsBlending());
    ExpectNear(p, p1);
    ExpectNear(o.forward, o1.forward);

    // A second change during a blend starts again from the mode before it.
    hero->mode = 4;
    gameClock = Time::FromMilliseconds(4500);
    camera.ComputeView(p, o);
    hero->mode = 2;
    camera.ComputeView(p, o);
    EXPECT_TRUE(camera.IsBlending());
    EXPECT_EQ(camera.BlendFromMode(), 4);
    EXPECT_EQ(camera.LastMode(), 2);
    // The blend began at the last computation, 4.5 s: nothing of it has passed yet.
    ExpectNear(p, p4);
}

// The way between two views is not tested when each is chosen: a blend whose point falls inside a
// fixture ends there, and the camera takes the new view at once.
TEST_F(CameraTest, ABlendIntoAFixtureEndsAtTheNewView) {
    Camera& camera = *new Camera(Position(), Orientation());
    hero = new Hero(Position(), Turned(Orientation(), XAXIS, -0.5f), 4, 1);
    Position p, p4, p1;
    Orientation o, o4, o1;
    camera.ChooseLocation(*hero, 4, p4, o4);
    camera.ChooseLocation(*hero, 1, p1, o1);
    // A small box half-way between the hover view and the strafe view, clear of both.
    const Position halfway = p4 + (p1 - p4) * 0.5f;
    ASSERT_GT((p1 - p4).Length(), 4.0f);
    Wall(halfway, Vector(0.3f, 0.3f, 0.3f));

    gameClock = Time::FromMilliseconds(3000);
    camera.ComputeView(p, o);
    ExpectNear(p, p4);
    hero->mode = 1;
    gameClock = Time::FromMilliseconds(3250);
    camera.ComputeView(p, o);
    EXPECT_TRUE(camera.IsBlending()); // a quarter of the way: clear of the box
    ExpectNear(p, p4 + (p1 - p4) * 0.25f);
    gameClock = Time::FromMilliseconds(3500);
    camera.ComputeView(p, o);
    EXPECT_FALSE(camera.IsBlending());
    ExpectNear(p, p1);
    ExpectNear(o.forward, o1.forward);
    EXPECT_FALSE(camera.IsBlocked(p));
}

TEST_F(CameraTest, WithoutAHeroOrItsFlightTheCameraKeepsToItself) {
    Camera& camera = *new Camera(Position(1.0f, 2.0f, 3.0f), Orientation(EAST));
    Position p;
    Orientation o;
    // No hero: its own place, set directly.
    EXPECT_TRUE(camera.ComputeView(p, o));
    EXPECT_EQ(p, Position(1.0f, 2.0f, 3.0f));
    ExpectNear(o.forward, EAST);
    // Its motion is damped beyond its drag: 10 less (0.49 + 2) x 10 x 0.1.
    camera.SetVelocity(Vector(10.0f, 0.0f, 0.0f), NULLVECTOR);
    camera.States()->RunAfterHandlers(camera, camera.HandlerFlags());
    camera.ApplyForces(0.1f);
    EXPECT_NEAR(camera.Velocity().x, 7.51f, 1e-5f);

    // A hero without a flight mode yet: the camera moves by itself.
    hero = new Hero(Position(0.0f, 0.0f, 20.0f), Orientation(), 0, 0);
    EXPECT_FALSE(camera.ComputeView(p, o));
    // In its intro (intent 0) the camera is pushed to 10 behind and 1 above it.
    camera.SetVelocity(NULLVECTOR, NULLVECTOR);
    camera.States()->RunAfterHandlers(camera, camera.HandlerFlags());
    const Vector towards = Position(0.0f, 1.0f, 10.0f) - camera.GetPosition();
    EXPECT_GT(Dot(camera.force, towards), 0.0f);
    EXPECT_NEAR(AngleBetween(Direction(camera.force), Direction(towards)), 0.0f, 1e-3f);
}

} // namespace
