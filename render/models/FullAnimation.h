#pragma once
// The keyframe animation of a full model: one twelfth of a second per step.
#include "render/models/KeyframeAnimation.h"

class FullAnimation : public KeyframeAnimation {
public:
    static constexpr float SECONDS_PER_STEP = 0.083333336f;

    FullAnimation(int group, Model* model, const char* name, std::uint32_t steps);
    const char* ClassName() const override { return "FullAnimation"; }
    void Load() override;
    void ApplyToFullModel(FullModel* model, float phase, std::int32_t passThrough) override;
};
