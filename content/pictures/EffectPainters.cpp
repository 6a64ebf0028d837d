#include "content/pictures/EffectPainters.h"

#include "content/pictures/Painters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The effects draw their noise from a stream of their own, apart from the surfaces'.
constexpr std::uint64_t EFFECT_STREAM = 0x632BE59BD9B4E019ull;

float Hash(int x, int y, std::uint64_t seed) {
    return LatticeHash(x, y, seed + EFFECT_STREAM);
}

float Noise(float x, float y, float cell, int wrap, std::uint64_t seed) {
    return ValueNoise(x, y, cell, wrap, seed + EFFECT_STREAM);
}

// The ordered 4 x 4 threshold of a pixel, 0..1: coverage above it draws the pixel.
float Dither(int x, int y) {
    static constexpr int BAYER[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (static_cast<float>(BAYER[y & 3][x & 3]) + 0.5f) / 16.0f;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A sprite's pixel in the unit disc that fits inside its transparent border: (0, 0) is the
// middle, 1 the border's inner edge, y down.
struct SpriteSpace {
    explicit SpriteSpace(const Picture& p)
        : cx(static_cast<float>(p.width) / 2), cy(static_cast<float>(p.height) / 2),
          radius(std::max(1.0f, std::min(cx, cy) - 1.0f)) {}
    float X(int x) const { return (static_cast<float>(x) + 0.5f - cx) / radius; }
    float Y(int y) const { return (static_cast<float>(y) + 0.5f - cy) / radius; }
    float cx, cy, radius;
};

// Every pixel of a sprite from a function of its place giving a palette index, or black.
template <class Paint>
void EachPixel(Picture& p, Paint paint) {
    p.Fill(INDEX_BLACK);
    const SpriteSpace s(p);
    for (int y = 1; y + 1 < p.height; ++y)
        for (int x = 1; x + 1 < p.width; ++x)
            p.At(x, y) = paint(x, y, s.X(x), s.Y(y));
}

// A shade a little above black, never the transparent black itself.
std::uint8_t Lit(int ramp, float shade) {
    return Shade(ramp, std::max(0.08f, shade));
}

// A ball's shading from the top left: 0 in shadow, 1 at the highlight, from the place on the
// disc (u, v in -1..1 of the ball's radius).
float BallLight(float u, float v) {
    const float z = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
    return Clamp01(u * lx + v * ly + z * lz);
}

// A puff: a soft round ball of gas with a few bumps on its rim, lit from the top left, that
// swells and thins out, its edge dithered away.
void Puff(Picture& p, float t, const PaintOptions& o) {
    const float swell = 0.7f + 0.3f * t;
    const float thin = 0.9f * t * t; // the share of the puff gone by the end
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        const float angle = std::atan2(v, u);
        const float bumps =
            0.08f * Noise(std::cos(angle) * 3 + 4, std::sin(angle) * 3 + 4, 1.5f, 64, o.seed);
        const float r = std::sqrt(u * u + v * v) / (swell * (0.88f + bumps));
        if (r >= 1) return INDEX_BLACK;
        const float body = 1 - r * r;
        const float grain =
            Noise(static_cast<float>(x) + 23 * t, static_cast<float>(y), 4, 64, o.seed + 5);
        const float cover = body * 2.2f + 0.3f * (grain - 0.5f) - thin * 2.0f;
        if (cover < Dither(x, y)) return INDEX_BLACK;
        // Light from the top left on a ball, gently: gas has no hard shadow.
        const float light = BallLight(u / swell, v / swell);
        const float shade = 0.55f + 0.3f * light + 0.1f * (grain - 0.5f);
        return light > 0.8f ? Lit(2, 0.55f + 0.2f * light) : Lit(0, shade);
    });
}

