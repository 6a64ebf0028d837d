/*
 * Checks the arithmetic of motion on a Gozone, mostly through tables of cases worked out by hand.
 * Pushes and spins store a force or torque, ApplyForces turns what is stored into velocity and
 * empties it, and Integrate turns velocity into position and orientation and passes them to the
 * proxy. ApplyImpulse is different in that it changes the velocities at once. The last test covers
 * the arguments that end the process and the edge values that just pass.
 */
#include "world/things/Gozone.h"

#include "TestKinds.h"

#include <cmath>
#include <functional>

namespace {

// Movers made here all use the fixture's one proxy, so a test that reads the proxy should work
// with a single mover.
struct MovingThingTest : KindsTest {
    // A mover without drag, at the origin, facing north.
    Piece<Gozone>* Mover(float mass = 1.0f) {
        auto* mover = new Piece<Gozone>;
        mover->UseBaseProxy(proxy);
        mover->Place(Position(), Orientation());
        // A new mover has drag by default, which would blur the round numbers expected below.
        mover->SetDrag(0.0f, 0.0f);
        mover->SetMass(mass);
        return mover;
    }
};

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(MovingThingTest, DragFallAndImpulsesInOneStep) {
    const struct {
        const char* name;
        float mass, fall, dt;
        Vector velocity, spin, impulse, force;
        Vector expectedVelocity, expectedSpin;
    } cases[] = {
        // 3.6 percent of the velocity per step at the default drag and dt 0.1.
        {"drag", 1.0f, 0.0f, 0.1f, {10, 0, 0}, {0, 5, 0}, {}, {}, {9.64f, 0, 0}, {0, 4.82f, 0}},
        {"drag is the same for any mass",
         4.0f,
         0.0f,
         0.1f,
         {10, 0, 0},
         {0, 5, 0},
         {},
         {},
         {9.64f, 0, 0},
         {0, 4.82f, 0}},
        {"fall", 1.0f, 9.8f, 0.05f, {}, {}, {}, {}, {0, -0.49f, 0}, {}},
        {"a negative fall rises", 1.0f, -2.0f, 0.5f, {}, {}, {}, {}, {0, 1.0f, 0}, {}},
        // The impulse does not scale with dt; the force does, and both divide by the mass.
        {"impulse and force", 2.0f, 0.0f, 0.1f, {}, {}, {4, 0, 0}, {0, 0, 20}, {2, 0, 1}, {}},
        // The drag comes from the velocity at the start of the step.
        {"drag with an impulse",
         1.0f,
         0.0f,
         0.1f,
         {10, 0, 0},
         {},
         {10, 0, 0},
         {},
         {19.64f, 0, 0},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built directly and not with Mover(), which would switch off the drag that this test
        // measures. No proxy is declared, as ApplyForces works without one.
        auto* mover = new Piece<Gozone>;
        mover->SetMass(c.mass);
        mover->SetFallAcceleration(c.fall);
        mover->SetVelocity(c.velocity, c.spin);
        mover->impulse = c.impulse;
        mover->force = c.force;
        mover->ApplyForces(c.dt);
        ExpectNear(mover->Velocity(), c.expectedVelocity);
        ExpectNear(mover->RotationalVelocity(), c.expectedSpin);
        // The accumulators are used up.
        EXPECT_EQ(mover->impulse, NULLVECTOR);
        EXPECT_EQ(mover->force, NULLVECTOR);
        EXPECT_EQ(mover->torque, NULLVECTOR);
        delete mover;
    }
}

// The locks are bits that add up: vertical 1, horizontal 2, rotation 4 and tilt 8, so rotation and
// vertical make 5. Vertical clears y of the velocity, horizontal clears x and z, rotation clears
// the whole spin, and tilt leaves only the spin about y.
TEST_F(MovingThingTest, LocksAreAddedAndAppliedAtOnce) {
    const Vector velocity(1, 2, 3), spin(4, 5, 6);
    const struct {
        std::int32_t first, second, expectedLocks;
        Vector expectedVelocity, expectedSpin;
    } cases[] = {
        {MOTION_LOCK_ROTATION, MOTION_LOCK_VERTICAL, 5, {1, 0, 3}, {}},
        {MOTION_LOCK_VERTICAL, MOTION_LOCK_HORIZONTAL, 3, {}, spin},
        {MOTION_LOCK_TILT, 0, 8, velocity, {0, 5, 0}},
        {MOTION_LOCK_TILT, MOTION_LOCK_ROTATION, 12, velocity, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedLocks);
        auto* mover = new Piece<Gozone>;
        // The velocity is set before the locks, so the first checks show that setting a lock
        // strips motion the thing already has.
        mover->SetVelocity(velocity, spin);
        mover->SetMotionLocks(c.first);
        // The second call must keep the first lock; in the tilt row it passes 0, which must not
        // clear anything.
        mover->SetMotionLocks(c.second);
        EXPECT_EQ(mover->MotionLocks(), c.expectedLocks);
        ExpectNear(mover->Velocity(), c.expectedVelocity);
        ExpectNear(mover->RotationalVelocity(), c.expectedSpin);
        // And again after every step and every new velocity.
        mover->SetVelocity(velocity, spin);
        ExpectNear(mover->Velocity(), c.expectedVelocity);
        // Pushes on every axis of motion and spin, so that anything getting past a lock would show
        // up.
        mover->impulse = Vector(1, 1, 1);
        mover->angularImpulse = Vector(1, 1, 1);
        mover->ApplyForces(0.1f);
        // Written as "not locked, or zero", so the check says nothing about rows without that
        // lock.
        EXPECT_TRUE(!(c.expectedLocks & MOTION_LOCK_VERTICAL) || mover->Velocity().y == 0.0f);
        EXPECT_TRUE(!(c.expectedLocks & MOTION_LOCK_ROTATION) ||
                    mover->RotationalVelocity() == NULLVECTOR);
        delete mover;
    }
    // Under a vertical lock the fall is cleared again in the same step.
    auto* mover = Mover();
    mover->SetFallAcceleration(9.8f);
    mover->SetMotionLocks(MOTION_LOCK_VERTICAL);
    mover->ApplyForces(0.05f);
    // The fall alone would have given y = -0.49. An exact zero shows that the lock is applied
    // after the fall.
    EXPECT_EQ(mover->Velocity(), NULLVECTOR);
}

// The force is in proportion to what is missing from the wanted speed, and it is zero once that
// speed is reached or passed.
TEST_F(MovingThingTest, PushesOnlyAccelerate) {
    auto* mover = Mover(2.0f);
    mover->PushToSpeed(EAST, 10.0f, 2.0f);
    EXPECT_EQ(mover->force, Vector(40, 0, 0)); // mass x shortfall x factor
    mover->ApplyForces(0.1f);
    // A force of 40 for 0.1 s on mass 2 adds 40 x 0.1 / 2 = 2.
    EXPECT_EQ(mover->Velocity(), Vector(2, 0, 0));
    mover->SetVelocity(Vector(12, 0, 0), NULLVECTOR);
    mover->PushToSpeed(EAST, 10.0f, 2.0f); // faster already: no brake
    // Exactly at the wanted speed the shortfall is zero, so there is no force either.
    mover->PushToSpeed(EAST, 12.0f, 2.0f);
    EXPECT_EQ(mover->force, NULLVECTOR);
    mover->SpinToSpeed(UP, 3.0f, 1.0f);
    // The same rule for spin: mass 2 x shortfall 3 x factor 1 = 6.
    EXPECT_EQ(mover->torque, Vector(0, 6, 0));

    mover->SetVelocity(Vector(1, 0, 0), Vector(0, 1, 0));
    mover->force = NULLVECTOR;
    // ApplyForces has not run since the spin above, so its torque is still stored and has to be
    // cleared by hand.
    mover->torque = NULLVECTOR;
    mover->SlowVelocityAndRotation(0.5f, 0.25f);
    // Slowing works against the present motion: -(mass 2 x speed 1 x factor 0.5) = -1, and for the
    // spin -(2 x 1 x 0.25) = -0.5.
    EXPECT_EQ(mover->force, Vector(-1, 0, 0));
    EXPECT_EQ(mover->torque, Vector(0, -0.5f, 0));
}

// Within the approach distance the wanted speed shrinks with the distance left: 4 of 10 units at
// speed 20 gives 8, while 30 units away gives the full 20. With lookahead 2, a target at z = 2
// moving at 1 is aimed at as if it stood at z = 4, which gives 8 again. On the target there is no
// direction to take, so north is used, and only an approach of 0 lets full speed through.
TEST_F(MovingThingTest, PushToPositionSlowsInsideTheApproach) {
    const struct {
        const char* name;
        Position target;
        Vector targetVelocity;
        float lookahead, approach;
        Vector force; // mass 1, factor 1, at rest at the origin
    } cases[] = {
        {"inside the approach", {0, 0, 4}, {}, 0.0f, 10.0f, {0, 0, 8}},
        {"outside it", {30, 0, 0}, {}, 0.0f, 10.0f, {20, 0, 0}},
        {"towards where the target will be", {0, 0, 2}, {0, 0, 1}, 2.0f, 10.0f, {0, 0, 8}},
        {"there already", {}, {}, 0.0f, 10.0f, {}},
        {"there already, no approach: full speed north", {}, {}, 0.0f, 0.0f, {0, 0, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mover = Mover();
        // Mass and factor are 1 and the mover is at rest, so the force equals the wanted speed.
        mover->PushToPosition(c.target, c.targetVelocity, 20.0f, 1.0f, c.lookahead, c.approach);
        ExpectNear(mover->force, c.force);
        delete mover;
    }
    // The short forms: approach 10, and the velocity of a moving target.
    auto* mover = Mover();
    auto* target = Mover();
    target->Place(Position(0, 0, 2), Orientation());
    target->SetVelocity(Vector(0, 0, 1), NULLVECTOR);
    // The same numbers as the third row, with the target's place and velocity read from the other
    // thing: 2 + 1 x 2 = 4, and 4 / 10 x 20 = 8.
    mover->PushToPosition(*target, 20.0f, 1.0f, 2.0f);
    ExpectNear(mover->force, Vector(0, 0, 8));
    mover->force = NULLVECTOR;
    mover->PushToPosition(Position(0, 0, 4), 20.0f, 1.0f, 0.0f);
    ExpectNear(mover->force, Vector(0, 0, 8));

    mover->force = NULLVECTOR;
    mover->PushAwayFrom(Position(0, 0, 1), 5.0f, 1.0f, 0.0f); // no slowing near the point
    // At a distance of 1 an approach of 10 would have cut this to 0.5; the full 5 shows that there
    // is none.
    ExpectNear(mover->force, Vector(0, 0, -5));
    mover->force = NULLVECTOR;
    mover->PushAwayFrom(Position(), 5.0f, 1.0f, 0.0f);
    // The default direction is used as it is and not reversed, hence +5 where the push above gave
    // -5.
    ExpectNear(mover->force, Vector(0, 0, 5)); // on the point: the default direction
}

// The torque lies along the axis that turns the present facing to the target's, and is scaled down
// once the remaining angle is less than the approach angle. A target directly behind has no single
// such axis, so north is used at full speed.
TEST_F(MovingThingTest, SpinToOrientationTurnsTowardsTheTarget) {
    Orientation slightly;
    // 0.1 of the approach angle 0.25 is 0.4, and 0.4 x speed 4 gives the expected 1.6.
    slightly.Rotate(UP, 0.1f);
    const struct {
        const char* name;
        Orientation target;
        float approach;
        Vector torque; // mass 1, speed 4, factor 1, at rest facing north
    } cases[] = {
        {"a quarter turn east: about UP", Orientation(EAST, UP), 0.25f, {0, 4, 0}},
        {"a quarter turn west: about DOWN", Orientation(WEST, UP), 0.25f, {0, -4, 0}},
        {"inside the approach angle", slightly, 0.25f, {0, 1.6f, 0}},
        {"aligned", Orientation(), 0.25f, {}},
        {"aligned, no approach: full speed north", Orientation(), 0.0f, {0, 0, 4}},
        {"opposite: full speed north", Orientation(SOUTH, UP), 0.25f, {0, 0, 4}},
        {"nose down: about EAST", Orientation(DOWN, NORTH), 0.25f, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mover = Mover();
        mover->SpinToOrientation(c.target, NULLVECTOR, 4.0f, 1.0f, 0.0f, c.approach);
        ExpectNear(mover->torque, c.torque, 1e-3f);
        delete mover;
    }
    // A positive turn about the axis found brings the thing round to the target.
    auto* mover = Mover();
    mover->SpinToOrientation(Orientation(EAST, UP), 4.0f, 1.0f, 0.0f);
    // The torque of 4 acts for a quarter of HALF_PI, so the spin becomes HALF_PI a second and the
    // one-second step below is exactly a quarter turn. This also relies on a quarter turn getting
    // full speed from the short form.
    mover->ApplyForces(HALF_PI / 4.0f);
    mover->Integrate(1.0f);
    ExpectNear(mover->GetOrientation().forward, EAST);
    // The thing form takes the other's spin into account.
    auto* other = Mover();
    other->Place(Position(), Orientation(EAST, UP));
    other->SetVelocity(NULLVECTOR, Vector(0, -HALF_PI, 0));
    auto* follower = Mover();
    // The other faces east but turns back by a quarter in the one second of lookahead. The
    // follower already faces where the other will be, so no torque is needed.
    follower->SpinToOrientation(*other, 4.0f, 1.0f, 1.0f, 0.25f); // it will face north
    ExpectNear(follower->torque, Vector(0, 0, 0), 1e-3f);
}

// An impulse off the centre is split in half. In the sideways row 2 of 4 goes into motion, 2 /
// mass 2 = 1, and the other half into spin, lever 1 x 2 / inertia 2 = 1 about -y. An impulse along
// the lever gives no spin and moves in full. With a short lever, a small inertia or locked
// rotation there is no split either, and the whole 4 / 2 = 2 goes into motion.
TEST_F(MovingThingTest, ImpulsesMoveAndSpin) {
    const struct {
        const char* name;
        Vector impulse, lever;
        float inertia;
        std::int32_t locks;
        Vector velocity, spin; // mass 2
    } cases[] = {
        {"through the centre", {-4, 0, 0}, {1, 0, 0}, 2.0f, 0, {-2, 0, 0}, {}},
        {"sideways: half moves, half spins", {0, 0, 4}, {1, 0, 0}, 2.0f, 0, {0, 0, 1}, {0, -1, 0}},
        // In single precision 0.1 squared is just above 0.01.
        {"short lever", {0, 0, 4}, {0.09f, 0, 0}, 2.0f, 0, {0, 0, 2}, {}},
        {"small inertia", {0, 0, 4}, {1, 0, 0}, 0.01f, 0, {0, 0, 2}, {}},
        {"rotation locked", {0, 0, 4}, {1, 0, 0}, 2.0f, MOTION_LOCK_ROTATION, {0, 0, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mover = Mover(2.0f);
        // Set before the impulse, because the lock decides whether the impulse is split at all.
        mover->SetMotionLocks(c.locks);
        mover->ApplyImpulse(c.impulse, c.lever, c.inertia);
        ExpectNear(mover->Velocity(), c.velocity);
        ExpectNear(mover->RotationalVelocity(), c.spin);
        delete mover;
    }
}

// Integrate must carry position, facing and proxy together, and a negative step must undo a
// positive one.
TEST_F(MovingThingTest, IntegrateMovesTurnsAndRewinds) {
    auto* mover = Mover();
    mover->SetVelocity(Vector(2, 0, 4), Vector(0, HALF_PI, 0));
    EXPECT_EQ(mover->PredictPosition(0.0f), Position());
    // Predicting must not move the thing: the step below still starts from the origin and arrives
    // at this same point.
    EXPECT_EQ(mover->PredictPosition(0.5f), Position(1, 0, 2));
    mover->Integrate(0.5f);
    EXPECT_EQ(mover->GetPosition(), Position(1, 0, 2));
    // HALF_PI a second for half a second is an eighth of a turn, from north to northeast.
    ExpectNear(mover->GetOrientation().forward, NORTHEAST);
    EXPECT_EQ(proxy.position, Position(1, 0, 2));
    EXPECT_EQ(proxy.velocity, Vector(2, 0, 4));
    mover->Integrate(-0.5f);
    // Compared with a tolerance, since going forward and back again may leave rounding errors.
    ExpectNear(mover->GetPosition(), Position());
    ExpectNear(mover->GetOrientation().forward, NORTH);

    // Placing directly keeps the velocities but tells the proxy the thing stands still.
    mover->SetPlacement(Position(5, 5, 5), Orientation(WEST, UP));
    EXPECT_EQ(mover->GetPosition(), Position(5, 5, 5));
    EXPECT_EQ(proxy.position, Position(5, 5, 5));
    EXPECT_EQ(proxy.velocity, NULLVECTOR);
    EXPECT_EQ(mover->Velocity(), Vector(2, 0, 4));
}

// Each row makes one call with one bad argument, and the message must name the argument and show
// its value.
TEST_F(MovingThingTest, FatalTexts) {
    // One mover serves all rows: each fatal call runs in a child process, so the mover here stays
    // unchanged and can be used for the passing edges below.
    Piece<Gozone>* mover = Mover();
    const struct {
        const char* name;
        std::function<void()> call;
        // The part after the common FATAL prefix, read as a regular expression.
        const char* text;
    } cases[] = {
        {"mass", [&] { mover->SetMass(0.0f); }, "illegal mass: 0"},
        {"negative mass", [&] { mover->SetMass(-1.0f); }, "illegal mass: -1"},
        {"cartesian drag", [&] { mover->SetDrag(-0.5f, 1.0f); }, "illegal cartesian drag: -0.5"},
        {"rotational drag", [&] { mover->SetDrag(0.5f, -1.0f); }, "illegal rotational drag: -1"},
        {"rotational drag alone", [&] { mover->SetRotationalDrag(-2.0f); },
         "illegal rotational drag: -2"},
        {"slow velocity", [&] { mover->SlowVelocityAndRotation(-1.0f, 0.0f); },
         "illegal SlowVelocity factor: -1"},
        {"slow rotation", [&] { mover->SlowVelocityAndRotation(1.0f, -1.0f); },
         "illegal SlowRotation factor: -1"},
        {"push speed", [&] { mover->PushToSpeed(NORTH, -1.0f, 1.0f); },
         "illegal PushToSpeed speed: -1"},
        {"push factor", [&] { mover->PushToSpeed(NORTH, 1.0f, -1.0f); },
         "illegal PushToSpeed factor: -1"},
        {"spin speed", [&] { mover->SpinToSpeed(NORTH, -1.0f, 1.0f); },
         "illegal SpinToSpeed speed: -1"},
        {"spin factor", [&] { mover->SpinToSpeed(NORTH, 1.0f, -1.0f); },
         "illegal SpinToSpeed factor: -1"},
        {"position speed", [&] { mover->PushToPosition(Position(), -1.0f, 1.0f, 0.0f); },
         "illegal PushToPosition speed: -1"},
        {"position factor", [&] { mover->PushToPosition(Position(), 1.0f, -1.0f, 0.0f); },
         "illegal PushToPosition factor: -1"},
        {"position lookahead", [&] { mover->PushToPosition(Position(), 1.0f, 1.0f, -1.0f); },
         "illegal PushToPosition lookahead: -1"},
        {"position approach", [&] { mover->PushToPosition(Position(), 1.0f, 1.0f, 0.0f, -1.0f); },
         "illegal PushToPosition approach distance: -1"},
        {"away speed", [&] { mover->PushAwayFrom(Position(), -1.0f, 1.0f, 0.0f); },
         "illegal PushAwayFrom speed: -1"},
        {"away factor", [&] { mover->PushAwayFrom(Position(), 1.0f, -1.0f, 0.0f); },
         "illegal PushAwayFrom factor: -1"},
        {"away lookahead", [&] { mover->PushAwayFrom(Position(), 1.0f, 1.0f, -1.0f); },
         "illegal PushAwayFrom lookahead: -1"},
        {"orientation speed", [&] { mover->SpinToOrientation(Orientation(), -1.0f, 1.0f, 0.0f); },
         "illegal SpinToOrientation speed: -1"},
        {"orientation factor", [&] { mover->SpinToOrientation(Orientation(), 1.0f, -1.0f, 0.0f); },
         "illegal SpinToOrientation factor: -1"},
        {"orientation lookahead",
         [&] { mover->SpinToOrientation(Orientation(), 1.0f, 1.0f, -1.0f); },
         "illegal SpinToOrientation lookahead: -1"},
        {"approach angle of pi",
         [&] { mover->SpinToOrientation(Orientation(), 1.0f, 1.0f, 0.0f, 3.1415927f); },
         "illegal SpinToOrientation approach angle: 3.14159"},
        {"negative approach angle",
         [&] { mover->SpinToOrientation(Orientation(), 1.0f, 1.0f, 0.0f, -0.5f); },
         "illegal SpinToOrientation approach angle: -0.5"},
        {"inertia", [&] { mover->ApplyImpulse(Vector(1, 0, 0), Vector(1, 0, 0), -1.0f); },
         "Moment of inertia can not be negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), FATAL + c.text + "\n$");
    }
    // The edges that pass: negative zero everywhere, an approach angle just below pi.
    mover->SetMass(2.0f);
    // Negative zero compares equal to zero, so a test for values below zero lets it through.
    mover->SetDrag(-0.0f, -0.0f);
    mover->PushToPosition(Position(0, 0, 1), -0.0f, 1.0f, -0.0f, -0.0f);
    // A quarter turn is about half of this approach angle, so the torque is scaled down to roughly
    // 2 x 1 x 0.5 = 1. Only its sign is checked.
    mover->SpinToOrientation(Orientation(EAST, UP), 1.0f, 1.0f, 0.0f, 3.14f);
    EXPECT_GT(mover->torque.y, 0.0f);
}

} // namespace
