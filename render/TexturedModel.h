#pragma once
// A model that carries a texture set (none for a model without textures); the base of the
// sprite, simple and full models. Instances take the master's set.
#include "render/Model.h"

class TextureSet;

class TexturedModel : public Model {
public:
    TexturedModel(int group, TextureSet* textureSet);
    TexturedModel(int group, const char* directory, const char* name, TextureSet* textureSet);
    explicit TexturedModel(TexturedModel& master);
    ~TexturedModel() override;

    bool HasTextureSet() const override { return textureSet != nullptr; }
    TextureSet* GetTextureSet() const { return textureSet; }

protected:
    TextureSet* textureSet;
};
