/*
 * Turns forces, impulses and steering requests into velocities, and velocities into placements.
 * The push and spin operations end in PushToSpeed or SpinToSpeed, which read the current
 * velocities and only add to the force and torque accumulators. ApplyForces later converts the
 * accumulators to velocity changes and empties them, and Integrate carries the velocities into
 * position and orientation and hands the result to the kind's Move. SetVelocity and ApplyImpulse
 * go past the accumulators and change the velocities at once. Every path that changes a velocity
 * finishes with ApplyLocks, so a locked component is zero again before anyone reads it.
 */
#include "world/things/MovingThing.h"

#include "framework/core/FatalError.h"

#include <cmath>

namespace {

constexpr float PI = 3.1415927f;
// Cosines beyond these count as aligned and as opposite.
constexpr double ALIGNED_COSINE = 0.999;
constexpr double OPPOSITE_COSINE = -0.9999;
// Lever arms and inertias at or below these give no spin.
constexpr float SHORT_LEVER_SQUARED = 0.01f;
constexpr float SMALL_INERTIA = 0.01f;

void CheckNotNegative(float value, const char* message) {
    if (value < 0.0f) FatalErrorWithValue(message, value);
}

// The frame of an orientation as three columns side, up, forward.
struct Frame3 {
    double side[3];
    double up[3];
    double forward[3];

    // The side column is derived as up cross forward, so the three columns are orthonormal only if
    // up and forward are perpendicular unit vectors. SpinToOrientation relies on that when it
    // reads an angle from a trace.
    explicit Frame3(const Orientation& o) {
        const Vector s = Cross(o.up, o.forward);
        const Vector* columns[3] = {&s, &o.up, &o.forward};
        double* out[3] = {side, up, forward};
        for (int c = 0; c < 3; ++c) {
            out[c][0] = columns[c]->x;
            out[c][1] = columns[c]->y;
            out[c][2] = columns[c]->z;
        }
    }
};

} // namespace

// The list is built on the first call, so a thing constructed during static initialisation still
// finds it ready.
MovingThing::InstanceList& MovingThing::Instances() {
    static InstanceList list(MOVING_THING_CLASS_ID);
    return list;
}

// The kind's own constructor has not run yet at this point, so Move, which is pure here, must not
// be called from this constructor.
MovingThing::MovingThing() {
    Instances().Join(this);
}

MovingThing::~MovingThing() {
    Instances().Leave(this);
}

// Zeroes velocities only; position and orientation are untouched, so SetPlacement can still put a
// locked thing anywhere. The rotation lock is tested first because it already covers what the tilt
// lock would clear.
void MovingThing::ApplyLocks() {
    if (motionLocks & MOTION_LOCK_HORIZONTAL) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    if (motionLocks & MOTION_LOCK_VERTICAL) velocity.y = 0.0f;
    if (motionLocks & MOTION_LOCK_ROTATION) {
        rotationalVelocity = NULLVECTOR;
    } else if (motionLocks & MOTION_LOCK_TILT) {
        rotationalVelocity.x = 0.0f;
        rotationalVelocity.z = 0.0f;
    }
}

void MovingThing::ApplyForces(float dt) {
    // Explicit Euler: the drag is taken from the velocity at the start of the step.
    if (cartesianDrag != 0.0f) force += -(velocity * (cartesianDrag * mass));
    // Torque is scaled by mass here and divided by mass below, so mass stands in for the moment of
    // inertia in this step. Only ApplyImpulse takes a real inertia.
    if (rotationalDrag != 0.0f) torque += -(rotationalVelocity * (rotationalDrag * mass));
    // The fall is an acceleration, so it is not divided by mass; a positive value pulls down.
    velocity.y -= fallAcceleration * dt;
    // Impulses are whole changes of momentum and are not scaled by dt, unlike the forces below.
    velocity += impulse / mass;
    rotationalVelocity += angularImpulse / mass;
    impulse = NULLVECTOR;
    angularImpulse = NULLVECTOR;
    // With mass 2, drag 0.36, speed 10 and dt 0.1, the drag force is -7.2, k is 0.05 and the speed
    // drops by 0.36 to 9.64; any other mass gives the same drop.
    const float k = dt / mass;
    velocity += force * k;
    rotationalVelocity += torque * k;
    force = NULLVECTOR;
    torque = NULLVECTOR;
    // Must come last, since the fall, impulses and forces above may all have put speed back on a
    // locked axis.
    ApplyLocks();
}

