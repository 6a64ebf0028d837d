/*
 * Gives the animation a length of 0.125 seconds per step, so 16 steps last 2 seconds, and names it
 * after its pictures. The destructor only clears the pointers and deletes neither object.
 */
#include "render/models/TextureAnimationBase.h"

#include "render/images/RenderImage.h"
#include "render/images/Texture.h"

TextureAnimationBase::TextureAnimationBase(int group, Model* model, Texture* texture_,
                                           RenderImage* image_, std::uint32_t steps_,
                                           std::uint32_t imageCount_)
    : Animation(group, model, texture_, image_, static_cast<float>(steps_) * SECONDS_PER_STEP,
                image_->Name()),
      steps(steps_), imageCount(imageCount_), image(image_), texture(texture_) {}

TextureAnimationBase::~TextureAnimationBase() {
    image = nullptr;
    texture = nullptr;
}
