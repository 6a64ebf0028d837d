/*
 * Derives the duration from the step count (24 steps last 2 seconds), holds that count to the
 * loaded key set, and passes the phase to the model while keyframe animation is enabled.
 */
#include "render/models/FullAnimation.h"

#include "framework/core/FatalError.h"
#include "render/models/FullModel.h"

FullAnimation::FullAnimation(int group, Model* model, const char* name, std::uint32_t steps)
    : KeyframeAnimation(group, model, name, steps, static_cast<float>(steps) * SECONDS_PER_STEP) {}

void FullAnimation::Load() {
    KeyframeAnimation::Load();
    if (indexCount != keySet->Steps()) Fatal("animation steps doesn't match .anm file: ", Name());
}

void FullAnimation::ApplyToFullModel(FullModel* model, float phase, std::int32_t passThrough) {
    if (KeyframeAnimationEnabled) model->ApplyAnimation(this, phase, passThrough);
}
