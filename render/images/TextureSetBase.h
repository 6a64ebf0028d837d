#pragma once
// The textures a textured model draws with: up to ten, in order. Not file-based and nameless;
// it requires its textures, so loading a model's group loads pictures, textures, then the model.
#include "data/files/GameData.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

class Texture;

class TextureSetBase : public GameData {
public:
    static constexpr int MAXIMUM_TEXTURES = 10;

    int Requirements(GameData* const*& list) override;

    Texture* GetTexture(unsigned i) const;
    // The index of the first member whose name is exactly name.
    bool FindTexture(std::string_view name, unsigned& index) const;
    std::uint16_t Count() const { return count; }

protected:
    TextureSetBase(int group, std::initializer_list<Texture*> members);

private:
    GameData* textures[MAXIMUM_TEXTURES] = {};
    std::uint16_t count = 0;
};
