/*
 * Paints surface textures pixel by pixel from a material's name. PaintMaterial finds the
 * material's function in a table, hands it a Px for each pixel, and turns the Texel it answers
 * into a palette index through Step and Shade. A material keeps no state between pixels: its
 * answer follows from the Px alone, so the same seed, size and phase give the same picture. The
 * materials draw on shared helpers (Hash, Torus, Fbm, Worley) whose lattices wrap round, which
 * lets a pattern built on them continue across opposite edges. Tests within a material run in
 * order of priority, the first that returns deciding the pixel.
 */
#include "content/pictures/Materials.h"

#include "content/pictures/Painters.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The same numbers on every machine: a hash of a lattice point.
float Hash(int i, int j, std::uint64_t seed) {
    // The casts through uint32 keep a negative coordinate from spreading its sign over the upper
    // half. The unsigned products may overflow and simply wrap, the same everywhere.
    std::uint64_t h =
        seed * 0x9E3779B97F4A7C15ull ^
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) * 0xBF58476D1CE4E5B9ull) ^
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(j)) * 0x94D049BB133111EBull);
    // Multiplying carries changes upward only, while the result is taken from the low 16 bits, so
    // these shifts fold the high bits back down.
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    // Both ends are possible: 0xFFFF gives exactly 1. Callers that scale this to an index or a
    // position must allow for it, as Planks and Books do.
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// In C++ the remainder takes the sign of i, hence the second step: for i = -1 and n = 4 it goes
// -1, 3, 3. n must be positive.
int Wrap(int i, int n) {
    return ((i % n) + n) % n;
}

// Taking the floor keeps the result from going negative: -0.25 gives 0.75.
float Fraction(float x) {
    return x - std::floor(x);
}

