/*
 * Paints textures and window pictures by pattern name into a Picture built from the options'
 * colours. PaintTexture turns a frame number into a phase t and hands the picture to a painter for
 * the name: the glow, the label, the effects, the materials, or one of the small shaders run here
 * for every pixel. PaintWindow does the same for still window pictures, choosing among painters
 * that fill the background first and draw frame and text over it. TexturePatterns and
 * WindowPictures list the accepted names, so they must stay in step with the two dispatchers.
 * LatticeHash and ValueNoise supply repeatable noise: the same seed and place give the same value.
 */
#include "content/pictures/Painters.h"

#include "content/pictures/EffectPainters.h"
#include "content/pictures/Materials.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

// Gives a lattice point a fixed value from 0 to 1, both ends included. The two coordinates get
// different multipliers, so (1, 2) and (2, 1) do not simply share a value.
float LatticeHash(int x, int y, std::uint64_t seed) {
    std::uint64_t h = seed * 0x9E3779B97F4A7C15ull ^
                      (static_cast<std::uint64_t>(x) * 0xBF58476D1CE4E5B9ull) ^
                      (static_cast<std::uint64_t>(y) * 0x94D049BB133111EBull);
    // The result is read from the low 16 bits alone, so the high bits are folded down before and
    // after the multiplication.
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Blends the hashes of the four lattice points round (x, y), so the result stays within 0..1. It
// repeats every wrap * cell units on both axes. Neither cell nor wrap may be zero, since both are
// divisors.
float ValueNoise(float x, float y, float cell, int wrap, std::uint64_t seed) {
    const float fx = x / cell, fy = y / cell;
    // Floor, not truncation, keeps tx and ty in 0..1 left of zero: x = -1 with cell 2 gives fx =
    // -0.5, ix = -1 and tx = 0.5.
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // C++ remainders keep the sign of the dividend, hence the second step: with wrap 4, i = -1
    // gives -1, then 3.
    auto at = [&](int i, int j) {
        return LatticeHash(((i % wrap) + wrap) % wrap, ((j % wrap) + wrap) % wrap, seed);
    };
    // The smooth step has zero slope at both ends, so no crease shows where two cells meet.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

namespace {

constexpr float PI = std::numbers::pi_v<float>;

using Shader = float (*)(float u, float v, float t, float grain, std::uint64_t seed);

// Each surface pattern gives a shade of the first colour at (u, v) in 0..1 of the picture, at
// the phase t of its animation; `grain` is a little noise so no surface is flat.
float Solid(float, float, float, float grain, std::uint64_t) {
    // With grain from -0.5 to 0.5 this stays within 0.45..0.65, above the 0.4 at which
    // PaintTexture switches to the second colour.
    return 0.55f + 0.2f * grain;
}
// Four squares across and down. A full phase moves the board by four squares, an even number, so
// the animation closes. At u = 0.3, v = 0.1, t = 0 the square is (1, 0), an odd sum, and so dark.
float Checker(float u, float v, float t, float grain, std::uint64_t) {
    const int cx = static_cast<int>(std::floor((u + t) * 4)),
              cy = static_cast<int>(std::floor(v * 4));
    return ((cx + cy) % 2 ? 0.35f : 0.75f) + 0.1f * grain;
}
float Stripes(float u, float v, float t, float grain, std::uint64_t) {
    // Three whole waves along each axis make opposite edges match, and t shifts the wave by one
    // whole period per cycle.
    return 0.5f + 0.3f * std::sin(2 * PI * (3 * (u + v) - t)) + 0.1f * grain;
}
float Rings(float u, float v, float t, float grain, std::uint64_t) {
    const float r = std::hypot(u - 0.5f, v - 0.5f);
    // Subtracting t moves the rings outward, one ring spacing per cycle.
    return 0.5f + 0.35f * std::cos(2 * PI * (4 * r - t)) + 0.1f * grain;
}
float Noisy(float u, float v, float t, float, std::uint64_t seed) {
    // 64 units in cells of 8 make 8 cells across, the same as the wrap, so the noise meets itself
    // at the edges and after a full phase.
    return 0.2f + 0.7f * ValueNoise((u + t) * 64, v * 64, 8, 8, seed);
}

// A row in the table below is enough to add a surface: both the list of names and the lookup in
// PaintTexture walk it.
struct SurfacePattern {
    const char* name;
    Shader shader;
};
constexpr SurfacePattern SURFACES[] = {{"solid", Solid},
                                       {"checker", Checker},
                                       {"stripes", Stripes},
                                       {"rings", Rings},
                                       {"noise", Noisy}};

void Glow(Picture& p, float t, const PaintOptions& o, bool flame) {
    p.Fill(INDEX_BLACK);
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / w,
                        v = (static_cast<float>(y) + 0.5f) / h;
            float heat;
            if (flame) {
                // Tongues rising: hotter low and in the middle, flickering upwards with t.
                const float flicker = ValueNoise(u * 32, (v + t) * 32, 6, 6, o.seed);
                // Heat grows downwards, as v does, and falls off to the sides. At the bottom
                // middle it is 0.8 to 1.2; in a bottom corner 0 to 0.4.
                heat = (v * 1.2f) - std::abs(u - 0.5f) * 1.6f - 0.4f * flicker;
            } else {
                // A star that pulses with t.
                const float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
                const float angle = std::atan2(v - 0.5f, u - 0.5f);
                // Half a sine wave: the size goes from 0.55 to 0.9 and back over a cycle, and
                // never reaches zero, which the division below needs.
                const float size = 0.55f + 0.35f * std::sin(PI * t);
                // Four arms, turning a quarter turn per cycle, which brings each arm onto its
                // neighbour's place and closes the loop.
                heat = 1.0f - r / size + 0.2f * std::cos(4 * angle + 2 * PI * t);
            }
            // Cooler pixels keep the black fill. The hot core takes the third colour, the rest the
            // first, and the shade is capped at 1 from a heat of 0.7 on.
            if (heat > 0.02f) p.At(x, y) = Shade(heat > 0.6f ? 2 : 0, std::min(1.0f, 0.3f + heat));
        }
    }
}

void Label(Picture& p, int frame, int frames, const PaintOptions& o) {
    p.Fill(Shade(0, 0.5f));
    const int border = std::max(1, p.width / 16);
    p.FillRect(0, 0, p.width, border, Shade(1, 0.3f));
    p.FillRect(0, p.height - border, p.width, p.height, Shade(1, 0.3f));
    p.FillRect(0, 0, border, p.height, Shade(1, 0.3f));
    p.FillRect(p.width - border, 0, p.width, p.height, Shade(1, 0.3f));
    std::string text = o.lines.empty() ? "" : o.lines[0];
    // Animated labels carry their frame number, counted from 1; without a text the number stands
    // alone.
    if (frames > 1) {
        if (!text.empty()) text += ' ';
        text += std::to_string(frame + 1);
    }
    const int size = std::max(6, p.height / 3);
    DrawText(p, text, p.width / 2, (p.height - size) / 2, size, true, o.colours[2], true);
}

void Gradient(Picture& p, int ramp, float from, float to) {
    for (int y = 0; y < p.height; ++y)
        p.FillRect(0, y, p.width, y + 1,
                   Shade(ramp, from + (to - from) * static_cast<float>(y) /
                                          static_cast<float>(std::max(1, p.height - 1))));
}

void Frame(Picture& p, int thickness, std::uint8_t index) {
    p.FillRect(0, 0, p.width, thickness, index);
    p.FillRect(0, p.height - thickness, p.width, p.height, index);
    p.FillRect(0, 0, thickness, p.height, index);
    p.FillRect(p.width - thickness, 0, p.width, p.height, index);
}

void Title(Picture& p, const PaintOptions& o) {
    Gradient(p, 0, 0.2f, 0.75f);
    Frame(p, std::max(2, p.width / 100), Shade(1, 0.8f));
    const int big = std::max(8, p.height / 10), small = std::max(6, p.height / 24);
    int y = p.height / 4;
    for (std::size_t i = 0; i < o.lines.size(); ++i) {
        const int size = i == 0 ? big : small;
        // The shadow, two pixels right and down, has to go first so that the text covers it.
        DrawText(p, o.lines[i], p.width / 2 + 2, y + 2, size, i == 0, Rgb{0.05f, 0.05f, 0.1f},
                 true);
        DrawText(p, o.lines[i], p.width / 2, y, size, i == 0, o.colours[2], true);
        // At a height of 480 the heading is 48 high and starts at 120; the next line starts at
        // 216, and the 20-high lines then follow every 30.
        y += size + size / 2 + (i == 0 ? big / 2 : 0);
    }
}

void Panel(Picture& p, const PaintOptions& o) {
    p.Fill(Shade(0, 0.25f));
    Frame(p, std::max(1, std::min(p.width, p.height) / 40), Shade(1, 0.75f));
    // An eighth of the height, held between 6 and 18: a height of 80 gives 10, and 200 gives 18.
    const int size = std::max(6, std::min(p.height / 8, 18));
    int y = size / 2 + 2;
    for (const std::string& line : o.lines) {
        DrawText(p, line, size / 2 + 3, y, size, false, o.colours[2], false);
        y += size + size / 3;
    }
}

void Icon(Picture& p, const PaintOptions& o) {
    p.Fill(o.transparent ? INDEX_GREEN : Shade(0, 0.2f));
    const float cx = static_cast<float>(p.width) / 2, cy = static_cast<float>(p.height) / 2;
    const float r = std::min(cx, cy) * 0.9f;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // A disc with a darker rim at least one pixel wide. For 32 x 32 the radius is 14.4 and
            // the rim 1.8; inside it the shade falls from 0.75 at the centre to about 0.49.
            if (d < r)
                p.At(x, y) = d > r - std::max(1.0f, r / 8) ? Shade(1, 0.25f)
                                                           : Shade(1, 0.75f - 0.3f * d / r);
        }
    if (!o.lines.empty()) {
        const int size = std::max(6, p.height / 2);
        DrawText(p, o.lines[0], p.width / 2, (p.height - size) / 2, size, true, o.colours[2], true);
    }
}

