/*
 * Wraps picture 0 of an 8-bit picture asset as a texture of the 3D layer. The constructor refuses
 * unsuitable pictures at once, Load builds the texture from a private copy of the picture's
 * record, and GetRMTexture does so on demand. AnimateImage later swaps the pixel pointer and
 * reports the change to the 3D layer.
 */
#include "render/images/Texture.h"

#include "framework/core/FatalError.h"
#include "render/images/RenderImage.h"

Texture::Texture(int group, const char* name, RenderImage* image, float decalSize,
                 std::uint8_t transparent, int detail)
    : GameData(group, name), decalSize(decalSize), transparent(transparent), image(image),
      requirement(image), detail(detail) {
    if (decalSize < 1.0f) Fatal("texture decal size must be >= 1.0:", ' ', *this);
    if (image->BitDepth() != 8) Fatal("Texture class only supports 8-bit images:", ' ', *this);
    const int width = image->Width();
    if (width != image->Height()) Fatal("Texture class only supports square images:", ' ', *this);
    if (width > 256) {
        Fatal("Texture class supports only image sizes 256x256 or less:", ' ', *this);
    }
    // A power of two shares no bit with its predecessor: 64 & 63 is 0, while 96 & 95 is 64 and is
    // refused.
    if (width < 2 || (width & (width - 1)) != 0) {
        Fatal("Texture class only supports images with power-of-two dimensions:", ' ', *this);
    }
}

Texture::~Texture() {
    // Members alone would be destroyed in reverse order of declaration, the record before the
    // texture made from it; Release drops the texture first.
    if (rmTexture) Release();
    image = nullptr;
    requirement = nullptr;
}

int Texture::Requirements(GameData* const*& list) {
    if (!requirement) FatalError("no Texture requirement");
    // The list needs the address of a GameData pointer, which is why requirement repeats image
    // under the base type.
    list = &requirement;
    return 1;
}

void Texture::Load() {
    if (rmTexture) FatalError("Texture already loaded");
    // With its own copy, the texture is unaffected when another user repoints the image's shared
    // record.
    image->GetRLImage(0, record);
    rmTexture = platform::TextureMap::Create(record.get());
    if (!rmTexture) FatalError("Texture CreateTexture failed");
    if (!rmTexture->SetShades(1)) FatalError("Texture SetShades failed");
    rmTexture->SetDecalTransparency(transparent != 0);
    rmTexture->SetDecalOrigin(image->Width() / 2, image->Height() / 2);
    if (!rmTexture->SetDecalSize(decalSize, decalSize)) FatalError("Texture SetDecalSize failed");
}

void Texture::Release() {
    if (!rmTexture->Image()) FatalError("no image for texture!");
    rmTexture.reset();
    record.reset();
}

void Texture::Free() {
    if (!rmTexture) FatalError("Texture not loaded");
    Release();
}

platform::TextureMap* Texture::GetRMTexture() {
    if (!rmTexture) Demand();
    if (!rmTexture) FatalError("demand texture failed");
    return rmTexture.get();
}

void Texture::AnimateImage(RenderImage& other, unsigned n) {
    platform::TextureMap* texture = GetRMTexture();
    platform::ImageRecord* current = texture->Image();
    const platform::ImageRecord* picture = other.GetRLImage(n);
    // Equal pixel pointers mean the picture is already shown, so the 3D layer is not told to
    // update.
    if (picture->buffer1 == current->buffer1) return;
    if (picture->width != current->width || picture->height != current->height ||
        picture->depth != current->depth) {
        Fatal("improper image used to animate texture:", ' ', *this);
    }
    // The palette stays: an animation's pictures are drawn with the texture's own.
    current->buffer1 = picture->buffer1;
    if (!texture->Changed(true, false)) FatalError("AnimateImage Changed failed");
}
