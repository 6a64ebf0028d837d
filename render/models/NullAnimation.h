#pragma once
// An animation that changes nothing: it lends its duration to the states that play it.
#include "render/models/Animation.h"

class NullAnimation : public Animation {
public:
    NullAnimation(int group, Model* model, float duration = 1.0f)
        : Animation(group, model, nullptr, nullptr, duration, nullptr) {}
    const char* ClassName() const override { return "NullAnimation"; }
};