void MovingThing::Integrate(float dt) {
    position += velocity * dt;
    orientation.RotateBy(rotationalVelocity, dt);
    // Uses the velocities as ApplyForces left them, so it belongs after that step in a frame. The
    // collision pass also calls it with a negative and then a positive time around a bounce.
    Move(position, orientation, velocity, rotationalVelocity);
}

void MovingThing::SetPlacement(const Position& where, const Orientation& facing) {
    position = where;
    orientation = facing;
    // The kind is given zero velocities, so the jump is not passed on as motion; the stored
    // velocities reach it again with the next Integrate.
    Move(position, orientation, NULLVECTOR, NULLVECTOR);
}

// Straight-line extrapolation: drag, fall and whatever waits in the accumulators are left out.
Position MovingThing::PredictPosition(float t) const {
    if (t == 0.0f) return position;
    return position + velocity * t;
}

void MovingThing::SetVelocity(const Vector& linear, const Vector& spin) {
    velocity = linear;
    rotationalVelocity = spin;
    ApplyLocks();
}

void MovingThing::SetMass(float value) {
    // Zero is refused as well as negatives, because ApplyForces and ApplyImpulse divide by the
    // mass.
    if (value <= 0.0f) FatalErrorWithValue("illegal mass:", value);
    mass = value;
}

void MovingThing::SetDrag(float cartesian, float rotational) {
    SetCartesianDrag(cartesian);
    SetRotationalDrag(rotational);
}

void MovingThing::SetCartesianDrag(float value) {
    CheckNotNegative(value, "illegal cartesian drag:");
    cartesianDrag = value;
}

void MovingThing::SetRotationalDrag(float value) {
    CheckNotNegative(value, "illegal rotational drag:");
    rotationalDrag = value;
}

void MovingThing::SetMotionLocks(std::int32_t bits) {
    motionLocks |= bits;
    ApplyLocks();
}

// Comes on top of the standing drag: with a cartesian drag of 0.36, a factor of 0.5 makes the next
// step brake as if the drag were 0.86, provided the velocity does not change in between.
void MovingThing::SlowVelocityAndRotation(float velocityFactor, float rotationFactor) {
    CheckNotNegative(velocityFactor, "illegal SlowVelocity factor:");
    force += -(velocity * (mass * velocityFactor));
    CheckNotNegative(rotationFactor, "illegal SlowRotation factor:");
    torque += -(rotationalVelocity * (mass * rotationFactor));
}

void MovingThing::PushToSpeed(const Direction& direction, float speed, float factor) {
    CheckNotNegative(speed, "illegal PushToSpeed speed:");
    CheckNotNegative(factor, "illegal PushToSpeed factor:");
    // Motion against the direction makes the dot product negative and the shortfall larger than
    // the speed; sideways motion does not count and is not corrected.
    const float shortfall = speed - Dot(velocity, direction);
    // With speed 10, 4 already reached, mass 2 and factor 3, the force is 36, and a step of 0.1
    // adds 1.8, which is shortfall times factor times dt. Calls within one frame add up, because
    // the velocity they measure has not changed yet.
    if (shortfall > 0.0f) force += direction * ((mass * shortfall) * factor);
}

void MovingThing::SpinToSpeed(const Direction& axis, float speed, float factor) {
    CheckNotNegative(speed, "illegal SpinToSpeed speed:");
    CheckNotNegative(factor, "illegal SpinToSpeed factor:");
    const float shortfall = speed - Dot(rotationalVelocity, axis);
    // The mass factor cancels the division of torque by mass in ApplyForces, so the gain in spin
    // is again shortfall times factor times dt.
    if (shortfall > 0.0f) torque += axis * ((mass * shortfall) * factor);
}

