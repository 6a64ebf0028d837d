#pragma once
// The mix-in of a body that moves: mass, linear and rotational velocity, drag, a constant fall,
// motion locks and four accumulators that handlers fill during a frame. Once per frame the tick
// turns what was accumulated into velocities (ApplyForces) and moves the thing (Integrate); the
// kind passes every new placement on to its base model and proxy (Move).
//
// The steering operations are first-order controllers: they never set a velocity, they add a
// force or torque in proportion to how far the motion falls short of the wanted one, and only
// ever accelerate. Mass cancels out of the drag and the pushes, which multiply by it themselves.
//
// Units: world units, seconds, radians; y is up. A negative value where the operation wants a
// size is fatal with the value; negative zero counts as zero.
#include "framework/math/Orientation.h"
#include "framework/objects/ClassList.h"
#include "framework/objects/Thing.h"

#include <cstdint>

inline constexpr std::int32_t MOTION_LOCK_VERTICAL = 1;
inline constexpr std::int32_t MOTION_LOCK_HORIZONTAL = 2;
inline constexpr std::int32_t MOTION_LOCK_ROTATION = 4;
// Only turning about the vertical remains; ignored under MOTION_LOCK_ROTATION.
inline constexpr std::int32_t MOTION_LOCK_TILT = 8;

class MovingThing : public virtual Thing {
public:
    static const ClassID& ClassId() { return MOVING_THING_CLASS_ID; }
    DoubleLink<MovingThing> movingLink;
    using InstanceList = ClassList<MovingThing, &MovingThing::movingLink>;
    static InstanceList& Instances();

    MovingThing* IsMovingThing() override { return this; }
    MovingThing* AsMovingThing() override { return this; }

    // The kind hands the placement and velocities to its base model and/or proxy.
    virtual void Move(const Position& where, const Orientation& facing, const Vector& velocity,
                      const Vector& spin) = 0;

    // The per-frame velocity step: drag, fall, impulses, forces, then the locks.
    void ApplyForces(float dt);
    // The per-frame position step; a negative dt moves and turns the thing back.
    void Integrate(float dt);
    // Places the thing directly; the velocities are kept.
    void SetPlacement(const Position& where, const Orientation& facing);
    Position PredictPosition(float t) const;

    void SetVelocity(const Vector& linear, const Vector& spin);
    void SetMass(float value);
    void SetDrag(float cartesian, float rotational);
    void SetCartesianDrag(float value);
    void SetRotationalDrag(float value);
    void SetFallAcceleration(float value) { fallAcceleration = value; }
    // Adds the bits (never clears) and applies the locks at once.
    void SetMotionLocks(std::int32_t bits);

    const Vector& Velocity() const { return velocity; }
    const Vector& RotationalVelocity() const { return rotationalVelocity; }
    float Mass() const { return mass; }
    float CartesianDrag() const { return cartesianDrag; }
    float RotationalDrag() const { return rotationalDrag; }
    float FallAcceleration() const { return fallAcceleration; }
    std::int32_t MotionLocks() const { return motionLocks; }

    // A one-frame extra drag.
    void SlowVelocityAndRotation(float velocityFactor, float rotationFactor);
    void PushToSpeed(const Direction& direction, float speed, float factor);
    void SpinToSpeed(const Direction& axis, float speed, float factor);
    // Towards the target's place a lookahead from now: full speed outside the approach distance,
    // slower in proportion inside it.
    void PushToPosition(const Position& target, const Vector& targetVelocity, float speed,
                        float factor, float lookahead, float approach);
    void PushToPosition(const Position& target, float speed, float factor, float lookahead);
    void PushToPosition(const Position& target, float speed, float factor, float lookahead,
                        float approach);
    void PushToPosition(Thing& target, float speed, float factor, float lookahead);
    void PushToPosition(Thing& target, float speed, float factor, float lookahead, float approach);
    void PushAwayFrom(const Position& point, const Vector& pointVelocity, float speed, float factor,
                      float lookahead);
    void PushAwayFrom(const Position& point, float speed, float factor, float lookahead);
    // Towards the target facing, with the same slowing inside the approach angle (0..pi).
    void SpinToOrientation(const Orientation& target, const Vector& targetSpin, float speed,
                           float factor, float lookahead, float approachAngle);
    void SpinToOrientation(const Orientation& target, float speed, float factor, float lookahead);
    void SpinToOrientation(const Orientation& target, float speed, float factor, float lookahead,
                           float approachAngle);
    void SpinToOrientation(Thing& target, float speed, float factor, float lookahead,
                           float approachAngle);
    // Changes the velocities at once: the part of the impulse along the line through the centre
    // moves the thing, the rest is split evenly between moving and spinning it. Only the
    // velocity changes for a short lever arm (0.1 or less), a small inertia (0.01 or less) or
    // under MOTION_LOCK_ROTATION.
    void ApplyImpulse(const Vector& impulse, const Vector& leverArm, float momentOfInertia);

    // Filled by the handlers during a frame, used up by the next ApplyForces.
    Vector impulse;
    Vector angularImpulse;
    Vector force;
    Vector torque;

protected:
    MovingThing();
    ~MovingThing() override;

private:
    void ApplyLocks();

    Vector velocity;
    Vector rotationalVelocity;
    float mass = 1.0f;
    float cartesianDrag = 0.36f;
    float rotationalDrag = 0.36f;
    float fallAcceleration = 0.0f;
    std::int32_t motionLocks = 0;
};
