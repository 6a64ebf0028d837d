#include "platform/rm/Rasterizer.h"

#include "platform/rm/ColorCube.h"
#include "platform/rm/TextureMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform {
namespace {

// Plane gradients of one attribute over a triangle.
struct Gradient {
    float dx = 0.0f, dy = 0.0f;
};

constexpr int CHUNK = 16;

// The first pixel whose centre is at or right of (below) the edge: ceil(edge - 0.5), without a
// library call. Edges lie within the clip rectangle give or take a little.
int FirstCentre(float edge) {
    const float at = std::clamp(edge - 0.5f, -1.0e6f, 1.0e6f);
    const int whole = static_cast<int>(at);
    return static_cast<float>(whole) < at ? whole + 1 : whole;
}

constexpr float FIXED_ONE = 65536.0f;
constexpr float FIXED_LIMIT = 16384.0f;

// 1/k for the steps between the ends of a run.
constexpr auto STEP_INVERSES = [] {
    std::array<float, CHUNK> inverses{};
    for (int k = 1; k < CHUNK; ++k)
        inverses[k] = 1.0f / static_cast<float>(k);
    return inverses;
}();

// The start of the repeat of period that holds position (position >= 0 after it).
float RepeatStart(float position, float period) {
    const float repeats = position / period;
    const auto whole = static_cast<float>(static_cast<int>(repeats));
    return (whole > repeats ? whole - 1.0f : whole) * period;
}

std::uint16_t ToDepth(float depth) {
    const int z = static_cast<int>(depth);
    return static_cast<std::uint16_t>(std::clamp(z, 0, 65535));
}

std::uint16_t Pack565(float r, float g, float b) {
    return static_cast<std::uint16_t>(static_cast<int>(r * 31.0f + 0.5f) << 11 |
                                      static_cast<int>(g * 63.0f + 0.5f) << 5 |
                                      static_cast<int>(b * 31.0f + 0.5f));
}

bool IsPowerOfTwo(int n) {
    return (n & (n - 1)) == 0;
}

template <bool Indexed>
void Store(std::uint8_t* row, int x, std::uint16_t pixel, const std::uint8_t* cube) {
    if constexpr (Indexed)
        row[x] = cube[pixel];
    else
        reinterpret_cast<std::uint16_t*>(row)[x] = pixel;
}

} // namespace

Rasterizer::Rasterizer(const RenderTarget& target, std::uint16_t* zBuffer)
    : target(target), zBuffer(zBuffer), clip{0, 0, target.width, target.height} {}

void Rasterizer::ClearZ(const ClipRect& rect) {
    const int left = std::max(rect.left, 0), right = std::min(rect.right, target.width);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, target.height);
    for (int y = top; y < bottom; ++y)
        std::fill(zBuffer + static_cast<std::size_t>(y) * target.width + left,
                  zBuffer + static_cast<std::size_t>(y) * target.width + right, 0xFFFF);
}

void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const TriangleStyle& style) {
    RasterVertex v[3] = {a, b, c};
    // Depths inside the triangle are blends of these, so they stay in range too.
    for (RasterVertex& corner : v)
        corner.depth = std::clamp(corner.depth, 0.0f, 65535.0f);
    if (v[1].y < v[0].y) std::swap(v[0], v[1]);
    if (v[2].y < v[1].y) std::swap(v[1], v[2]);
    if (v[1].y < v[0].y) std::swap(v[0], v[1]);

    const bool textured = style.texture != nullptr;
    const int selector = (target.indexed ? 8 : 0) | (textured ? 4 : 0) | (style.coloured ? 2 : 0) |
                         (textured && style.perspective ? 1 : 0);
    switch (selector) {
#define TVEK_FILL(n)                                                                               \
    case n:                                                                                        \
        Fill<(n & 8) != 0, (n & 4) != 0, (n & 2) != 0, (n & 1) != 0>(v, style);                    \
        break;
        TVEK_FILL(0)
        TVEK_FILL(2)
        TVEK_FILL(4)
        TVEK_FILL(5)
        TVEK_FILL(6)
        TVEK_FILL(7)
        TVEK_FILL(8)
        TVEK_FILL(10)
        TVEK_FILL(12)
        TVEK_FILL(13)
        TVEK_FILL(14)
        TVEK_FILL(15)
#undef TVEK_FILL
    }
}

