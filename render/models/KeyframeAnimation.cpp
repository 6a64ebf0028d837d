/*
 * Ties an animation to its model's source file and to a key set held between Load and Free, which
 * GetKeySet demands when it is absent. A second Load, or a Free with nothing loaded, is fatal.
 */
#include "render/models/KeyframeAnimation.h"

#include "framework/core/FatalError.h"
#include "render/models/Model.h"
#include "render/models/ModelConverter.h"

namespace {

// The animation's files are its model's; the checks of Animation come first.
const Model& CheckedModel(const Model* model, float duration) {
    if (duration <= 0.0f) FatalErrorWithValue("bad animation duration:", duration);
    if (!model) FatalError("base model must be supplied");
    return *model;
}

} // namespace

// CheckedModel runs while the base class arguments are evaluated, so a null model is caught before
// Directory() or File() is called on it. Both step fields start from the same argument.
KeyframeAnimation::KeyframeAnimation(int group, Model* model, const char* name,
                                     std::uint32_t steps_, float duration)
    : Animation(group, model, nullptr, nullptr, duration, CheckedModel(model, duration).Directory(),
                CheckedModel(model, duration).File(), name),
      steps(steps_), indexCount(steps_) {}

void KeyframeAnimation::Convert() {
    WriteKeyframeFile(Name(), SourcePath(), DataPath());
}

void KeyframeAnimation::Load() {
    if (keySet) FatalError("KeyframeAnimation already loaded");
    keySet = std::make_unique<KeySet>();
    ReadKeyframeFile(DataPath().c_str(), *keySet);
}

void KeyframeAnimation::Free() {
    if (!keySet) FatalError("KeyframeAnimation not loaded");
    keySet.reset();
}

const KeySet& KeyframeAnimation::GetKeySet() {
    if (!keySet) Demand();
    if (!keySet) FatalError("demand keyset failed");
    return *keySet;
}
