#pragma once
// An animation held as one pose per time step in a KeySet read from its ".anm" data file.
#include "render/models/Animation.h"
#include "render/models/KeySet.h"

#include <memory>

class KeyframeAnimation : public Animation {
public:
    const char* SourceExtension() const override { return ".3ds"; }
    const char* DataExtension() const override { return ".anm"; }
    // The ".anm" from the model's ".3ds" source (tool chain only).
    void Convert() override;
    void Load() override;
    void Free() override;

    // Demand-loads the key set.
    const KeySet& GetKeySet();
    bool HasKeySet() const { return keySet != nullptr; }
    std::uint32_t Steps() const override { return indexCount; }
    std::uint32_t IndexCount() const { return indexCount; }

protected:
    KeyframeAnimation(int group, Model* model, const char* name, std::uint32_t steps,
                      float duration);

    std::uint32_t steps;
    std::uint32_t indexCount;
    std::unique_ptr<KeySet> keySet;
};
