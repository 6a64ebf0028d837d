/*
 * Builds the shared textures, flame picture and sound as members of one object. That object is a
 * function-local static, so the first call that needs it constructs everything, even when the call
 * comes from another file's static initialiser. Look-ups by name scan SHARED_TEXTURES and use the
 * row's index in the parallel texture array. Pointers and references handed out stay owned here
 * and last until the static is destroyed at exit.
 */
#include "rooms/SharedAssets.h"

#include "audio/sound/SpacialSound.h"
#include "framework/core/FatalError.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"

#include <array>
#include <memory>
#include <string>

namespace {

constexpr const char* SHARED_DIRECTORY = "Shared";
constexpr int TEXTURE_COUNT = static_cast<int>(std::size(SHARED_TEXTURES));

struct Shared {
    // Member initialisers run before this body, so flame and spitShot already exist when the first
    // texture is built.
    Shared() {
        for (int i = 0; i < TEXTURE_COUNT; ++i) {
            const SharedTextureRow& row = SHARED_TEXTURES[i];
            images[i] = std::make_unique<RenderImage>(row.group, SHARED_DIRECTORY, row.name,
                                                      row.size, row.size, 8, 1);
            textures[i] = std::make_unique<Texture>(row.group, row.name, images[i].get(), 1.0f, 0,
                                                    row.highestLevel);
        }
    }
    // Textures go before their images.
    ~Shared() {
        for (auto& texture : textures)
            texture.reset();
    }

    std::array<std::unique_ptr<RenderImage>, TEXTURE_COUNT> images;
    std::array<std::unique_ptr<Texture>, TEXTURE_COUNT> textures;
    RenderImage flame{3, SHARED_DIRECTORY, "flame", 64, 64, 8, 5};
    SpacialSound spitShot{36, "shared", "spitshot01", 1.0f};
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

// The programs that list the game's declarations see these first.
[[maybe_unused]] const bool declared = (DeclareSharedAssets(), true);

} // namespace

void DeclareSharedAssets() {
    TheShared();
}

Texture* FindSharedTexture(std::string_view name) {
    for (int i = 0; i < TEXTURE_COUNT; ++i)
        if (name == SHARED_TEXTURES[i].name) return TheShared().textures[i].get();
    return nullptr;
}

// The dereference relies on Fatal not returning for an unknown name.
Texture& SharedTexture(std::string_view name) {
    Texture* texture = FindSharedTexture(name);
    if (!texture) Fatal("no shared texture is named ", std::string(name));
    return *texture;
}

RenderImage& SharedFlameImage() {
    return TheShared().flame;
}

SpacialSound& SharedSpitShotSound() {
    return TheShared().spitShot;
}
