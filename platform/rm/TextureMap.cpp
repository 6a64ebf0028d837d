/*
 * Keeps a private copy of a palettised picture in the forms the renderer reads: indices, palette,
 * 5-6-5 palette and 5-6-5 texels. Create checks the record, then the constructor copies pixels and
 * palette before it derives the coloured texels, and Changed repeats those steps on request. A
 * registry of the live textures gains an entry in the constructor and loses it in the destructor.
 */
#include "platform/rm/TextureMap.h"

#include "platform/rm/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {
namespace {
// The vector is never deleted, so a texture destroyed during static teardown still finds it.
std::vector<TextureMap*>& Registry() {
    static auto* live = new std::vector<TextureMap*>();
    return *live;
}

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

int defaultShades = 16;
int defaultColors = 256;

bool IsPowerOfTwo(int count) {
    return count >= 1 && (count & (count - 1)) == 0;
}

bool IsPalettised8(const ImageRecord* image) {
    return image && image->depth == 8 && !image->rgb && image->buffer1 && image->palette &&
           image->paletteSize >= 1 && image->paletteSize <= 256 && image->width > 0 &&
           image->height > 0 && image->bytesPerLine >= image->width;
}
} // namespace

TextureMap::TextureMap(ImageRecord* image)
    : Visual(VisualKind::Decal), image(image), width(image->width), height(image->height),
      shades(defaultShades), colors(defaultColors) {
    Registry().push_back(this);
    CopyPixels();
    CopyPalette();
    ColourTexels();
    serial = NextSerial();
}

std::unique_ptr<TextureMap> TextureMap::Create(ImageRecord* image) {
    if (!IsPalettised8(image)) return nullptr;
    return std::unique_ptr<TextureMap>(new TextureMap(image));
}

TextureMap::~TextureMap() {
    // The meshes forget the texture while it is still whole; the frames do so later, in the base
    // destructor.
    for (Mesh* mesh : Mesh::LiveMeshes())
        mesh->ForgetTexture(this);
    auto& live = Registry();
    live.erase(std::find(live.begin(), live.end(), this));
}

const std::vector<TextureMap*>& TextureMap::LiveTextures() {
    return Registry();
}

void TextureMap::CopyPixels() {
    texels.resize(static_cast<std::size_t>(width) * height);
    const auto* source = static_cast<const std::uint8_t*>(image->buffer1);
    for (int y = 0; y < height; ++y)
        std::memcpy(&texels[static_cast<std::size_t>(y) * width],
                    source + static_cast<std::size_t>(y) * image->bytesPerLine, width);
}

void TextureMap::CopyPalette() {
    // Entries past paletteSize stay black, so an index beyond the palette is defined and counts as
    // keyed.
    palette.fill({});
    std::copy(image->palette, image->palette + image->paletteSize, palette.begin());
    for (int i = 0; i < 256; ++i) {
        const ImagePaletteEntry& c = palette[i];
        // Red 255, green 128, blue 8 becomes 31 << 11 | 32 << 5 | 1, which is 64513.
        palette565[i] =
            static_cast<std::uint16_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3);
        // The test uses the full components: 7, 3, 7 also packs to 0 but is not keyed.
        keyed[i] = c.red == 0 && c.green == 0 && c.blue == 0;
    }
}

void TextureMap::ColourTexels() {
    colours565.resize(texels.size());
    for (std::size_t i = 0; i < texels.size(); ++i)
        colours565[i] = palette565[texels[i]];
}

bool TextureMap::Changed(bool pixels, bool palette) {
    if (!IsPalettised8(image) || image->width != width || image->height != height) return false;
    if (pixels) CopyPixels();
    if (palette) CopyPalette();
    // texels and palette565 both feed the coloured texels, so a change to either rebuilds them
    // all.
    if (pixels || palette) ColourTexels();
    serial = NextSerial();
    return true;
}

bool TextureMap::SetShades(int count) {
    if (!IsPowerOfTwo(count)) return false;
    shades = count;
    return true;
}

bool TextureMap::SetDefaultShades(int count) {
    if (!IsPowerOfTwo(count)) return false;
    defaultShades = count;
    return true;
}

bool TextureMap::SetDefaultColors(int count) {
    if (count < 1 || count > 256) return false;
    defaultColors = count;
    return true;
}

int TextureMap::DefaultShades() {
    return defaultShades;
}

int TextureMap::DefaultColors() {
    return defaultColors;
}

bool TextureMap::SetDecalSize(float w, float h) {
    if (!(w > 0.0f) || !(h > 0.0f)) return false;
    decalWidth = w;
    decalHeight = h;
    return true;
}

} // namespace platform
