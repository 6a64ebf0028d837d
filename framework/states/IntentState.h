#pragma once
// The definition of an intent: how the character goes about its motive.
#include "framework/states/State.h"

class IntentState : public State {
public:
    explicit IntentState(std::uint16_t index = 0, float duration = 1.0f) : State(index, duration) {}
};
