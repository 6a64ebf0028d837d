#pragma once
// The pixel end of the software renderer: fills triangles and decals on a render target with a
// 16-bit z-buffer, inside a clip rectangle. It knows nothing of frames or meshes.
//
// Coordinates are continuous: pixel (i, j) covers [i, i + 1) x [j, j + 1) and is drawn when its
// centre lies inside the triangle (a centre exactly on a left or top edge is inside, on a right
// or bottom edge outside), so triangles sharing an edge never both draw a pixel. Depth is
// stored as 0 (front plane) to 65535 (back plane), affine in 1/z; a pixel passes when its depth
// is at most the stored one. Textures are sampled at the nearest texel and wrap. Perspective
// mapping is exact at the ends of runs of up to 16 pixels and linear between them; a triangle
// over which 1/z varies so little that linear mapping is off by under half a texel is mapped
// linearly throughout.
//
// Colours: on 16-bit targets a vertex colour multiplies the texel (or stands alone), blended
// across the triangle; on 8-bit targets the style's entries give the palette index by shade,
// the shade being the vertex intensity blended across the triangle (ShadeRamps.h).
#include "platform/rm/RenderTarget.h"
#include "platform/rm/Rgb.h"

#include <cstdint>
#include <vector>

namespace platform {

class TextureMap;

struct RasterVertex {
    float x = 0.0f, y = 0.0f; // screen position
    float depth = 0.0f;       // 0..65535
    float invZ = 0.0f;        // 1 / view distance, for perspective-correct mapping
    float u = 0.0f, v = 0.0f; // in texels, not yet divided by z
    Rgb colour;               // 0..1 each; 16-bit targets
    float intensity = 1.0f;   // 0..1; 8-bit targets
};

struct TriangleStyle {
    const TextureMap* texture = nullptr;
    bool perspective = false;
    // False: every vertex has the colour white, so texels (or white) are drawn as they are.
    bool coloured = false;
    bool zTest = true;
    bool zWrite = true;
    // 8-bit targets: shades rows of palette entries, darkest first: with a texture 256 entries
    // a row (one per texel index), else one.
    const std::uint8_t* entries = nullptr;
    int shades = 1;
    // Without a texture: the entries run on by one (entries[k] is entries[0] + k).
    bool consecutive = false;
};

struct ClipRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

class Rasterizer {
public:
    // The target is the device's: a change of its pixel pointer is seen at the next call.
    Rasterizer(const RenderTarget& target, std::uint16_t* zBuffer);

    void SetClip(const ClipRect& clip) { this->clip = clip; }
    // The texture positions of the corners count from (uShift, vShift).
    void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      const TriangleStyle& style, float uShift = 0.0f, float vShift = 0.0f);
    // The texture stretched over [left, left + width) x [top, top + height) at one depth;
    // keyed texels (black) are skipped when keyed is true. On 8-bit targets entries gives the
    // palette index of each texel index.
    void DrawDecal(const TextureMap& texture, float left, float top, float width, float height,
                   float depth, bool keyed, bool zTest, bool zWrite,
                   const std::uint8_t* entries = nullptr);
    void ClearZ(const ClipRect& rect);

    // Whether the processor has the wider vectors some fills use (the pixels are the same
    // either way), and the switch to use them or not, for comparing the two; on by default
    // where present.
    static bool WideVectorsPresent();
    static void UseWideVectors(bool use);

private:
    // The corners in order down the screen.
    struct Corners {
        const RasterVertex* v[3];
        float uShift, vShift;
    };
    // Every corner within a million pixels of the screen's origin.
    void DrawNearTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                          const TriangleStyle& style, float uShift, float vShift);
    // A triangle with a corner further (or not finite: then nothing is drawn).
    void DrawFarTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                         const TriangleStyle& style, float uShift, float vShift);
    template <bool Indexed, bool Textured, bool Shaded, bool Perspective>
    void Fill(const Corners& corners, const TriangleStyle& style);

    const RenderTarget& target;
    std::uint16_t* zBuffer;
    ClipRect clip;
    std::vector<int> columns; // a decal's texel columns, kept between decals
};

} // namespace platform
