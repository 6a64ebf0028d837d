#pragma once
// A model that carries a texture set (none for a model without textures); the base of the
// sprite, simple and full models. Instances take the master's set.
#include "render/models/Model.h"

#include <cstdint>

class TextureSet;

class TexturedModel : public Model {
public:
    TexturedModel(int group, TextureSet* textureSet);
    TexturedModel(int group, const char* directory, const char* name, TextureSet* textureSet);
    explicit TexturedModel(TexturedModel& master);
    ~TexturedModel() override;

    bool HasTextureSet() const override { return textureSet != nullptr; }
    // The texture set is the one requirement, unless there is none or it is the empty set.
    int Requirements(GameData* const*& list) override;
    TextureSet* GetTextureSet() const { return textureSet; }

    // The image a texture animation of `count` images shows at the phase, after checking the
    // phase and that the animation is made for this model's base; demand-loads the model.
    std::uint32_t TextureAnimationImage(const Animation& animation, float phase,
                                        std::uint32_t count);

protected:
    TextureSet* textureSet;

private:
    GameData* requirement = nullptr;
};

// The set of a model without textures (data group 0).
TextureSet& EmptyTextureSet();