// A flash that swells into a fireball, cools through orange and red, and breaks into smoke.
void Fireball(Picture& p, float t, const PaintOptions& o) {
    const float size = 0.35f + 0.65f * std::sqrt(t + 0.05f);
    const float cooling = t * 1.1f;
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        const float d = std::sqrt(u * u + v * v) / size;
        const float angle = std::atan2(v, u);
        const float billow =
            Noise(std::cos(angle) * 6 + 8, std::sin(angle) * 6 + 8 + 4 * t, 2.5f, 64, o.seed) -
            0.5f;
        const float edge = 1 + 0.35f * billow;
        if (d > edge * 0.98f) {
            // Embers flung out: a few bright dots beyond the ball.
            const float spark = Hash(x, y, o.seed + 11);
            if (t > 0.05f && t < 0.6f && spark > 0.985f && d < 1.5f) return Lit(2, 0.9f);
            return INDEX_BLACK;
        }
        const float swirl = Noise(static_cast<float>(x) + 20 * t, static_cast<float>(y) - 30 * t, 5,
                                  64, o.seed + 3);
        const float heat = (1 - d / edge) * 1.3f + 0.45f * (swirl - 0.5f) - cooling + 0.25f;
        // Late on, the ball thins into holes of smoke.
        const float cover = 1.6f * (1 - d / edge) + 0.6f * swirl - 1.2f * std::max(0.0f, t - 0.55f);
        if (cover < Dither(x, y) * 0.9f) return INDEX_BLACK;
        if (heat > 0.95f) return Lit(2, 0.92f + 0.08f * swirl);
        if (heat > 0.65f) return Lit(2, 0.55f + 0.3f * heat);
        if (heat > 0.35f) return Lit(0, 0.45f + 0.4f * heat);
        if (heat > 0.1f) return Lit(1, 0.35f + 0.6f * heat);
        return Lit(3, 0.25f + 0.35f * swirl);
    });
}

// A blinding flash with rays whose glow spreads in a ring and fades.
void Flash(Picture& p, float t, const PaintOptions& o) {
    const float core = 0.5f * (1 - t) + 0.08f;
    const float ring = 0.25f + 0.7f * t;
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        const float d = std::sqrt(u * u + v * v);
        if (d >= 1) return INDEX_BLACK;
        const float angle = std::atan2(v, u);
        const float rays = std::pow(std::abs(std::cos(4 * angle + 0.5f * t)), 24.0f) * (1 - t);
        const float wave = std::exp(-std::pow((d - ring) / 0.12f, 2.0f)) * (1 - 0.7f * t);
        const float glow = std::max({Clamp01(1 - d / core), rays * Clamp01(1 - d), wave});
        const float flicker =
            Noise(static_cast<float>(x), static_cast<float>(y) + 9 * t, 4, 64, o.seed);
        const float cover = glow * 1.5f + 0.2f * (flicker - 0.5f) - 0.1f;
        if (cover < Dither(x, y)) return INDEX_BLACK;
        if (glow > 0.7f) return Lit(0, 0.95f);
        if (glow > 0.45f) return Lit(1, 0.6f + 0.4f * glow);
        return Lit(2, 0.55f + 0.5f * glow);
    });
}

// Flames: tongues rising from a round hot foot, white-yellow at the heart, orange, then red at
// their tips, flickering from frame to frame; a transparent border all round.
void Fire(Picture& p, float t, const PaintOptions& o) {
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        // Up is -v; the foot is a disc low in the picture, the tongues narrow as they rise.
        const float rise = Clamp01((0.75f - v) / 1.6f); // 0 at the foot, 1 at the top
        const float flicker = Noise(u * 6 + 9, v * 4 + 9 + 6 * t, 1.0f, 64, o.seed);
        const float sway =
            0.15f * (Noise(v * 3 + 2, 5 + 4 * t, 1.0f, 64, o.seed + 1) - 0.5f) * rise;
        const float halfWidth = 0.7f * (1 - rise) * (0.75f + 0.5f * flicker);
        const float across = std::abs(u - sway) / std::max(0.01f, halfWidth);
        const float foot = std::sqrt(u * u + (v - 0.45f) * (v - 0.45f) * 4) / 0.75f;
        float heat = std::max(1 - across, 1 - foot) * (1.1f - 0.5f * rise);
        if (v > 0.82f) heat = 0; // the foot stays off the border
        heat += 0.15f * (flicker - 0.5f);
        if (heat < 0.08f + 0.2f * Dither(x, y)) return INDEX_BLACK;
        if (heat > 0.75f) return Lit(0, 0.97f);
        if (heat > 0.5f) return Lit(0, 0.7f + 0.3f * heat);
        if (heat > 0.3f) return Lit(1, 0.65f + 0.3f * heat);
        return Lit(2, 0.55f + 0.4f * heat);
    });
}

