#pragma once
// The model a character's animated states pose on the render path: it applies an animation at a
// phase 0..1. The pass-through word is the state's argument value; no model relies on it.
#include <cstdint>

class StateAnimation;

class AnimatedModel {
public:
    virtual ~AnimatedModel() = default;

    virtual void Animate(const StateAnimation* animation, float phase,
                         std::int32_t passThrough) = 0;
};