template <bool Indexed, bool Textured, bool Coloured, bool Perspective>
void Rasterizer::Fill(const RasterVertex* v, const TriangleStyle& style) {
    const float x0 = v[0].x, y0 = v[0].y;
    const float x10 = v[1].x - x0, y10 = v[1].y - y0;
    const float x20 = v[2].x - x0, y20 = v[2].y - y0;
    const float area = x10 * y20 - x20 * y10;
    if (area == 0.0f || !std::isfinite(area)) return;
    const float inverseArea = 1.0f / area;
    auto gradient = [&](float a0, float a1, float a2) {
        const float d10 = a1 - a0, d20 = a2 - a0;
        return Gradient{(d10 * y20 - d20 * y10) * inverseArea,
                        (d20 * x10 - d10 * x20) * inverseArea};
    };

    const int top = std::max(FirstCentre(v[0].y), clip.top);
    const int bottom = std::min(FirstCentre(v[2].y), clip.bottom);
    if (top >= bottom) return;

    // Attributes: depth, then what the style needs. With perspective, u and v are carried
    // divided by z and 1/z with them.
    const Gradient gz = gradient(v[0].depth, v[1].depth, v[2].depth);
    float u[3], w[3], q[3];
    for (int i = 0; i < 3; ++i) {
        const float scale = Perspective ? v[i].invZ : 1.0f;
        u[i] = v[i].u * scale;
        w[i] = v[i].v * scale;
        q[i] = v[i].invZ;
    }
    const Gradient gu = gradient(u[0], u[1], u[2]);
    const Gradient gv = gradient(w[0], w[1], w[2]);
    const Gradient gq = gradient(q[0], q[1], q[2]);
    const Gradient gr = gradient(v[0].colour.red, v[1].colour.red, v[2].colour.red);
    const Gradient gg = gradient(v[0].colour.green, v[1].colour.green, v[2].colour.green);
    const Gradient gb = gradient(v[0].colour.blue, v[1].colour.blue, v[2].colour.blue);

    const TextureMap* texture = style.texture;
    const std::uint8_t* texels = nullptr;
    const std::uint16_t* palette = nullptr;
    const ImagePaletteEntry* entries = nullptr;
    int texWidth = 1, texHeight = 1;
    bool masked = true;
    if constexpr (Textured) {
        texels = texture->Texels();
        palette = texture->Palette565().data();
        entries = texture->Palette().data();
        texWidth = texture->Width();
        texHeight = texture->Height();
        masked = IsPowerOfTwo(texWidth) && IsPowerOfTwo(texHeight);
    }
    int rowShift = 0;
    while ((1 << rowShift) < texWidth)
        ++rowShift;
    // With sides of powers of two (up to 65536), texel (u, v) is at
    // (v & vMask) << rowShift | (u & uMask); v in 16.16 shifted right by 16 - rowShift gives the
    // row already shifted.
    masked = masked && texWidth <= 65536 && texHeight <= 65536;
    const std::uint32_t uMask = static_cast<std::uint32_t>(texWidth - 1);
    const std::uint32_t vRowMask = static_cast<std::uint32_t>(texHeight - 1) << rowShift;
    const int vShift = 16 - rowShift;
    auto maskedTexel = [&](std::uint32_t pu, std::uint32_t pv) {
        return (pv >> vShift & vRowMask) | (pu >> 16 & uMask);
    };
    const std::uint8_t* cube = Indexed ? ColorCube::Table() : nullptr;
    const std::uint16_t flat = Pack565(v[0].colour.red, v[0].colour.green, v[0].colour.blue);
    const bool zTest = style.zTest, zWrite = style.zWrite;
    const auto fdz = static_cast<std::uint32_t>(static_cast<std::int32_t>(gz.dx * FIXED_ONE));

    // The long edge runs from vertex 0 to 2; the short ones from 0 to 1 and 1 to 2.
    const float longSlope = x20 / y20;
    const float upperSlope = y10 != 0.0f ? x10 / y10 : 0.0f;
    const float lowerDy = v[2].y - v[1].y;
    const float lowerSlope = lowerDy != 0.0f ? (v[2].x - v[1].x) / lowerDy : 0.0f;

    // Copies, since a pixel store could alias the members as far as the compiler knows.
    std::uint8_t* const pixels = target.pixels;
    std::uint16_t* const depths = zBuffer;
    const std::size_t pitch = static_cast<std::size_t>(target.pitch);
    const std::size_t width = static_cast<std::size_t>(target.width);
    const int clipLeft = clip.left, clipRight = clip.right;

    for (int j = top; j < bottom; ++j) {
        const float py = static_cast<float>(j) + 0.5f;
        const float xLong = x0 + (py - y0) * longSlope;
        const float xShort =
            py < v[1].y ? x0 + (py - y0) * upperSlope : v[1].x + (py - v[1].y) * lowerSlope;
        const float xLeft = std::min(xLong, xShort), xRight = std::max(xLong, xShort);
        const int first = std::max(FirstCentre(xLeft), clipLeft);
        const int last = std::min(FirstCentre(xRight), clipRight);
        if (first >= last) continue;

        const float ox = static_cast<float>(first) + 0.5f - x0, oy = py - y0;
        const float z = v[0].depth + gz.dx * ox + gz.dy * oy;
        // Unsigned 16.16: depths up to 65535 fit, and stepping down wraps back into range.
        std::uint32_t fz = static_cast<std::uint32_t>(std::clamp(z, 0.0f, 65535.0f) * FIXED_ONE);
        float su = u[0] + gu.dx * ox + gu.dy * oy;
        float sv = w[0] + gv.dx * ox + gv.dy * oy;
        float sq = q[0] + gq.dx * ox + gq.dy * oy;
        float r = v[0].colour.red + gr.dx * ox + gr.dy * oy;
        float g = v[0].colour.green + gg.dx * ox + gg.dy * oy;
        float b = v[0].colour.blue + gb.dx * ox + gb.dy * oy;

        std::uint8_t* row = pixels + static_cast<std::size_t>(j) * pitch;
        std::uint16_t* zRow = depths + static_cast<std::size_t>(j) * width;
        // With perspective, the texture position is exact at both ends of each run of up to
        // CHUNK pixels and linear between them. Depth and texture positions step in 16.16
        // fixed point.
        for (int x = first; x < last;) {
            const int n = std::min(CHUNK, last - x);
            const bool more = n < last - x; // another run follows on this row
            float tu = su, tv = sv, du = gu.dx, dv = gv.dx;
            if constexpr (Perspective) {
                if (n > 1) {
                    // One division gives both ends: 1/a = b/(ab) and 1/b = a/(ab).
                    const float steps = static_cast<float>(n - 1);
                    const float endQ = sq + gq.dx * steps;
                    const float both = 1.0f / (sq * endQ);
                    tu = su * endQ * both;
                    tv = sv * endQ * both;
                    const float inverseSteps = STEP_INVERSES[n - 1];
                    du = ((su + gu.dx * steps) * sq * both - tu) * inverseSteps;
                    dv = ((sv + gv.dx * steps) * sq * both - tv) * inverseSteps;
                } else {
                    const float distance = 1.0f / sq;
                    tu = su * distance;
                    tv = sv * distance;
                }
            }
            if (more) {
                if constexpr (Perspective) sq += gq.dx * static_cast<float>(n);
                su += gu.dx * static_cast<float>(n);
                sv += gv.dx * static_cast<float>(n);
            }
            // Unsigned, so that stepping far along a run wraps instead of overflowing.
            std::uint32_t fu = 0, fv = 0, fdu = 0, fdv = 0;
            if constexpr (Textured) {
                // Fixed point holds positions up to 32768 either way; the texture wraps, so
                // only far-off positions need taking back by whole repeats.
                if (!(std::fabs(tu) < FIXED_LIMIT))
                    tu -= RepeatStart(tu, static_cast<float>(texWidth));
                if (!(std::fabs(tv) < FIXED_LIMIT))
                    tv -= RepeatStart(tv, static_cast<float>(texHeight));
                fu = static_cast<std::uint32_t>(static_cast<std::int32_t>(tu * FIXED_ONE));
                fv = static_cast<std::uint32_t>(static_cast<std::int32_t>(tv * FIXED_ONE));
                fdu = static_cast<std::uint32_t>(static_cast<std::int32_t>(du * FIXED_ONE));
                fdv = static_cast<std::uint32_t>(static_cast<std::int32_t>(dv * FIXED_ONE));
            }
            // The colour of a pixel, with its texel at index at when textured.
            auto shade = [&](std::uint32_t at) {
                std::uint16_t pixel = flat;
                if constexpr (Textured) {
                    const std::uint8_t index = texels[at];
                    if constexpr (Coloured) {
                        const ImagePaletteEntry& e = entries[index];
                        pixel =
                            static_cast<std::uint16_t>((static_cast<int>(e.red * r) >> 3) << 11 |
                                                       (static_cast<int>(e.green * g) >> 2) << 5 |
                                                       static_cast<int>(e.blue * b) >> 3);
                    } else {
                        pixel = palette[index];
                    }
                } else if constexpr (Coloured) {
                    pixel = Pack565(r, g, b);
                }
                return pixel;
            };
            if (!Indexed && zTest && zWrite && masked) {
                // The common case on a 16-bit target. Depths and texel positions of a whole run
                // first, in a loop of fixed length the compiler vectorises (unsigned, so steps
                // wrap as they do one by one); then the pixels that pass the z test. (On 8-bit
                // targets the plain loop below measured faster.)
                std::uint16_t runDepth[CHUNK];
                std::uint32_t runTexel[CHUNK];
                // Kept a loop (not unrolled into sixteen copies) so that it vectorises.
#pragma GCC unroll 1
                for (int k = 0; k < CHUNK; ++k) {
                    const auto step = static_cast<std::uint32_t>(k);
                    runDepth[k] = static_cast<std::uint16_t>((fz + step * fdz) >> 16);
                    if constexpr (Textured)
                        runTexel[k] = maskedTexel(fu + step * fdu, fv + step * fdv);
                }
                for (int k = 0; k < n; ++k, ++x) {
                    if (runDepth[k] <= zRow[x]) {
                        Store<Indexed>(row, x, shade(Textured ? runTexel[k] : 0), cube);
                        zRow[x] = runDepth[k];
                    }
                    if constexpr (Coloured) {
                        r += gr.dx;
                        g += gg.dx;
                        b += gb.dx;
                    }
                }
                fz += static_cast<std::uint32_t>(n) * fdz;
                continue;
            }
            for (const int end = x + n; x < end; ++x) {
                const auto depth = static_cast<std::uint16_t>(fz >> 16);
                if (!zTest || depth <= zRow[x]) {
                    std::uint32_t at = 0;
                    if constexpr (Textured) {
                        if (masked) {
                            at = maskedTexel(fu, fv);
                        } else {
                            const int wholeU = static_cast<std::int32_t>(fu) >> 16;
                            const int wholeV = static_cast<std::int32_t>(fv) >> 16;
                            const int iu = (wholeU % texWidth + texWidth) % texWidth;
                            const int iv = (wholeV % texHeight + texHeight) % texHeight;
                            at = static_cast<std::uint32_t>(iv * texWidth + iu);
                        }
                    }
                    Store<Indexed>(row, x, shade(at), cube);
                    if (zWrite) zRow[x] = depth;
                }
                fz += fdz;
                if constexpr (Textured) {
                    fu += fdu;
                    fv += fdv;
                }
                if constexpr (Coloured) {
                    r += gr.dx;
                    g += gg.dx;
                    b += gb.dx;
                }
            }
        }
    }
}

