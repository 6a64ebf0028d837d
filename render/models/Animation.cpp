/*
 * Gives animations their common base: a positive duration, a base model, up to two further
 * requirements and the step from phase to frame index. Both constructors pass through Check, which
 * fills the list that Requirements hands out.
 */
#include "render/models/Animation.h"

#include "framework/core/FatalError.h"
#include "render/models/Model.h"

Animation::Animation(int group, Model* baseModel_, GameData* otherData1, GameData* otherData2,
                     float duration_, const char* name)
    : GameData(group, name), duration(duration_), baseModel(baseModel_) {
    Check(otherData1, otherData2);
}

Animation::Animation(int group, Model* baseModel_, GameData* otherData1, GameData* otherData2,
                     float duration_, const char* directory, const char* file, const char* name)
    : GameData(group, directory, file, name), duration(duration_), baseModel(baseModel_) {
    Check(otherData1, otherData2);
}

void Animation::Check(GameData* otherData1, GameData* otherData2) {
    if (duration <= 0.0f) FatalErrorWithValue("bad animation duration:", duration);
    if (!baseModel) FatalError("base model must be supplied");
    // The count covers a prefix of the array, so otherData2 alone would leave a null at index 1
    // and fall outside the count of 2.
    if (otherData2 && !otherData1) FatalError("Animation otherData2 supplied but not otherData1");
    requirements[0] = baseModel;
    requirements[1] = otherData1;
    requirements[2] = otherData2;
    requirementCount = 1 + (otherData1 ? 1 : 0) + (otherData2 ? 1 : 0);
}

Animation::~Animation() {
    baseModel = nullptr;
}

int Animation::Requirements(GameData* const*& list) {
    list = requirements;
    return requirementCount;
}

// Maps a phase, which must not be negative, to one of count steps: with 8 steps, 0.5 gives 4, and
// 1.0 gives 8, which is cut back to 7.
std::uint32_t Animation::PhaseIndex(float phase, std::uint32_t count) {
    const auto index = static_cast<std::uint32_t>(phase * static_cast<float>(count));
    return index >= count && count > 0 ? count - 1 : index;
}
