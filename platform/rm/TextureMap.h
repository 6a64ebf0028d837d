#pragma once
// A texture made from an 8-bit palettised picture (ImageRecord). It serves two uses: the texture
// of mesh groups (wrapped, nearest texel) and a visual of its own, a decal: a rectangle facing
// the viewer at its frame's origin, DecalWidth x DecalHeight world units, with texel
// (originX, originY) on the frame's origin, scaled with depth. With decal transparency on, the
// texels whose palette colour is black are not drawn.
//
// The layer copies the pixels and the palette when the texture is made and again on Changed, so
// the caller may free or reuse its pixels at any time after either call. Image() gives back the
// caller's record, as Retained Mode does, so a caller can point it at other pixels and call
// Changed. Destroying a texture takes it off every frame and every mesh group.
#include "platform/rm/ImageRecord.h"
#include "platform/rm/Visual.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class TextureMap : public Visual {
public:
    // Null when the record is not an 8-bit palettised picture with pixels, a palette of 1 to
    // 256 entries, a positive size and rows of at least its width.
    static std::unique_ptr<TextureMap> Create(ImageRecord* image);
    ~TextureMap();

    ImageRecord* Image() const { return image; }
    // Re-reads the pixels and/or the palette from the record. False, keeping the old copy, when
    // the record no longer describes a picture of the texture's size and depth.
    bool Changed(bool pixels, bool palette);

    int Shades() const { return shades; }
    // False for a count that is not a power of two.
    bool SetShades(int count);
    // The colours an 8-bit device may use for the texture; kept for the caller.
    int Colors() const { return colors; }

    // What new textures start with (16 shades and 256 colours until set); false for a count
    // that is not a power of two, or colours outside 1..256.
    static bool SetDefaultShades(int count);
    static bool SetDefaultColors(int count);
    static int DefaultShades();
    static int DefaultColors();

    bool DecalTransparency() const { return transparency; }
    void SetDecalTransparency(bool on) { transparency = on; }
    int DecalOriginX() const { return originX; }
    int DecalOriginY() const { return originY; }
    void SetDecalOrigin(int x, int y) {
        originX = x;
        originY = y;
    }
    float DecalWidth() const { return decalWidth; }
    float DecalHeight() const { return decalHeight; }
    // False for a size that is not positive.
    bool SetDecalSize(float width, float height);

    // What the renderer reads.
    int Width() const { return width; }
    int Height() const { return height; }
    const std::uint8_t* Texels() const { return texels.data(); }
    const std::array<ImagePaletteEntry, 256>& Palette() const { return palette; }
    // The palette as 5-6-5 pixels, and whether an index is the transparent colour (black).
    const std::array<std::uint16_t, 256>& Palette565() const { return palette565; }
    bool IsKeyed(std::uint8_t index) const { return keyed[index]; }
    // Each texel's palette colour as a 5-6-5 pixel, row after row as Texels(): one load a pixel
    // for the fills that draw texels as they are.
    const std::uint16_t* Colours565() const { return colours565.data(); }
    // A number no other texture, and no earlier content of this one, ever had: it changes with
    // every Changed.
    std::uint64_t Serial() const { return serial; }

    static const std::vector<TextureMap*>& LiveTextures();

private:
    explicit TextureMap(ImageRecord* image);
    void CopyPixels();
    void CopyPalette();
    void ColourTexels();

    ImageRecord* image;
    int width;
    int height;
    std::vector<std::uint8_t> texels;
    std::array<ImagePaletteEntry, 256> palette{};
    std::array<std::uint16_t, 256> palette565{};
    std::array<bool, 256> keyed{};
    std::vector<std::uint16_t> colours565;
    std::uint64_t serial = 0;
    int shades;
    int colors;
    bool transparency = false;
    int originX = 0;
    int originY = 0;
    float decalWidth = 1.0f;
    float decalHeight = 1.0f;
};

} // namespace platform