// A screen's background under text the game draws itself: the screen's name small, bottom
// right, clear of the game's headings and tables.
void Backdrop(Picture& p, const PaintOptions& o) {
    Gradient(p, 0, 0.15f, 0.6f);
    Frame(p, std::max(2, p.width / 100), Shade(1, 0.8f));
    if (!o.lines.empty()) {
        const int size = std::max(6, p.height / 32);
        // Counted up from the bottom edge past the frame: at 640 x 480 the size is 15 and the text
        // starts at y = 440.
        DrawText(p, o.lines[0], p.width * 5 / 6, p.height - p.width / 100 - 4 - 2 * size, size,
                 true, o.colours[2], true);
    }
}

// A push button with its label, raised, or pushed in (darker, the label a little down and right).
void Button(Picture& p, const PaintOptions& o, bool pushed) {
    p.Fill(Shade(0, pushed ? 0.35f : 0.6f));
    const int bevel = std::max(2, std::min(p.width, p.height) / 16);
    const std::uint8_t light = Shade(0, 0.95f), dark = Shade(0, 0.1f);
    // Swapping light and dark turns the raised look into a sunken one. The bottom and right strips
    // are drawn last and so own the corners they share with the top and left.
    p.FillRect(0, 0, p.width, bevel, pushed ? dark : light);
    p.FillRect(0, 0, bevel, p.height, pushed ? dark : light);
    p.FillRect(0, p.height - bevel, p.width, p.height, pushed ? light : dark);
    p.FillRect(p.width - bevel, 0, p.width, p.height, pushed ? light : dark);
    if (!o.lines.empty()) {
        const int size = std::max(6, p.height / 3);
        const int shift = pushed ? std::max(1, bevel / 2) : 0;
        DrawText(p, o.lines[0], p.width / 2 + shift, (p.height - size) / 2 + shift, size, true,
                 o.colours[2], true);
    }
}

} // namespace

