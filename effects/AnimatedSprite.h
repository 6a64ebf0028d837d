#pragma once
// The assets of an effect drawn as a flat picture that turns to the viewer and flips through the
// pictures of an image: a transparent texture on the image (black is see-through), a set of that
// one texture, the sprite model on the set, and the texture animation that shows the image's
// pictures one after the other, an eighth of a second each. All belong to one data group.
//
// The texture is shared by every thing drawn with the sprite, so all of them show the picture
// chosen last before the scene is rendered.
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SpriteModel.h"
#include "render/models/TextureAnimation.h"

class RenderImage;

struct AnimatedSprite {
    // The image must hold `steps` pictures of a texture's size and depth.
    AnimatedSprite(int group, const char* textureName, RenderImage& image, float decalSize,
                   int steps);

    // Each member is built from those before it and goes before them.
    Texture texture;
    TextureSet set;
    SpriteModel model;
    TextureAnimation animation;
};
