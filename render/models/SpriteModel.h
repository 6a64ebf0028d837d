#pragma once
// The model made of sprites: each texture of its set can be a decal visual of the model's frame.
// It has no data file; loading shows the first texture. Each model and instance has its own
// shown flags; the textures and their decal settings are shared.
#include "render/models/TexturedModel.h"

#include <cstdint>
#include <vector>

class TextureAnimation;

class SpriteModel : public TexturedModel {
public:
    SpriteModel(int group, TextureSet* textureSet);
    ~SpriteModel() override;

    const char* ClassName() const override { return "SpriteModel"; }
    void Load() override;
    void Free() override;

    unsigned VisualCount() override;
    bool IsVisualShown(unsigned index) override;
    bool SetVisual(unsigned index, bool show) override;
    void ShowAllVisuals() override;
    void HideAllVisuals() override;
    void SelectVisual(unsigned index) override;
    float GetRadius() override;
    using Model::Animate;
    void Animate(Animation* animation, float phase, std::int32_t passThrough) override;
    Model* Instance() override;
    // Shows the picture the phase selects on the animation's texture.
    virtual void ApplyTextureAnimation(TextureAnimation* animation, float phase,
                                       std::int32_t passThrough);

private:
    explicit SpriteModel(SpriteModel& master);
    void CheckIndex(unsigned index);

    std::vector<std::uint8_t> shown;
    float radius = 0.0f;
};