// Built once, on the first call; the reference stays good for the rest of the program. The three
// names added by hand are matched by hand in PaintTexture too.
const std::vector<std::string>& TexturePatterns() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const SurfacePattern& s : SURFACES)
            all.push_back(s.name);
        for (const std::string& m : MaterialPatterns())
            all.push_back(m);
        all.insert(all.end(), {"spark", "flame", "label"});
        all.insert(all.end(), SpritePatterns().begin(), SpritePatterns().end());
        all.insert(all.end(), EffectSurfacePatterns().begin(), EffectSurfacePatterns().end());
        return all;
    }();
    return names;
}

const std::vector<std::string>& WindowPictures() {
    static const std::vector<std::string> names{"title",    "panel",  "icon",
                                                "backdrop", "button", "pressed"};
    return names;
}

// Throws std::runtime_error for an empty size, a frame outside 0..frames - 1 or an unknown name.
// Names are tried in the order of the checks below, so one present in two groups goes to the
// earlier.
Picture PaintTexture(const std::string& pattern, int width, int height, int frame, int frames,
                     const PaintOptions& o) {
    if (width < 1 || height < 1 || frames < 1 || frame < 0 || frame >= frames)
        throw std::runtime_error("bad picture size or frame");
    Picture p(width, height, o.colours);
    // The phase stops short of 1: four frames give 0, 0.25, 0.5 and 0.75, so frame 0 follows the
    // last without a repeated picture.
    const float t = static_cast<float>(frame) / static_cast<float>(frames);
    if (pattern == "spark" || pattern == "flame") {
        Glow(p, t, o, pattern == "flame");
        return p;
    }
    if (pattern == "label") {
        Label(p, frame, frames, o);
        return p;
    }
    if (std::find(SpritePatterns().begin(), SpritePatterns().end(), pattern) !=
            SpritePatterns().end() ||
        std::find(EffectSurfacePatterns().begin(), EffectSurfacePatterns().end(), pattern) !=
            EffectSurfacePatterns().end()) {
        PaintEffect(pattern, p, frame, frames, o);
        return p;
    }
    if (std::find(MaterialPatterns().begin(), MaterialPatterns().end(), pattern) !=
        MaterialPatterns().end()) {
        PaintMaterial(pattern, p, t, o);
        return p;
    }
    for (const SurfacePattern& s : SURFACES) {
        if (pattern != s.name) continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
                // Grain that repeats with the picture, as the patterns do.
                const float grain =
                    ValueNoise(static_cast<float>(x), static_cast<float>(y), 2,
                               width % 2 ? 1 << 20 : std::max(1, width / 2), o.seed) -
                    0.5f;
                // Adding 0.35 below lifts the dark parts so the second colour stays visible: a
                // dark checker square of 0.35 is painted at 0.7.
                const float shade = s.shader(u, v, t, grain, o.seed);
                // Dark parts of a pattern take the second colour, the rest the first.
                p.At(x, y) = shade < 0.4f ? Shade(1, shade + 0.35f) : Shade(0, shade);
            }
        return p;
    }
    throw std::runtime_error("unknown texture pattern " + pattern);
}

// Throws std::runtime_error for an empty size or a kind not handled below. The kind "pressed" is
// the button painted pushed in.
Picture PaintWindow(const std::string& kind, int width, int height, const PaintOptions& o) {
    if (width < 1 || height < 1) throw std::runtime_error("bad picture size");
    Picture p(width, height, o.colours);
    // What the game shows at the 640 x 480 display's size, the small display shows halved.
    if (kind != "icon") p.textGrid = 2;
    if (kind == "title")
        Title(p, o);
    else if (kind == "panel")
        Panel(p, o);
    else if (kind == "icon")
        Icon(p, o);
    else if (kind == "backdrop")
        Backdrop(p, o);
    else if (kind == "button" || kind == "pressed")
        Button(p, o, kind == "pressed");
    else
        throw std::runtime_error("unknown window picture " + kind);
    return p;
}
