/*
 * Builds the four members in declaration order, handing each the addresses of earlier ones it
 * works on.
 */
#include "effects/AnimatedSprite.h"

AnimatedSprite::AnimatedSprite(int group, const char* textureName, RenderImage& image,
                               float decalSize, int steps)
    : texture(group, textureName, &image, decalSize, 1, 0), set(group, &texture),
      model(group, &set), animation(group, &model, &texture, &image, steps) {}
