#pragma once
// A 3D texture made from picture 0 of an 8-bit RenderImage, with the decal settings of the
// sprite models (size in world units, origin at the centre, transparency keyed on black) and a
// detail class (0, 1, 2) that decides at which texture level meshes show it. Not file-based:
// it requires its RenderImage, which is loaded first.
//
// The 3D layer copies the picture's pixels when the texture is made and when AnimateImage
// switches pictures, so the texture never reads pixels that its RenderImage may have freed.
#include "data/files/GameData.h"
#include "platform/rm/ImageRecord.h"
#include "platform/rm/TextureMap.h"

#include <cstdint>
#include <memory>

class RenderImage;

class Texture : public GameData {
public:
    Texture(int group, const char* name, RenderImage* image, float decalSize,
            std::uint8_t transparent, int detail);
    ~Texture() override;

    const char* ClassName() const override { return "Texture"; }
    int Requirements(GameData* const*& list) override;
    void Load() override;
    void Free() override;

    platform::TextureMap* GetRMTexture();
    // Shows picture n of another RenderImage of the same size and depth.
    void AnimateImage(RenderImage& other, unsigned n);

    float DecalSize() const { return decalSize; }
    bool IsTransparent() const { return transparent != 0; }
    int Detail() const { return detail; }
    RenderImage* GetImage() const { return image; }

private:
    void Release();

    float decalSize;
    std::uint8_t transparent;
    RenderImage* image;
    GameData* requirement;
    std::unique_ptr<platform::TextureMap> rmTexture;
    std::unique_ptr<platform::ImageRecord> record;
    std::int32_t detail;
};