// Smooth value noise in 0..1 on the torus: nu by nv lattice cells across one unit of u and v.
float Torus(float u, float v, int nu, int nv, std::uint64_t seed) {
    const float fx = u * static_cast<float>(nu), fy = v * static_cast<float>(nv);
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Wrapping the lattice indices makes the noise repeat: with nu = 4 and u = 0.9, fx is 3.6, so
    // the pixel blends column 3 with column 4, which is column 0 again.
    auto at = [&](int i, int j) { return Hash(Wrap(i, nu), Wrap(j, nv), seed); };
    // The smoothstep weights have no slope at the lattice lines, so neighbouring cells join
    // without a crease. A quarter of the way across, the weight is about 0.16.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Octaves of it, n cells across at the first, each octave twice as fine and half as strong.
float Fbm(float u, float v, int n, int octaves, std::uint64_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling a whole number of cells keeps every octave periodic. The seed moves on with
        // each octave so that the finer ones don't repeat the first one's values.
        sum += weight * Torus(u, v, n << o, n << o, seed + static_cast<std::uint64_t>(o) * 7919);
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the summed weights (1.75 for three octaves) brings the result back to 0..1. At
    // least one octave is needed, or this is 0 / 0. Averaging draws values towards 0.5, so a
    // threshold such as 0.77 picks out small patches.
    return sum / total;
}

// Cells round scattered points on the torus: the distances (in cells) to the nearest point and
// the next, and the nearest point's cell.
struct Cells {
    float nearest, next;
    // Runs from 0 to n * n - 1 and is taken after wrapping, so the two parts of a cell cut by the
    // picture's edge share one id and thus one hashed shade.
    int id;
    float dx, dy; // from the nearest point, in cells
};

Cells Worley(float u, float v, int n, std::uint64_t seed) {
    const float fx = u * static_cast<float>(n), fy = v * static_cast<float>(n);
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    // 9 lies beyond any distance the 3 x 3 search can find, so the first points tested replace
    // both values.
    Cells c{9, 9, 0, 0, 0};
    for (int j = iy - 1; j <= iy + 1; ++j)
        for (int i = ix - 1; i <= ix + 1; ++i) {
            const int wi = Wrap(i, n), wj = Wrap(j, n);
            // The jitter comes from the wrapped cell but the place from the unwrapped one, so a
            // point beyond the edge is measured where its repeat lies. Offsets of 0.15 to 0.85
            // keep points of adjoining cells at least 0.3 apart.
            const float px = static_cast<float>(i) + 0.15f + 0.7f * Hash(wi, wj, seed);
            const float py = static_cast<float>(j) + 0.15f + 0.7f * Hash(wi, wj, seed + 1);
            const float d = std::hypot(fx - px, fy - py);
            if (d < c.nearest) {
                // The old nearest must move down to next before c is overwritten, since the
                // assignment below reads c.next again.
                c.next = c.nearest;
                c = {d, c.next, wj * n + wi, fx - px, fy - py};
            } else if (d < c.next) {
                c.next = d;
            }
        }
    return c;
}

// The distance on the torus between two points of the unit square, the v axis stretched.
float TorusDistance(float u0, float v0, float u1, float v1, float stretch = 1.0f) {
    float du = u0 - u1, dv = v0 - v1;
    // Subtracting the nearest whole number leaves the short way round: from 0.9 to 0.1 the
    // difference of 0.8 becomes -0.2.
    du -= std::round(du);
    dv -= std::round(dv);
    return std::hypot(du, dv * stretch);
}

// A colour and its brightness, before rounding. The materials here use ramps 0 to 2. The shade may
// stray outside 0..1 as light and shadow are added up, because Step clamps it at the end.
struct Texel {
    int ramp;
    float shade;
};

// One pixel's question: where it is, in pixels and in 0..1 of the picture.
struct Px {
    int x, y, w, h;
    // u and v are taken at the pixel's centre, so they stay strictly between 0 and 1. t is the
    // animation phase; Screen and Shutter alone read it, the other materials look the same at
    // every phase.
    float u, v, t;
    std::uint64_t seed;
};

using Material = std::function<Texel(const Px&)>;

// Wood at (u, v): grain along v, rings bending round two knots, dark late wood in each ring.
Texel WoodAt(float u, float v, std::uint64_t seed) {
    const float warp = Fbm(u, v, 2, 3, seed) - 0.5f;
    // Four whole rings across, so that the ring count still matches where u wraps. The warp shifts
    // a line by less than half a ring.
    float s = u * 4 + 0.9f * warp;
    float knotCore = 9;
    for (int k = 0; k < 2; ++k) {
        const float ku = Hash(k, 1, seed + 3), kv = Hash(k, 2, seed + 3);
        // The stretch of 0.45 makes distance along v count for less, so knots come out a little
        // over twice as long along the grain as across it.
        const float d = TorusDistance(u, v, ku, kv, 0.45f);
        // Each knot pushes the ring count up by as much as half a ring close by and fades within a
        // few hundredths, which bends the rings round it.
        s += 0.5f * std::exp(-d / 0.05f);
        knotCore = std::min(knotCore, d);
    }
    if (knotCore < 0.03f) return {1, 0.35f + 4 * knotCore};
    const float ring = Fraction(s);
    // Many cells across and two along give long thin streaks that follow the grain.
    const float streak = Torus(u, v, 24, 2, seed + 9) - 0.5f;
    // The last 22 hundredths of each ring are the dark late wood. Before that the shade sinks with
    // the square of the ring, from 0.66 to about 0.55, streaks aside.
    if (ring > 0.78f) return {1, 0.62f + 0.1f * streak};
    return {0, 0.66f - 0.18f * ring * ring + 0.12f * streak};
}

Texel Wood(const Px& p) {
    return WoodAt(p.u, p.v, p.seed);
}

// Floorboards along v: dark joints down the sides and one end joint per board, each board at
// its own place.
Texel Planks(const Px& p) {
    // The width must be at least the number of boards, or bw is zero and the divisions below fail.
    // A width the count divides evenly leaves no narrow strip at the right.
    const int boards = p.w >= 64 ? 4 : 2;
    const int bw = p.w / boards;
    const int b = p.x / bw, bx = p.x % bw;
    const int joint = static_cast<int>(Hash(b, 0, p.seed) * static_cast<float>(p.h));
    // by counts rows below the board's end joint and wraps, so the board runs on from the bottom
    // edge to the top. A hash of exactly 1 puts the joint at p.h, which wraps to row 0.
    const int by = Wrap(p.y - joint, p.h);
    if (bx == 0 || by == 0) return {1, 0.3f};
    Texel t =
        WoodAt(static_cast<float>(bx) / static_cast<float>(p.w) + 0.31f * static_cast<float>(b),
               p.v, p.seed + 101 * static_cast<std::uint64_t>(b));
    // Shifts each board as a whole by up to 0.05 either way, so that neighbours differ even where
    // their grain is alike.
    t.shade += 0.1f * (Hash(b, 1, p.seed) - 0.5f);
    // Light just after a joint and shadow just before the next one give the boards rounded edges.
    // The joints themselves have already returned.
    if (bx == 1 || by == 1) t.shade += 0.1f;
    if (bx == bw - 1 || by == p.h - 1) t.shade -= 0.1f;
    return t;
}

Texel Metal(const Px& p) {
    // Two cells across against one for every two rows stretch the noise into horizontal brushing.
    // The minimum of 2 keeps the lattice valid in very low pictures.
    const float streaks = Torus(p.u, p.v, 2, std::max(2, p.h / 2), p.seed) - 0.5f;
    const float fine = Torus(p.u, p.v, 4, std::max(2, p.h), p.seed + 1) - 0.5f;
    const float mottle = Fbm(p.u, p.v, 2, 2, p.seed + 2) - 0.5f;
    return {0, 0.6f + 0.22f * streaks + 0.1f * fine + 0.14f * mottle};
}

Texel Paint(const Px& p) {
    const float chips = Fbm(p.u, p.v, 3, 4, p.seed + 3);
    // Chips show the second colour. The narrow range just below, 0.75 to 0.77, outlines them in
    // dark paint, so the higher threshold must be tested first.
    if (chips > 0.77f) return {1, 0.55f + 0.2f * (Hash(p.x, p.y, p.seed) - 0.5f)};
    if (chips > 0.75f) return {0, 0.4f};
    return {0, 0.62f + 0.1f * (Fbm(p.u, p.v, 4, 3, p.seed) - 0.5f)};
}

Texel Chrome(const Px& p) {
    const float wobble = 0.12f * (Torus(p.u, p.v, 2, 2, p.seed) - 0.5f);
    // Two whole waves down the height meet at the edges. Cubing the band narrows its bright part:
    // halfway, at 0.5, the shade is only about 0.43.
    const float band = 0.5f + 0.5f * std::cos(2 * PI * (2 * p.v + wobble));
    return {0, 0.35f + 0.65f * band * band * band};
}

Texel Concrete(const Px& p) {
    // Large slabs get a one-pixel border on all four sides, so two repeats side by side show a
    // joint two pixels wide.
    if (p.w >= 128 && (p.x == 0 || p.y == 0 || p.x == p.w - 1 || p.y == p.h - 1)) return {1, 0.35f};
    const float n = Fbm(p.u, p.v, 4, 4, p.seed);
    float shade = 0.6f + 0.3f * (n - 0.5f);
    // Shifting the sample point by noise makes the stains ragged. The shift repeats at the edges
    // itself, so the stains still do.
    const float wu = 0.25f * (Fbm(p.u, p.v, 2, 2, p.seed + 7) - 0.5f);
    const float stain = Fbm(p.u + wu, p.v - wu, 2, 3, p.seed + 11);
    if (stain > 0.7f) return {1, 0.55f - (stain - 0.7f) * 1.5f};
    // A darker fringe in the first colour, for values from 0.64 to 0.7, softens the step into the
    // stain.
    if (stain > 0.64f) shade -= 0.08f;
    if (Hash(p.x, p.y, p.seed + 2) < 0.02f) shade -= 0.2f;
    return {0, shade};
}

Texel Rock(const Px& p) {
    const int n = p.w >= 128 ? 5 : p.w >= 64 ? 4 : 2;
    const Cells c = Worley(p.u, p.v, n, p.seed);
    // On the border between two cells both points are equally far, so a small difference marks the
    // gap between stones. Leaves finds its gaps the same way.
    if (c.next - c.nearest < 0.1f) return {1, 0.25f};
    const float n2 = Fbm(p.u, p.v, 4, 3, p.seed + 5) - 0.5f;
    // Rounded stones: lighter towards their points, lit from the top left.
    return {0, 0.5f + 0.25f * (Hash(c.id, 0, p.seed) - 0.5f) - 0.2f * c.nearest +
                   0.12f * (-c.dx - c.dy) * 0.5f + 0.2f * n2};
}

Texel Bricks(const Px& p) {
    // Odd rows are shifted, so the bond meets at top and bottom when the number of rows is even:
    // 64 pixels give four rows of 16.
    const int rows = std::max(2, p.h / 16);
    const int rh = p.h / rows;
    const int perRow = 2;
    const int bw = p.w / perRow;
    const int row = p.y / rh, yy = p.y % rh;
    // The shift wraps within the row, so a brick cut by the right edge continues at the left. With
    // p.w = 64, pixel 50 of row 1 becomes 2, in column 0, and shares that brick's hashed shade.
    const int xx = (p.x + (row % 2) * (bw / 2)) % p.w;
    const int col = xx / bw, xb = xx % bw;
    const int m = std::max(1, rh / 8);
    if (yy < m) return {1, 0.42f}; // in the shadow of the brick above
    if (xb < m) return {1, 0.55f};
    float shade = 0.58f + 0.16f * (Hash(col, row, p.seed) - 0.5f) +
                  0.12f * (Fbm(p.u, p.v, 8, 2, p.seed + 1) - 0.5f);
    // Light on the first rows past the mortar and shadow on the last make the brick stand out. The
    // amounts add up at the corners.
    if (yy == m) shade += 0.12f;
    if (yy == rh - 1) shade -= 0.14f;
    if (xb == m) shade += 0.06f;
    if (xb == bw - 1) shade -= 0.08f;
    if (Hash(p.x, p.y, p.seed + 2) < 0.05f) shade -= 0.12f;
    return {0, shade};
}

Texel TilesOf(const Px& p, bool chequer) {
    // From 64 pixels the count across is even, which lets a chequer repeat from left to right.
    // Below that there is one tile across. Tiles are square by width, so a taller picture holds
    // more rows.
    const int n = p.w >= 128 ? 4 : p.w >= 64 ? 2 : 1;
    const int tw = p.w / n;
    const int tx = p.x / tw, ty = p.y / tw, xb = p.x % tw, yb = p.y % tw;
    const int g = std::max(1, tw / 16);
    if (xb < g || yb < g) return {1, yb < g ? 0.5f : 0.58f};
    const int ramp = chequer && (tx + ty) % 2 ? 2 : 0;
    float shade = 0.64f + 0.08f * (Hash(tx, ty, p.seed) - 0.5f) +
                  0.06f * (Fbm(p.u, p.v, 4, 2, p.seed + 1) - 0.5f);
    // The highlight starts where the grout ends. At 128 pixels a tile is 32 wide, with grout on
    // pixels 0 and 1 and the highlight on pixel 2.
    if (xb < g + std::max(1, tw / 24) || yb < g + std::max(1, tw / 24)) shade += 0.14f;
    if (xb == tw - 1 || yb == tw - 1) shade -= 0.16f;
    return {ramp, shade};
}

Texel Carpet(const Px& p) {
    return {0, 0.56f + 0.2f * (Fbm(p.u, p.v, 4, 3, p.seed) - 0.5f) +
                   0.2f * (Hash(p.x, p.y, p.seed + 1) - 0.5f)};
}

// Threads t pixels wide, crossing over and under.
float Weave(const Px& p) {
    // The result is an offset for the caller to add to its shade, at most 0.09 either way. Below
    // 64 pixels a thread is one pixel.
    const int t = std::max(1, p.w / 32);
    const bool over = ((p.x / t) + (p.y / t)) % 2 == 0;
    return (over ? 0.06f : -0.06f) + 0.06f * (Hash(p.x / t, p.y / t, p.seed) - 0.5f);
}

Texel Cloth(const Px& p) {
    return {0, 0.6f + Weave(p) + 0.1f * (Fbm(p.u, p.v, 2, 2, p.seed + 3) - 0.5f)};
}

Texel Check(const Px& p) {
    const int bands = p.w >= 16 ? 4 : 2;
    // Multiplying before dividing keeps the bands even in whole numbers: at 16 pixels, x = 5 gives
    // 20 / 16 = 1, a coloured band. Where two bands cross, the shade is darker.
    const bool across = (p.x * bands / p.w) % 2 == 1, down = (p.y * bands / p.h) % 2 == 1;
    const float weave = p.w >= 16 ? Weave(p) : 0.0f;
    if (across && down) return {2, 0.42f + weave};
    if (across || down) return {2, 0.66f + weave};
    return {0, 0.66f + weave};
}

Texel Wallpaper(const Px& p) {
    const int stripes = p.w >= 64 ? 8 : 4;
    const int sw = p.w / stripes;
    const int s = p.x / sw, sx = p.x % sw;
    if (sx == 0 && p.w >= 64) return {1, 0.6f};
    if (s % 2 == 0 && p.w >= 32) {
        // A small diamond in every other stripe, staggered down the wall.
        const float cx = (static_cast<float>(s) + 0.5f) / static_cast<float>(stripes);
        // s is even here, so s / 2 alternates from one patterned stripe to the next: stripes 0 and
        // 4 sit at 0.25, stripes 2 and 6 at 0.75.
        const float cy = (s / 2) % 2 ? 0.75f : 0.25f;
        float dy = p.v - cy;
        dy -= std::round(dy);
        // Adding the two distances instead of taking the root gives a diamond. It reaches 0.38 of
        // a stripe to each side, so it stays clear of the stripe's edges.
        const float d = std::abs(p.u - cx) * static_cast<float>(stripes) +
                        std::abs(dy) * static_cast<float>(stripes) * 0.7f;
        if (d < 0.38f) return {2, 0.62f + (dy < 0 ? 0.1f : -0.05f)};
    }
    return {0, (s % 2 ? 0.58f : 0.66f) + 0.04f * (Fbm(p.u, p.v, 4, 2, p.seed) - 0.5f)};
}

// Slanting reflections: bands of (u + v), which repeat at the edges.
bool Reflection(float u, float v) {
    // Crossing an edge adds or takes a whole 1 from u + v, which leaves the fraction, and so the
    // bands, unchanged.
    const float d = Fraction(u + v);
    return (d > 0.12f && d < 0.2f) || (d > 0.26f && d < 0.29f);
}

Texel Glass(const Px& p) {
    if (Reflection(p.u, p.v)) return {0, 0.92f};
    return {0, 0.64f + 0.1f * (Fbm(p.u, p.v, 2, 2, p.seed) - 0.5f)};
}

Texel Rust(const Px& p) {
    // Separate seeds for the two shifts push the patches in unrelated directions, which breaks up
    // their outlines.
    const float wu = 0.3f * (Fbm(p.u, p.v, 2, 2, p.seed + 1) - 0.5f);
    const float wv = 0.3f * (Fbm(p.u, p.v, 2, 2, p.seed + 2) - 0.5f);
    const float r = Fbm(p.u + wu, p.v + wv, 3, 4, p.seed + 3);
    if (r > 0.53f) return {0, 0.5f + (r - 0.53f) * 0.8f + 0.24f * (Hash(p.x, p.y, p.seed) - 0.5f)};
    // The thin range from 0.5 to 0.53 draws a dark rim between rust and the streaked metal in the
    // second colour.
    if (r > 0.5f) return {0, 0.3f};
    return {1, 0.6f + 0.16f * (Torus(p.u, p.v, 2, std::max(2, p.h / 2), p.seed + 4) - 0.5f)};
}

Texel Dirt(const Px& p) {
    const float wu = 0.35f * (Fbm(p.u, p.v, 2, 2, p.seed + 1) - 0.5f);
    const float n = Fbm(p.u + wu, p.v - wu, 3, 4, p.seed + 2);
    const int cells = std::max(2, p.w / 8);
    const Cells c = Worley(p.u, p.v, cells, p.seed + 3);
    // The hash is taken per cell, so somewhat under half of the cells hold a pebble and the rest
    // stay bare earth.
    if (Hash(c.id, 7, p.seed) > 0.55f) {
        if (c.nearest < 0.28f) return {1, 0.68f - c.nearest};
        // dy is positive below the point, so this crescent is the pebble's shadow on its lower
        // side.
        if (c.nearest < 0.36f && c.dy > 0) return {0, 0.3f};
    }
    if (Hash(p.x, p.y, p.seed + 4) < 0.04f) return {0, 0.3f};
    return {0, 0.55f + 0.35f * (n - 0.5f)};
}

Texel Cardboard(const Px& p) {
    const int flute = std::max(2, p.w / 16);
    float shade = 0.62f + 0.1f * (Fbm(p.u, p.v, 3, 3, p.seed) - 0.5f);
    if (p.x % flute == 0) shade -= 0.07f;
    if (Fbm(p.u, p.v, 2, 2, p.seed + 5) > 0.68f) shade -= 0.08f;
    return {0, shade};
}

Texel Leaves(const Px& p) {
    const int n = p.w >= 64 ? 6 : 3;
    const Cells c = Worley(p.u, p.v, n, p.seed);
    if (c.next - c.nearest < 0.08f) return {1, 0.28f};
    const float tilt = Hash(c.id, 3, p.seed) - 0.5f;
    // This is the distance to a straight line through the leaf's point, turned by up to one radian
    // either way. With no tilt it is |dx|, an upright vein.
    const float vein = std::abs(c.dx * std::cos(tilt * 2) + c.dy * std::sin(tilt * 2));
    if (vein < 0.04f && c.nearest < 0.4f) return {0, 0.8f};
    return {0, 0.7f - 0.55f * c.nearest + 0.12f * (Hash(c.id, 4, p.seed) - 0.5f)};
}

Texel Books(const Px& p) {
    // Spines from the left, the last one ending at the right edge.
    int x0 = 0, k = 0, width = 0;
    // Every pixel walks the shelf again from the left. The widths hang on k and the seed, so all
    // pixels agree on where each spine stands.
    for (;; ++k) {
        const int minimum = std::max(1, p.w / 12), spread = std::max(1, p.w / 12);
        width = minimum + static_cast<int>(Hash(k, 0, p.seed) * static_cast<float>(spread));
        // A remainder too narrow for another book goes to this one, which also ends the walk at
        // the right edge. At 48 pixels the minimum is 4: a book from 40 with width 5 would leave
        // 3, so it becomes 8 wide.
        if (p.w - (x0 + width) < minimum) width = p.w - x0;
        if (p.x < x0 + width) break;
        x0 += width;
    }
    // 2.99 rather than 3 keeps a hash of exactly 1 at index 2.
    const int ramp = static_cast<int>(Hash(k, 1, p.seed) * 2.99f);
    float shade = 0.45f + 0.25f * Hash(k, 2, p.seed);
    if (p.x == x0) shade -= 0.2f;
    if (p.x == x0 + 1 && width > 2) shade += 0.12f;
    // The shift puts the two title bands at 0.15 to 0.2 and 0.8 to 0.85 of the height. Their
    // colour is the third, which is why a spine that draws it takes the second instead.
    const float band = Fraction(p.v - 0.15f);
    if ((band < 0.05f || (band > 0.65f && band < 0.7f)) && width > 2) return {2, 0.85f};
    return {ramp == 2 ? 1 : ramp, shade};
}

Texel Blueprint(const Px& p) {
    const int grid = std::max(2, p.w / 8);
    const float cu = p.u - 0.5f, cv = p.v - 0.5f;
    // One pixel in units of u, so that line widths stay about the same in pixels at any size.
    const float px = 1.0f / static_cast<float>(p.w);
    const bool circle = std::abs(std::hypot(cu, cv) - 0.22f) < px * 0.8f;
    const bool box = (std::abs(std::abs(cu) - 0.36f) < px * 0.6f && std::abs(cv) < 0.3f) ||
                     (std::abs(std::abs(cv) - 0.3f) < px * 0.6f && std::abs(cu) < 0.36f);
    if (circle || box) return {0, 0.98f};
    if (p.x % grid == 0 || p.y % grid == 0) return {0, 0.74f};
    return {0, 0.5f + 0.08f * (Fbm(p.u, p.v, 2, 2, p.seed) - 0.5f)};
}

Texel Grill(const Px& p) {
    const int period = std::max(2, p.h / 8);
    const int k = p.y % period, bar = std::max(1, period / 2);
    // Each bar darkens downwards from 0.85. At 64 rows the period is 8, and the four rows of a bar
    // run 0.85, 0.76, 0.68, 0.59 before the dark slot.
    if (k < bar) return {0, 0.85f - 0.35f * static_cast<float>(k) / static_cast<float>(bar)};
    return {1, 0.15f};
}

Texel Screen(const Px& p) {
    // The phase in thousandths moves the seed, so each frame has its own snow. t must not be
    // negative, since it is converted to an unsigned number.
    const std::uint64_t frame = static_cast<std::uint64_t>(p.t * 1000.0f);
    const float snow = Hash(p.x, p.y, p.seed + frame);
    return {0, 0.25f + 0.7f * snow - (p.y % 2 ? 0.1f : 0.0f)};
}

Texel Door(const Px& p) {
    const int f = std::max(1, p.w / 16);
    // The frame the same all round, so that the door's edges meet.
    if (p.x < f || p.x >= p.w - f || p.y < f || p.y >= p.h - f) return {1, 0.62f};
    // The leaf: two panels side by side, a short one above a tall one, sunk in.
    const float u = p.u, v = p.v;
    // Tested before the panels because the knob overlaps the right-hand one. Halving the v
    // distance makes it cover twice as large a share of the height as of the width.
    const float knob = std::hypot((u - 0.84f) * 1.0f, (v - 0.55f) * 0.5f);
    if (knob < 0.035f) return {2, knob < 0.02f ? 0.9f : 0.6f};
    // The leaf's wood in the first colour alone: the second is the frame's.
    Texel t = WoodAt(u * 0.25f, v, p.seed);
    if (t.ramp != 0) t = {0, t.shade - 0.2f};
    const float e = 1.5f / static_cast<float>(p.w);
    for (const float left : {0.14f, 0.54f}) {
        const float right = left + 0.32f;
        for (const auto& [top, bottom] : {std::pair{0.1f, 0.32f}, std::pair{0.4f, 0.9f}}) {
            if (u < left || u > right || v < top || v > bottom) continue;
            // Dark at the top and left, light at the bottom and right: the reverse of Bricks, so
            // the panels look sunk in instead of raised.
            if (u < left + e || v < top + e) return {0, t.shade - 0.22f};
            if (u > right - e || v > bottom - e) return {0, t.shade + 0.12f};
            t.shade += 0.05f;
        }
    }
    return t;
}

Texel Window(const Px& p) {
    const int f = std::max(1, p.w / 12);
    // The middle is taken from the width for both bars, so the cross is centred in a square
    // picture.
    const int mid = p.w / 2;
    const bool frame = p.x < f || p.y < f || p.x >= p.w - f || p.y >= p.h - f ||
                       std::abs(p.x - mid) < std::max(1, f / 2) ||
                       std::abs(p.y - mid) < std::max(1, f / 2);
    if (frame) return {1, 0.85f};
    // A shadow inside the frame along the top and the left of each pane.
    const bool shadow = p.x < 2 * f / 1 - f / 2 || p.y < 2 * f - f / 2 ||
                        (p.x >= mid && p.x < mid + f) || (p.y >= mid && p.y < mid + f);
    // The factor 0.7 spreads the bands so that two sets cross the window. It breaks their repeat
    // at the edges, but the frame covers those.
    if (Reflection(p.u * 0.7f, p.v * 0.7f)) return {0, 0.95f};
    return {0, 0.85f - 0.3f * p.v - (shadow ? 0.12f : 0.0f)};
}

// A sectional door: horizontal panels, each lit along its top and in shadow along its bottom,
// with a row of small windows across the second. Frame by frame it rolls up: at phase t the
// bottom t of its height is the dark opening and the panels have slid up by as much.
Texel Shutter(const Px& p) {
    // At t = 0.25 and 64 rows the opening takes the lowest 16. At t = 1 it takes the whole
    // picture.
    const int open = static_cast<int>(p.t * static_cast<float>(p.h));
    if (p.y >= p.h - open) return {1, 0.05f};
    const int panels = std::max(2, p.h / 16);
    const int ph = p.h / panels;
    // Adding the opening's height slides the panels up: with 16 rows open, the top row shows what
    // was row 16. The windows go by k and so move with their panel.
    const int k = (p.y + open) / ph, y = (p.y + open) % ph;
    if (y == 0) return {1, 0.3f};
    if (k == 1 && p.w >= 32) {
        const int pane = p.w / 4, px = p.x % pane;
        if (px > pane / 6 && px < pane - pane / 6 && y > ph / 4 && y < ph - ph / 4)
            return {2, 0.75f - 0.3f * static_cast<float>(y) / static_cast<float>(ph)};
    }
    float shade = 0.62f + 0.06f * (Fbm(p.u, p.v, 4, 2, p.seed) - 0.5f);
    if (y == 1) shade += 0.15f;
    if (y >= ph - 2) shade -= 0.15f;
    if (y == ph / 2 && p.h >= 64) shade -= 0.06f;
    return {0, shade};
}

// A framed picture: sky, a sun and hills.
Texel Painting(const Px& p) {
    const int f = std::max(1, p.w / 10);
    if (p.x < f || p.y < f || p.x >= p.w - f || p.y >= p.h - f)
        return {1, p.x < f / 2 || p.y < f / 2 ? 0.8f : 0.5f};
    // The sun keeps within the middle half of the width. Its lower edge, at 0.38, stays above the
    // highest possible hill at 0.42, so the two don't meet.
    const float sunU = 0.25f + 0.5f * Hash(0, 0, p.seed), sunV = 0.3f;
    if (std::hypot(p.u - sunU, p.v - sunV) < 0.08f) return {2, 0.95f};
    // One whole sine wave and noise on four wrapped cells bring the skyline back to the same
    // height at both sides.
    const float hill = 0.58f + 0.12f * std::sin(2 * PI * (p.u + Hash(1, 0, p.seed))) +
                       0.08f * (Torus(p.u, 0.0f, 4, 1, p.seed) - 0.5f);
    if (p.v > hill)
        return {2, 0.5f - 0.25f * (p.v - hill) + 0.05f * (Hash(p.x, p.y, p.seed) - 0.5f)};
    return {0, 0.85f - 0.3f * p.v};
}

Texel Cheese(const Px& p) {
    const Cells c = Worley(p.u, p.v, std::max(2, p.w / 6), p.seed);
    // The upper half of a hole is darker, as if shaded by its rim.
    if (c.nearest < 0.26f) return {0, c.dy < 0 ? 0.38f : 0.5f};
    return {0, 0.7f + 0.06f * (Fbm(p.u, p.v, 2, 2, p.seed) - 0.5f)};
}

Texel Stain(const Px& p) {
    // Doubling the distance makes r equal 1 at the middle of each side. The noise moves it by up
    // to 0.2 and so gives the blot its ragged outline.
    const float r =
        std::hypot(p.u - 0.5f, p.v - 0.5f) * 2 + 0.4f * (Fbm(p.u, p.v, 3, 3, p.seed) - 0.5f);
    if (r < 0.7f) return {1, 0.3f + 0.35f * r + 0.08f * (Hash(p.x, p.y, p.seed) - 0.5f)};
    if (r < 0.85f) return {1, 0.58f};
    return {0, 0.6f + 0.1f * (Fbm(p.u, p.v, 4, 2, p.seed + 1) - 0.5f)};
}

Texel Light(const Px& p) {
    const float r = std::hypot(p.u - 0.5f, p.v - 0.5f) * 2;
    if (r < 0.5f) return {0, 1.0f - 0.2f * r};
    if (r < 0.7f) return {0, 0.8f};
    if (r < 0.82f) return {1, 0.45f};
    return {1, 0.7f};
}

Texel Lens(const Px& p) {
    const float r = std::hypot(p.u - 0.5f, p.v - 0.5f) * 2;
    if (r > 0.9f) return {1, 0.5f};
    // The ring falls from 0.95 at its inner edge to 0.45 at its outer one, which rounds it off.
    if (r > 0.72f) return {1, 0.95f - 0.5f * (r - 0.72f) / 0.18f};
    if (std::hypot(p.u - 0.4f, p.v - 0.38f) < 0.12f) return {0, 1.0f};
    return {0, 0.82f - 0.2f * r};
}

const std::map<std::string, Material>& Materials() {
    // Built once, on the first call. The map is sorted, so MaterialPatterns lists the names
    // alphabetically, and a new material needs just an entry here to be both listed and paintable.
    static const std::map<std::string, Material> all{
        {"wood", Wood},
        {"planks", Planks},
        {"metal", Metal},
        {"paint", Paint},
        {"chrome", Chrome},
        {"concrete", Concrete},
        {"rock", Rock},
        {"bricks", Bricks},
        {"tiles", [](const Px& p) { return TilesOf(p, false); }},
        {"chequer", [](const Px& p) { return TilesOf(p, true); }},
        {"carpet", Carpet},
        {"cloth", Cloth},
        {"check", Check},
        {"wallpaper", Wallpaper},
        {"glass", Glass},
        {"rust", Rust},
        {"dirt", Dirt},
        {"cardboard", Cardboard},
        {"leaves", Leaves},
        {"books", Books},
        {"blueprint", Blueprint},
        {"grill", Grill},
        {"screen", Screen},
        {"door", Door},
        {"window", Window},
        {"stain", Stain},
        {"light", Light},
        {"lens", Lens},
        {"shutter", Shutter},
        {"painting", Painting},
        {"cheese", Cheese},
    };
    return all;
}

// Eleven shades a colour: the picture's colours stay few.
float Step(float shade) {
    // Small differences show only where they cross a step: 0.64 becomes 0.6 and 0.66 becomes 0.7.
    // Clamping first takes care of shades pushed past either end.
    return std::round(std::clamp(shade, 0.0f, 1.0f) * 10.0f) / 10.0f;
}

} // namespace

const std::vector<std::string>& MaterialPatterns() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, material] : Materials())
            all.push_back(name);
        return all;
    }();
    return names;
}

void PaintMaterial(const std::string& name, Picture& picture, float t, const PaintOptions& o) {
    const auto found = Materials().find(name);
    // The name is checked before any pixel is written, so an unknown material leaves the picture
    // as it was.
    if (found == Materials().end()) throw std::runtime_error("unknown material " + name);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Px p{x,
                       y,
                       picture.width,
                       picture.height,
                       (static_cast<float>(x) + 0.5f) / static_cast<float>(picture.width),
                       (static_cast<float>(y) + 0.5f) / static_cast<float>(picture.height),
                       t,
                       o.seed};
            const Texel texel = found->second(p);
            picture.At(x, y) = Shade(texel.ramp, Step(texel.shade));
        }
}