// A star of four long rays and four short, growing and shrinking once over the frames.
void Star(Picture& p, float t, int frames) {
    const float size = 0.65f + 0.35f * std::sin(PI * (t + 0.5f / static_cast<float>(frames)));
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        const float d = std::sqrt(u * u + v * v) / size;
        const float angle = std::atan2(v, u) + PI * 0.5f * t;
        const float along = std::max(std::abs(std::cos(angle)), std::abs(std::sin(angle)));
        const float diagonal =
            std::max(std::abs(std::cos(angle + PI / 4)), std::abs(std::sin(angle + PI / 4)));
        // Rays: near their axis a ray reaches far, off it hardly at all.
        const float reach = std::max(std::pow(along, 14.0f), 0.55f * std::pow(diagonal, 14.0f));
        const float glow = std::max(Clamp01(1 - d / 0.5f), Clamp01(1 - d / std::max(0.05f, reach)));
        if (glow < Dither(x, y) * 0.6f) return INDEX_BLACK;
        if (glow > 0.55f) return Lit(2, 0.95f);
        if (glow > 0.25f) return Lit(0, 0.75f + 0.3f * glow);
        return Lit(1, 0.6f + glow);
    });
}

// A dark rim round a shape, so that it stands out on any floor.
bool OnRim(float d, float width) {
    return d > 1 - width;
}

// A hazelnut: a round brown body, a rough paler cap on top, its shine going round.
void Nut(Picture& p, float t, const PaintOptions& o) {
    const float turn = 2 * PI * t;
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        const float bu = u / 0.92f, bv = (v - 0.06f) / 0.9f;
        const float d = std::sqrt(bu * bu + bv * bv);
        if (d >= 1) return INDEX_BLACK;
        if (OnRim(d, 0.12f)) return Lit(1, 0.12f);
        const float light = BallLight(bu, bv);
        // The cap: the top third, rough and paler.
        const float capLine = -0.35f + 0.08f * std::sin(bu * 9 + turn);
        if (bv < capLine) {
            const float rough = Hash(x / 2, y / 2, o.seed);
            return Lit(1, 0.35f + 0.45f * light + 0.15f * rough);
        }
        // A turning shine and the nut's fine stripes.
        const float shineU = 0.45f * std::cos(turn) - 0.2f, shineV = -0.1f;
        const float shine =
            std::exp(-((bu - shineU) * (bu - shineU) + (bv - shineV) * (bv - shineV)) / 0.03f);
        const float stripes = 0.06f * std::sin(bu * 14 + turn);
        if (shine > 0.55f) return Lit(2, 0.9f);
        return Lit(0, 0.28f + 0.55f * light + stripes);
    });
}

// A round white mint with stripes of the second colour turning round its middle.
void Mint(Picture& p, float t) {
    const float turn = 2 * PI * t / 4;
    EachPixel(p, [&](int, int, float u, float v) -> std::uint8_t {
        const float d = std::sqrt(u * u + v * v) / 0.95f;
        if (d >= 1) return INDEX_BLACK;
        if (OnRim(d, 0.1f)) return Lit(1, 0.2f);
        const float light = BallLight(u / 0.95f, v / 0.95f);
        const float angle = std::atan2(v, u) + turn;
        const bool stripe = d > 0.28f && std::sin(6 * angle + 3 * d) > 0.35f;
        if (light > 0.85f) return Lit(2, 0.98f);
        return stripe ? Lit(1, 0.45f + 0.35f * light) : Lit(0, 0.55f + 0.45f * light);
    });
}

// A sugar-coated sweet turning about its upright axis: round face-on, a narrow lens edge-on,
// its gloss sliding across as it turns.
void Sweet(Picture& p, float t) {
    const float width = 0.3f + 0.7f * std::abs(std::cos(PI * t));
    const float slide = 0.35f * std::sin(PI * t) * (std::cos(PI * t) < 0 ? -1.0f : 1.0f);
    EachPixel(p, [&](int, int, float u, float v) -> std::uint8_t {
        const float su = u / (0.92f * width), sv = v / 0.92f;
        const float d = std::sqrt(su * su + sv * sv);
        if (d >= 1) return INDEX_BLACK;
        if (OnRim(d, 0.1f / width * 0.6f + 0.04f)) return Lit(1, 0.2f);
        const float light = BallLight(std::clamp(su + slide, -1.0f, 1.0f), sv);
        if (light > 0.88f) return Lit(2, 0.98f);
        return Lit(0, 0.3f + 0.62f * light);
    });
}