void Rasterizer::DrawDecal(const TextureMap& texture, float left, float top, float width,
                           float height, float depth, bool keyed, bool zTest, bool zWrite) {
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    const int x0 = std::max(FirstCentre(left), clip.left);
    const int x1 = std::min(FirstCentre(left + width), clip.right);
    const int y0 = std::max(FirstCentre(top), clip.top);
    const int y1 = std::min(FirstCentre(top + height), clip.bottom);
    const std::uint16_t z = ToDepth(depth);
    const int texWidth = texture.Width(), texHeight = texture.Height();
    const float uScale = static_cast<float>(texWidth) / width;
    const float vScale = static_cast<float>(texHeight) / height;
    const std::uint8_t* cube = target.indexed ? ColorCube::Table() : nullptr;
    const auto& palette = texture.Palette565();
    for (int y = y0; y < y1; ++y) {
        const int tv = std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f - top) * vScale),
                                  0, texHeight - 1);
        const std::uint8_t* texels = texture.Texels() + static_cast<std::size_t>(tv) * texWidth;
        std::uint8_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        std::uint16_t* zRow = zBuffer + static_cast<std::size_t>(y) * target.width;
        for (int x = x0; x < x1; ++x) {
            const int tu = std::clamp(
                static_cast<int>((static_cast<float>(x) + 0.5f - left) * uScale), 0, texWidth - 1);
            const std::uint8_t index = texels[tu];
            if (keyed && texture.IsKeyed(index)) continue;
            if (zTest && z > zRow[x]) continue;
            if (target.indexed)
                Store<true>(row, x, palette[index], cube);
            else
                Store<false>(row, x, palette[index], cube);
            if (zWrite) zRow[x] = z;
        }
    }
}

} // namespace platform