void MovingThing::PushToPosition(const Position& target, const Vector& targetVelocity, float speed,
                                 float factor, float lookahead, float approach) {
    CheckNotNegative(speed, "illegal PushToPosition speed:");
    CheckNotNegative(factor, "illegal PushToPosition factor:");
    CheckNotNegative(lookahead, "illegal PushToPosition lookahead:");
    CheckNotNegative(approach, "illegal PushToPosition approach distance:");
    if (speed == 0.0f || factor == 0.0f) return;
    // Both ends are moved ahead by the same time, so the push leads a moving target and allows for
    // the thing's own drift.
    const Position own = PredictPosition(lookahead);
    const Position aim = target + targetVelocity * lookahead;
    const Vector offset = aim - own;
    const float distance = offset.Length();
    if (distance == 0.0f && approach != 0.0f) return;
    Direction direction;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f)
        direction = Direction(offset, distance);
    // With speed 20, approach 10 and distance 5, the wanted speed is 10. An approach of zero
    // always takes the first branch, so it is not divided by.
    const float wanted = distance >= approach ? speed : (speed / approach) * distance;
    PushToSpeed(direction, wanted, factor);
}

void MovingThing::PushToPosition(const Position& target, float speed, float factor,
                                 float lookahead) {
    PushToPosition(target, NULLVECTOR, speed, factor, lookahead, 10.0f);
}

void MovingThing::PushToPosition(const Position& target, float speed, float factor, float lookahead,
                                 float approach) {
    PushToPosition(target, NULLVECTOR, speed, factor, lookahead, approach);
}

void MovingThing::PushToPosition(Thing& target, float speed, float factor, float lookahead) {
    PushToPosition(target, speed, factor, lookahead, 10.0f);
}

void MovingThing::PushToPosition(Thing& target, float speed, float factor, float lookahead,
                                 float approach) {
    // A target that is not a moving thing yields null here and is treated as standing still.
    const MovingThing* mover = target.IsMovingThing();
    PushToPosition(target.GetPosition(), mover ? mover->velocity : NULLVECTOR, speed, factor,
                   lookahead, approach);
}

void MovingThing::PushAwayFrom(const Position& point, const Vector& pointVelocity, float speed,
                               float factor, float lookahead) {
    CheckNotNegative(speed, "illegal PushAwayFrom speed:");
    CheckNotNegative(factor, "illegal PushAwayFrom factor:");
    CheckNotNegative(lookahead, "illegal PushAwayFrom lookahead:");
    if (speed == 0.0f || factor == 0.0f) return;
    const Position own = PredictPosition(lookahead);
    const Position aim = point + pointVelocity * lookahead;
    const Vector offset = own - aim;
    const float length = offset.Length();
    // With both places equal there is no line to flee along, so the default direction is used.
    // Unlike PushToPosition, the wanted speed does not depend on the distance.
    Direction direction;
    if (length != 0.0f) direction = Direction(offset, length);
    PushToSpeed(direction, speed, factor);
}

void MovingThing::PushAwayFrom(const Position& point, float speed, float factor, float lookahead) {
    PushAwayFrom(point, NULLVECTOR, speed, factor, lookahead);
}