// A glowing coin with a five-pointed star, turning on its upright axis; a halo round it.
void Token(Picture& p, float t) {
    const float width = 0.15f + 0.85f * std::abs(std::cos(PI * t));
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        const float r = std::sqrt(u * u + v * v);
        const float su = u / (0.72f * width), sv = v / 0.72f;
        const float d = std::sqrt(su * su + sv * sv);
        if (d >= 1) {
            // The halo: a dithered glow fading out to the border.
            const float glow = Clamp01((1 - r) * 2.2f);
            return glow > Dither(x, y) ? Lit(1, 0.5f + 0.4f * glow) : INDEX_BLACK;
        }
        if (OnRim(d, 0.16f)) return Lit(0, 0.45f);
        // The face shows a star, the back a ring.
        if (std::cos(PI * t) >= 0) {
            const float angle = std::atan2(sv, su) + PI / 2;
            const float starRadius =
                0.32f + 0.3f * std::pow(std::abs(std::cos(2.5f * angle)), 3.0f);
            if (d < starRadius) return Lit(2, 0.95f);
        } else if (d > 0.4f && d < 0.6f) {
            return Lit(2, 0.9f);
        }
        return Lit(0, 0.55f + 0.4f * BallLight(su * 0.7f, sv * 0.7f));
    });
}

// Distance from (u, v) to the segment a-b.
float Segment(float u, float v, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float k = Clamp01(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(u - ax - k * dx, v - ay - k * dy);
}

// A glowing orb with a lightning bolt and short rays about it.
void Orb(Picture& p, float t) {
    const float pulse = 0.9f + 0.1f * std::cos(2 * PI * t);
    EachPixel(p, [&](int x, int y, float u, float v) -> std::uint8_t {
        const float r = std::sqrt(u * u + v * v);
        const float angle = std::atan2(v, u);
        if (r > 0.62f * pulse) {
            const float rays = std::pow(std::abs(std::cos(4 * angle + PI * t)), 6.0f);
            const float glow = Clamp01((1 - r) * 2.5f) * (0.35f + 0.65f * rays);
            return glow > Dither(x, y) ? Lit(1, 0.55f + 0.4f * glow) : INDEX_BLACK;
        }
        const float bolt = std::min({Segment(u, v, 0.12f, -0.5f, -0.12f, 0.02f),
                                     Segment(u, v, -0.12f, 0.02f, 0.12f, -0.02f),
                                     Segment(u, v, 0.12f, -0.02f, -0.1f, 0.5f)});
        if (bolt < 0.07f) return Lit(2, 0.98f);
        const float light = BallLight(u / 0.62f, v / 0.62f);
        return Lit(0, 0.35f + 0.6f * light);
    });
}

// Arcs of lightning: branching random walks that wrap round the picture, over a dark glow.
void Arcs(Picture& p, const PaintOptions& o) {
    const int w = p.width, h = p.height;
    std::vector<float> glow(static_cast<std::size_t>(w * h), 0.0f);
    auto add = [&](int x, int y, float amount) {
        const int wx = ((x % w) + w) % w, wy = ((y % h) + h) % h;
        float& g = glow[static_cast<std::size_t>(wy * w + wx)];
        g = std::max(g, amount);
    };
    const int bolts = std::max(3, w / 16);
    for (int b = 0; b < bolts; ++b) {
        float x = Hash(b, 1, o.seed) * static_cast<float>(w),
              y = Hash(b, 2, o.seed) * static_cast<float>(h);
        float heading = 2 * PI * Hash(b, 3, o.seed);
        const int steps = w * 2;
        for (int s = 0; s < steps; ++s) {
            heading += (Hash(b * 977 + s, 4, o.seed) - 0.5f) * 1.6f;
            x += std::cos(heading);
            y += std::sin(heading);
            const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
            add(ix, iy, 1.0f);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx || dy)
                        add(ix + dx, iy + dy,
                            0.55f / static_cast<float>(std::abs(dx) + std::abs(dy)));
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float g = glow[static_cast<std::size_t>(y * w + x)];
            const float haze =
                Noise(static_cast<float>(x), static_cast<float>(y), 8, std::max(1, w / 8), o.seed);
            if (g >= 1.0f)
                p.At(x, y) = Lit(2, 0.97f);
            else if (g > 0.2f + 0.2f * Dither(x, y))
                p.At(x, y) = Lit(0, 0.7f + 0.3f * g);
            else
                p.At(x, y) = Lit(1, 0.45f + 0.35f * haze);
        }
}

// A bubble's skin: soft bands of colour that swirl, and a few gleams. Every term repeats at the
// edges: whole waves across, noise on whole cells.
void Bubble(Picture& p, const PaintOptions& o) {
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    const int cells = std::max(1, p.width / 8);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
            const float warp = Noise(static_cast<float>(x), static_cast<float>(y),
                                     w / static_cast<float>(cells), cells, o.seed);
            const float band = 0.5f + 0.5f * std::sin(2 * PI * (2 * u + v) + 5 * warp);
            const float gleam =
                std::pow(0.5f + 0.5f * std::sin(2 * PI * (u - 2 * v) + 3 * warp), 16.0f);
            if (gleam > 0.6f)
                p.At(x, y) = Lit(2, 0.95f);
            else if (band > 0.7f + 0.2f * Dither(x, y))
                p.At(x, y) = Lit(1, 0.5f + 0.3f * band);
            else
                p.At(x, y) = Lit(0, 0.45f + 0.35f * band);
        }
}

