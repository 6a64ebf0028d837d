/*
 * Holds an ordered list of textures, which doubles as the requirement list, and looks members up
 * by index or name.
 */
#include "render/images/TextureSetBase.h"

#include "framework/core/FatalError.h"
#include "render/images/Texture.h"

TextureSetBase::TextureSetBase(int group, std::initializer_list<Texture*> members)
    : GameData(group, nullptr) {
    // There is no bound check here: callers must pass at most MAXIMUM_TEXTURES members, as the
    // constraint on TextureSet's constructor ensures.
    for (Texture* texture : members)
        textures[count++] = texture;
}

int TextureSetBase::Requirements(GameData* const*& list) {
    list = textures;
    return count;
}

Texture* TextureSetBase::GetTexture(unsigned i) const {
    if (i >= count) FatalError("GetTexture index out of range");
    return static_cast<Texture*>(textures[i]);
}

// Members without a name are skipped, and index is left untouched when nothing matches.
bool TextureSetBase::FindTexture(std::string_view name, unsigned& index) const {
    for (unsigned i = 0; i < count; ++i) {
        const char* own = textures[i]->Name();
        if (own && name == own) {
            index = i;
            return true;
        }
    }
    return false;
}