void MovingThing::SpinToOrientation(const Orientation& target, const Vector& targetSpin,
                                    float speed, float factor, float lookahead,
                                    float approachAngle) {
    CheckNotNegative(speed, "illegal SpinToOrientation speed:");
    CheckNotNegative(factor, "illegal SpinToOrientation factor:");
    CheckNotNegative(lookahead, "illegal SpinToOrientation lookahead:");
    // Pi itself is refused, so the opposite case below, whose angle is set to PI, always asks for
    // full speed.
    if (approachAngle < 0.0f || approachAngle >= PI)
        FatalErrorWithValue("illegal SpinToOrientation approach angle:", approachAngle);
    if (speed == 0.0f || factor == 0.0f) return;
    Orientation own = orientation;
    if (lookahead != 0.0f) own.RotateBy(rotationalVelocity, lookahead);
    Orientation aim = target;
    aim.RotateBy(targetSpin, lookahead);

    // M = C times A-transposed; its skew part is the axis about which a positive turn carries the
    // current facing towards the aimed one.
    const Frame3 c(own);
    const Frame3 a(aim);
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = c.side[i] * a.side[j] + c.up[i] * a.up[j] + c.forward[i] * a.forward[j];
    // The trace of a rotation matrix is 1 + 2 cos(angle): a quarter turn has trace 1 and gives 0.
    // Rounding can push the result just past 1 or -1, where acos would return NaN, hence the
    // clamps.
    double cosAngle = (m[0][0] + m[1][1] + m[2][2] - 1.0) * 0.5;
    if (cosAngle > 1.0) cosAngle = 1.0;
    if (cosAngle < -1.0) cosAngle = -1.0;

    float angle = 0.0f;
    Direction axis;
    // The limits lie about 0.045 radians from aligned and 0.014 from opposite. Near both ends the
    // sine goes to zero and the skew part no longer gives a usable axis.
    if (cosAngle > ALIGNED_COSINE) {
        // Aligned: no turn, about the default axis.
    } else if (cosAngle < OPPOSITE_COSINE) {
        angle = PI;
    } else {
        const double theta = std::acos(cosAngle);
        // A NaN cosine fails every comparison above and ends up here, so a broken orientation
        // stops the program instead of spreading into the torque.
        if (std::isnan(theta)) FatalError("bad theta value in SpinToOrientation");
        const double s = std::sin(theta);
        if (s < 0.0)
            FatalErrorWithValue("unexpected negative sin theta in SpinToOrientation:",
                                static_cast<float>(s));
        const double twoS = 2.0 * s;
        if (twoS == 0.0) FatalError("zero divide in SpinToOrientation");
        // Dividing by twice the sine gives the axis unit length. Facing +x with the aim at +z,
        // both with y up, m[2][0] is -1 and m[0][2] is 1, so the axis is (0, -1, 0).
        axis = Direction(Vector(static_cast<float>((m[1][2] - m[2][1]) / twoS),
                                static_cast<float>((m[2][0] - m[0][2]) / twoS),
                                static_cast<float>((m[0][1] - m[1][0]) / twoS)));
        angle = static_cast<float>(theta);
    }
    if (angle == 0.0f && approachAngle != 0.0f) return;
    // With approach angle 0.25, angle 0.1 and speed 2, the wanted spin is 0.8.
    const float wanted = angle >= approachAngle ? speed : (angle / approachAngle) * speed;
    SpinToSpeed(axis, wanted, factor);
}

void MovingThing::SpinToOrientation(const Orientation& target, float speed, float factor,
                                    float lookahead) {
    SpinToOrientation(target, NULLVECTOR, speed, factor, lookahead, 0.25f);
}

void MovingThing::SpinToOrientation(const Orientation& target, float speed, float factor,
                                    float lookahead, float approachAngle) {
    SpinToOrientation(target, NULLVECTOR, speed, factor, lookahead, approachAngle);
}

void MovingThing::SpinToOrientation(Thing& target, float speed, float factor, float lookahead,
                                    float approachAngle) {
    const MovingThing* mover = target.IsMovingThing();
    SpinToOrientation(target.GetOrientation(), mover ? mover->rotationalVelocity : NULLVECTOR,
                      speed, factor, lookahead, approachAngle);
}

// The parameter hides the member of the same name, so the impulse accumulator is neither read nor
// changed here.
void MovingThing::ApplyImpulse(const Vector& impulse, const Vector& leverArm,
                               float momentOfInertia) {
    bool linearOnly =
        (motionLocks & MOTION_LOCK_ROTATION) || leverArm.SquaredLength() <= SHORT_LEVER_SQUARED;
    if (momentOfInertia < 0.0f) FatalError("Moment of inertia can not be negative");
    // Besides skipping the spin, this keeps the division by the inertia below away from zero; the
    // short lever test likewise keeps a zero arm from being turned into a direction.
    if (momentOfInertia <= SMALL_INERTIA) linearOnly = true;
    if (linearOnly) {
        velocity += impulse / mass;
    } else {
        // Points from the end of the lever arm back to the centre. With mass 2, inertia 1, arm (0,
        // 0, -1) and impulse (4, 0, 6), k is 6 and adds (0, 0, 3) to the velocity; t is (2, 0, 0)
        // and adds (1, 0, 0) to the velocity and (0, -2, 0) to the spin.
        const Direction n(-leverArm);
        const float k = Dot(impulse, n);
        velocity += n * (k / mass);
        const Vector t = (impulse - n * k) / 2.0f;
        rotationalVelocity += Cross(leverArm, t) / momentOfInertia;
        velocity += t / mass;
    }
    // The tilt, vertical and horizontal locks were not considered above, so their components are
    // cleared here.
    ApplyLocks();
}
