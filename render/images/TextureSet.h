#pragma once
// The concrete texture set: none (EmptyTextureSet), or 1, 2, 3, 4, 5, 7, 8 or 10 textures.
#include "render/images/TextureSetBase.h"

class TextureSet : public TextureSetBase {
public:
    template <class... Members>
    requires(sizeof...(Members) <= 10 && sizeof...(Members) != 6 &&
             sizeof...(Members) != 9) explicit TextureSet(int group, Members*... members)
        : TextureSetBase(group, {members...}) {}

    const char* ClassName() const override { return "TextureSet"; }
};
