#pragma once
// Flips a texture through the pictures of a RenderImage (sparkles, flames, blinking lights).
// The models pick the picture from the phase; the texture is shared, so every model drawn with
// it shows the picture chosen last before the scene is rendered.
#include "render/models/TextureAnimationBase.h"

class TextureAnimation : public TextureAnimationBase {
public:
    // The pictures must have the size and depth of the texture's own, and `steps` of them.
    TextureAnimation(int group, Model* model, Texture* texture, RenderImage* image, int steps);

    const char* ClassName() const override { return "TextureAnimation"; }

    // Shows picture n on the texture until another call exchanges it.
    void AnimateTexture(unsigned n);

    void ApplyToSpriteModel(SpriteModel* model, float phase, std::int32_t passThrough) override;
    void ApplyToSimpleModel(SimpleModel* model, float phase, std::int32_t passThrough) override;
    void ApplyToFullModel(FullModel* model, float phase, std::int32_t passThrough) override;
};
