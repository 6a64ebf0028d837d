#pragma once
// A crackling ball of static thrown off by an overloading zapper, by Roriro and by the hero when
// he is shocked: it flies on with the velocity it was given, spinning at random, and is gone after
// 0.25 s. A scale other than 1 shrinks (or grows) it by that factor every frame it is drawn, the
// factors compounding: after k drawn frames it is scale^k its size, however it moved meanwhile.
#include "world/groups/ObjectGroups.h"
#include "framework/states/IntentState.h"

class SimpleModel;
class Texture;

// The ITEM class "StaticBall".
inline constinit ClassID STATIC_BALL_CLASS_ID;

class StaticBall : public ClassMember<StaticBall, AllExplosions> {
public:
    static const ClassID& ClassId() { return STATIC_BALL_CLASS_ID; }

    StaticBall(const Position& position, const Vector& velocity, float scale);

    // Each drawn frame of its one intent.
    void IntentDrawHandler(Intent& intent, const Motive& parent) override;
    // The motion step places the model afresh, without the scale drawn so far: it is applied
    // again.
    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override;

    // The size the ball is drawn at now: scale^k after k drawn frames.
    float DrawnScale() const { return drawnScale; }

    static SimpleModel& Model();
    // "LGHTNING", the ball's texture, whose decal transparency every new ball switches on.
    static Texture& Sparks();
    static const IntentState& Lifetime();

private:
    void ScaleModelFrame(float factor);

    float scale;
    float drawnScale = 1.0f;
};
