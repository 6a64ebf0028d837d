#pragma once
// The part of a texture animation the models read: how many pictures the phase runs through, the
// pictures and the texture that shows them. The animation requires its model, the texture and
// the pictures, and holds no data of its own.
#include "render/models/Animation.h"

#include <cstdint>

class RenderImage;
class Texture;

class TextureAnimationBase : public Animation {
public:
    ~TextureAnimationBase() override;

    std::uint32_t Steps() const override { return imageCount; }
    std::uint32_t ImageCount() const { return imageCount; }
    RenderImage* GetImage() const { return image; }
    Texture* GetTexture() const { return texture; }

    // Eight pictures a second.
    static constexpr float SECONDS_PER_STEP = 0.125f;

protected:
    TextureAnimationBase(int group, Model* model, Texture* texture, RenderImage* image,
                         std::uint32_t steps, std::uint32_t imageCount);

    std::uint32_t steps;
    std::uint32_t imageCount;
    RenderImage* image;
    Texture* texture;
};