// A matchbox cover: a flame in the middle of a field with a border band.
void Cover(Picture& p) {
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    const int band = std::max(1, p.width / 8);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool border = x < band || y < band || x >= p.width - band || y >= p.height - band;
            const float u = (static_cast<float>(x) + 0.5f) / w - 0.5f,
                        v = (static_cast<float>(y) + 0.5f) / h - 0.5f;
            // A teardrop flame, pointed at the top.
            const float fv = (v + 0.05f) / 0.35f;
            const float halfWidth =
                fv < 0 ? 0.16f * (1 + fv) : 0.16f * std::sqrt(std::max(0.0f, 1 - fv * fv));
            const bool flame = fv > -1 && fv < 1 && std::abs(u) < halfWidth;
            const bool inner = flame && std::abs(u) < halfWidth * 0.45f && fv > -0.2f;
            p.At(x, y) = border  ? Lit(1, 0.75f)
                         : inner ? Lit(2, 0.95f)
                         : flame ? Lit(1, 0.85f)
                                 : Lit(0, 0.55f);
        }
}

} // namespace

const std::vector<std::string>& SpritePatterns() {
    static const std::vector<std::string> names{"puff", "fireball", "flash", "fire",  "star",
                                                "nut",  "mint",     "sweet", "token", "orb"};
    return names;
}

const std::vector<std::string>& EffectSurfacePatterns() {
    static const std::vector<std::string> names{"arcs", "bubble", "cover"};
    return names;
}

void PaintEffect(const std::string& name, Picture& p, int frame, int frames,
                 const PaintOptions& o) {
    const float t = static_cast<float>(frame) / static_cast<float>(std::max(1, frames));
    if (name == "puff")
        Puff(p, t, o);
    else if (name == "fireball")
        Fireball(p, t, o);
    else if (name == "flash")
        Flash(p, t, o);
    else if (name == "fire")
        Fire(p, t, o);
    else if (name == "star")
        Star(p, t, frames);
    else if (name == "nut")
        Nut(p, t, o);
    else if (name == "mint")
        Mint(p, t);
    else if (name == "sweet")
        Sweet(p, t);
    else if (name == "token")
        Token(p, t);
    else if (name == "orb")
        Orb(p, t);
    else if (name == "arcs")
        Arcs(p, o);
    else if (name == "bubble")
        Bubble(p, o);
    else if (name == "cover")
        Cover(p);
    else
        throw std::runtime_error("unknown effect pattern " + name);
}
