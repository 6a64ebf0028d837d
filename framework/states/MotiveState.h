#pragma once
// The definition of a motive: what the character wants.
#include "framework/states/State.h"

class MotiveState : public State {
public:
    explicit MotiveState(std::uint16_t index = 0, float duration = 1.0f) : State(index, duration) {}
};
