/*
 * Brings a phase to a picture on a texture: an ApplyTo call hands the animation to the model, the
 * model turns the phase into a picture number, and AnimateTexture puts that picture on the
 * texture. With TextureAnimationEnabled off the ApplyTo calls do nothing, so the phase goes
 * unchecked and the texture keeps the picture it has.
 */
#include "render/models/TextureAnimation.h"

#include "framework/core/FatalError.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/models/FullModel.h"
#include "render/models/SimpleModel.h"
#include "render/models/SpriteModel.h"

// The step count is passed on twice, as steps and as image count, so one step stands for one
// picture.
TextureAnimation::TextureAnimation(int group, Model* model, Texture* texture, RenderImage* image,
                                   int steps)
    : TextureAnimationBase(group, model, texture, image, static_cast<std::uint32_t>(steps),
                           static_cast<std::uint32_t>(steps)) {
    // The checks read the declared values, so the pictures need not be loaded yet.
    const RenderImage& shown = *texture->GetImage();
    if (image->Width() != shown.Width() || image->Height() != shown.Height())
        Fatal("texture animation RenderImage does not match Texture dimensions: ", *this);
    if (image->BitDepth() != shown.BitDepth())
        Fatal("texture animation RenderImage does not match Texture bitdepth: ", *this);
    if (image->ImageCount() != imageCount) {
        Fatal("texture animation RenderImage does not have correct number of images: ", *this, ' ',
              image->ImageCount());
    }
}

void TextureAnimation::AnimateTexture(unsigned n) {
    // Valid numbers run from 0 to imageCount - 1: with 8 pictures, 7 is the last and 8 is fatal.
    if (n >= imageCount) Fatal("AnimateTexture index out of range: ", n);
    texture->AnimateImage(*image, n);
}

void TextureAnimation::ApplyToSpriteModel(SpriteModel* model, float phase,
                                          std::int32_t passThrough) {
    if (TextureAnimationEnabled) model->ApplyTextureAnimation(this, phase, passThrough);
}

void TextureAnimation::ApplyToSimpleModel(SimpleModel* model, float phase,
                                          std::int32_t passThrough) {
    if (TextureAnimationEnabled) model->ApplyTextureAnimation(this, phase, passThrough);
}

void TextureAnimation::ApplyToFullModel(FullModel* model, float phase, std::int32_t passThrough) {
    if (TextureAnimationEnabled) model->ApplyTextureAnimation(this, phase, passThrough);
}
