#pragma once
// An asset that changes how a model looks as a function of a phase in 0..1. Model::Animate hands
// the work to the operation for the model's kind (double dispatch); each is empty here.
#include "data/files/GameData.h"
#include "framework/states/StateAnimation.h"

#include <cstdint>

class Model;
class SpriteModel;
class SimpleModel;
class FullModel;

// Flipped by the cheat menu; both on at start.
inline bool KeyframeAnimationEnabled = true;
inline bool TextureAnimationEnabled = true;

class Animation : public GameData, public StateAnimation {
public:
    Animation(int group, Model* baseModel, GameData* otherData1, GameData* otherData2,
              float duration, const char* name);
    Animation(int group, Model* baseModel, GameData* otherData1, GameData* otherData2,
              float duration, const char* directory, const char* file, const char* name);
    ~Animation() override;

    int Requirements(GameData* const*& list) override;

    virtual void ApplyToSpriteModel(SpriteModel*, float, std::int32_t) {}
    virtual void ApplyToSimpleModel(SimpleModel*, float, std::int32_t) {}
    virtual void ApplyToFullModel(FullModel*, float, std::int32_t) {}
    // Two more of the same form that nothing calls.
    virtual void ApplyToSpare1(Model*, float, std::int32_t) {}
    virtual void ApplyToSpare2(Model*, float, std::int32_t) {}

    float Duration() const { return duration; }
    // What the states read: the duration, and the number of poses (one here).
    float Length() const override { return duration; }
    std::uint32_t Steps() const override { return 1; }
    Model* BaseModel() const { return baseModel; }

    // Index of the pose the phase selects among count: floor(phase * count), the last one at
    // phase 1.
    static std::uint32_t PhaseIndex(float phase, std::uint32_t count);

private:
    void Check(GameData* otherData1, GameData* otherData2);

    float duration;
    Model* baseModel;
    GameData* requirements[3];
    std::int32_t requirementCount;
};
