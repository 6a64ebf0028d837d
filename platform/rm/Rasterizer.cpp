#include "platform/rm/Rasterizer.h"

#include "platform/rm/TextureMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TVEK_WIDE_VECTORS 1
#endif

namespace platform {
namespace {

// Plane gradients of one attribute over a triangle.
struct Gradient {
    float dx = 0.0f, dy = 0.0f;
};

// std::clamp without branches (NaN passes through, as with std::clamp).
float Clamp(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

// The longest stretch of a perspective run between two exact texture positions.
constexpr int CHUNK = 16;

// The first pixel whose centre is at or right of (below) the edge: ceil(edge - 0.5), without a
// library call. Edges lie within the clip rectangle give or take a little.
int FirstCentre(float edge) {
    const float at = Clamp(edge - 0.5f, -1.0e6f, 1.0e6f);
    const int whole = static_cast<int>(at);
    return static_cast<float>(whole) < at ? whole + 1 : whole;
}

constexpr float COORDINATE_LIMIT = 1.0e6f;
constexpr float FIXED_ONE = 65536.0f;

// A value in 16.16 fixed point, taken modulo 2^32: positions on a texture whose sides are
// powers of two wrap exactly so. Out of range values (and NaN) are clamped first, so the cast
// is always defined.
std::uint32_t ToFixed(float value) {
    // Written so that NaN comes out as the lower bound.
    const float scaled = std::min(std::max(value * FIXED_ONE, -9.0e18f), 9.0e18f);
    return static_cast<std::uint32_t>(
        static_cast<std::int64_t>(scaled > -9.0e18f ? scaled : -9.0e18f));
}

// A step in 16.16 fixed point, saturated to what 32 bits hold.
std::uint32_t ToFixedStep(float value) {
    const float scaled = Clamp(value * FIXED_ONE, -2147483520.0f, 2147483520.0f);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled == scaled ? scaled : 0.0f));
}

// An edge's x in 16.16 fixed point, row by row from its first row (the first whose centre is
// at or below its top corner).
struct EdgeWalk {
    std::int64_t x = 0, step = 0;

    static EdgeWalk Start(const RasterVertex& top, const RasterVertex& bottom, int row) {
        const float dy = bottom.y - top.y;
        // Steeper than any edge on the screen can be, a slope changes nothing and stays finite.
        const float slope =
            dy != 0.0f ? Clamp((bottom.x - top.x) / dy, -COORDINATE_LIMIT, COORDINATE_LIMIT) : 0.0f;
        const float x = top.x + (static_cast<float>(row) + 0.5f - top.y) * slope;
        return {static_cast<std::int64_t>(x * FIXED_ONE),
                static_cast<std::int64_t>(slope * FIXED_ONE)};
    }
    std::int64_t At(int row, int firstRow) const { return x + (row - firstRow) * step; }
    // The first pixel whose centre is at or right of x: ceil(x - 0.5).
    static int FirstCentre(std::int64_t x) { return static_cast<int>((x + 32767) >> 16); }
};

// An attribute in 16.16 fixed point over the pixel grid, modulo 2^32: its value at the centre
// of a reference pixel near the triangle and its steps along x and y. Attributes keep their
// range at every pixel drawn, so the wrapping never shows; the steps' rounding adds up to
// well under a hundredth of a unit across the screen.
struct Plane {
    std::uint32_t at = 0, dx = 0, dy = 0;
    std::uint32_t row = 0; // the value at x = 0 on the row being drawn

    void Begin(int referenceX) { row = at - static_cast<std::uint32_t>(referenceX) * dx; }
    void NextRow() { row += dy; }
    std::uint32_t At(int x) const { return row + static_cast<std::uint32_t>(x) * dx; }
};

#if defined(__SSE2__)
// ToFixed of four values, each on its own: the rare lanes the fast conversion cannot take.
__attribute__((noinline)) __m128i ToFixedEach(__m128 values) {
    alignas(16) float exact[4];
    alignas(16) std::uint32_t out[4];
    _mm_store_ps(exact, values);
    for (int k = 0; k < 4; ++k)
        out[k] = ToFixed(exact[k]);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(out));
}

// ToFixed of four values: the 32-bit conversion gives what ToFixed gives for lanes within 32
// bits once those from 2^31 up are taken down by 2^32 (exactly: they are whole numbers); any
// other lane takes the long way.
inline __m128i ToFixedLanes(__m128 values) {
    const __m128 scaled = _mm_mul_ps(values, _mm_set1_ps(FIXED_ONE));
    const __m128 upper = _mm_cmpge_ps(scaled, _mm_set1_ps(2147483648.0f));
    const __m128 lowered = _mm_sub_ps(scaled, _mm_and_ps(upper, _mm_set1_ps(4294967296.0f)));
    const __m128 inRange = _mm_and_ps(_mm_cmplt_ps(lowered, _mm_set1_ps(2147483648.0f)),
                                      _mm_cmpge_ps(lowered, _mm_set1_ps(-2147483648.0f)));
    if (_mm_movemask_ps(inRange) != 0xF) return ToFixedEach(values);
    return _mm_cvttps_epi32(lowered);
}

// ToFixedStep of four values: saturated, NaN as 0.
__m128i ToFixedStepLanes(__m128 values) {
    __m128 s = _mm_mul_ps(values, _mm_set1_ps(FIXED_ONE));
    s = _mm_and_ps(s, _mm_cmpord_ps(s, s));
    s = _mm_min_ps(_mm_max_ps(s, _mm_set1_ps(-2147483520.0f)), _mm_set1_ps(2147483520.0f));
    return _mm_cvttps_epi32(s);
}

// Four planes at once, lane k for attribute k, by the same steps as one plane alone (so with the
// same values): from their corners' values a0, a1, a2 and the offset added at the reference
// pixel. Kept in registers: lanes written one by one and read as a vector would stall.
void FourPlanes(__m128 a0, __m128 a1, __m128 a2, __m128 offset, float x10, float y10, float x20,
                float y20, float inverseArea, float rx, float ry, Plane* out) {
    const __m128 d10 = _mm_sub_ps(a1, a0);
    const __m128 d20 = _mm_sub_ps(a2, a0);
    const __m128 inverse = _mm_set1_ps(inverseArea);
    const __m128 dx = _mm_mul_ps(
        _mm_sub_ps(_mm_mul_ps(d10, _mm_set1_ps(y20)), _mm_mul_ps(d20, _mm_set1_ps(y10))), inverse);
    const __m128 dy = _mm_mul_ps(
        _mm_sub_ps(_mm_mul_ps(d20, _mm_set1_ps(x10)), _mm_mul_ps(d10, _mm_set1_ps(x20))), inverse);
    const __m128 at = _mm_add_ps(_mm_add_ps(_mm_add_ps(a0, _mm_mul_ps(dx, _mm_set1_ps(rx))),
                                            _mm_mul_ps(dy, _mm_set1_ps(ry))),
                                 offset);
    __m128i values = ToFixedLanes(at), xSteps = ToFixedStepLanes(dx), ySteps = ToFixedStepLanes(dy);
    for (int k = 0; k < 4; ++k) {
        out[k] = Plane{static_cast<std::uint32_t>(_mm_cvtsi128_si32(values)),
                       static_cast<std::uint32_t>(_mm_cvtsi128_si32(xSteps)),
                       static_cast<std::uint32_t>(_mm_cvtsi128_si32(ySteps))};
        values = _mm_srli_si128(values, 4);
        xSteps = _mm_srli_si128(xSteps, 4);
        ySteps = _mm_srli_si128(ySteps, 4);
    }
}
#endif

// Eight 32-bit lanes (AVX2) where the processor has them; chosen once, at start.
bool HasWideVectors() {
#if defined(TVEK_WIDE_VECTORS)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
const bool wideVectorsPresent = HasWideVectors();
bool wideVectorsUsed = wideVectorsPresent;

// 1/k for the steps between the ends of a perspective run.
constexpr auto STEP_INVERSES = [] {
    std::array<float, CHUNK> inverses{};
    for (int k = 1; k < CHUNK; ++k)
        inverses[k] = 1.0f / static_cast<float>(k);
    return inverses;
}();

// A batch of up to SIZE runs of a perspective row, run k from start + k CHUNK to CHUNK pixels on
// or to the row's end: their texture positions divided by depth and 1/depth at their first
// pixels, their lengths less one and the inverses of those; then the texture positions at their
// first pixels and their steps, in fixed point.
struct RunBatch {
    static constexpr int SIZE = 32;
    alignas(32) float u[SIZE], v[SIZE], q[SIZE], steps[SIZE], inverses[SIZE];
    alignas(32) std::uint32_t fu[SIZE], fv[SIZE], fdu[SIZE], fdv[SIZE];
    int start = 0, count = 0;

    // The runs from x on, x moved past them and su, sv, sq with it; lanes past the runs, up to a
    // multiple of `lanes` (SIZE is a multiple of eight), repeat the last run.
    void Take(int& x, int last, float& su, float& sv, float& sq, float du, float dv, float dq,
              int lanes) {
        start = x;
        count = 0;
        while (x < last && count < SIZE) {
            const int n = std::min(CHUNK, last - x);
            u[count] = su;
            v[count] = sv;
            q[count] = sq;
            steps[count] = static_cast<float>(n - 1);
            inverses[count] = STEP_INVERSES[n - 1];
            ++count;
            x += n;
            if (x < last) {
                const auto whole = static_cast<float>(n);
                sq += dq * whole;
                su += du * whole;
                sv += dv * whole;
            }
        }
        for (int k = count; k % lanes != 0; ++k) {
            u[k] = u[count - 1];
            v[k] = v[count - 1];
            q[k] = q[count - 1];
            steps[k] = steps[count - 1];
            inverses[k] = inverses[count - 1];
        }
    }

    // Once the ends are worked out, x past the batch: only the row's last run can be of one
    // pixel, its position alone.
    void EndAlone(int x) {
        if (x - start != (count - 1) * CHUNK + 1) return;
        const int k = count - 1;
        const float distance = 1.0f / q[k];
        fu[k] = ToFixed(u[k] * distance);
        fv[k] = ToFixed(v[k] * distance);
        fdu[k] = fdv[k] = 0;
    }
};

#if defined(TVEK_WIDE_VECTORS)
// ToFixed of eight values, as ToFixedLanes does four.
__attribute__((target("avx2"))) inline __m256i ToFixedLanesWide(__m256 values) {
    const __m256 scaled = _mm256_mul_ps(values, _mm256_set1_ps(FIXED_ONE));
    const __m256 upper = _mm256_cmp_ps(scaled, _mm256_set1_ps(2147483648.0f), _CMP_GE_OS);
    const __m256 lowered =
        _mm256_sub_ps(scaled, _mm256_and_ps(upper, _mm256_set1_ps(4294967296.0f)));
    const __m256 inRange =
        _mm256_and_ps(_mm256_cmp_ps(lowered, _mm256_set1_ps(2147483648.0f), _CMP_LT_OS),
                      _mm256_cmp_ps(lowered, _mm256_set1_ps(-2147483648.0f), _CMP_GE_OS));
    if (_mm256_movemask_ps(inRange) != 0xFF)
        return _mm256_setr_m128i(ToFixedEach(_mm256_castps256_ps128(values)),
                                 ToFixedEach(_mm256_extractf128_ps(values, 1)));
    return _mm256_cvttps_epi32(lowered);
}

// ToFixedStep of eight values: saturated, NaN as 0.
__attribute__((target("avx2"))) inline __m256i ToFixedStepLanesWide(__m256 values) {
    __m256 s = _mm256_mul_ps(values, _mm256_set1_ps(FIXED_ONE));
    s = _mm256_and_ps(s, _mm256_cmp_ps(s, s, _CMP_ORD_Q));
    s = _mm256_min_ps(_mm256_max_ps(s, _mm256_set1_ps(-2147483520.0f)),
                      _mm256_set1_ps(2147483520.0f));
    return _mm256_cvttps_epi32(s);
}

// The ends of runs 0 to count - 1 (rounded up to eight; see RunBatch::Take), eight at a time by
// the same operations in the same order as four at a time there (no fused multiply-adds), so
// with the same values.
__attribute__((target("avx2"))) void
PerspectiveEndsWide(int count, const float* u, const float* v, const float* q, const float* steps,
                    const float* inverses, float du, float dv, float dq, std::uint32_t* fu,
                    std::uint32_t* fv, std::uint32_t* fdu, std::uint32_t* fdv) {
    const __m256 uStep = _mm256_set1_ps(du), vStep = _mm256_set1_ps(dv), qStep = _mm256_set1_ps(dq);
    for (int k = 0; k < count; k += 8) {
        const __m256 lu = _mm256_load_ps(u + k), lv = _mm256_load_ps(v + k),
                     lq = _mm256_load_ps(q + k);
        const __m256 n = _mm256_load_ps(steps + k);
        const __m256 endQ = _mm256_add_ps(lq, _mm256_mul_ps(qStep, n));
        const __m256 both = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(lq, endQ));
        const __m256 tu = _mm256_mul_ps(_mm256_mul_ps(lu, endQ), both);
        const __m256 tv = _mm256_mul_ps(_mm256_mul_ps(lv, endQ), both);
        const __m256 inverse = _mm256_load_ps(inverses + k);
        const __m256 endU =
            _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(lu, _mm256_mul_ps(uStep, n)), lq), both);
        const __m256 endV =
            _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(lv, _mm256_mul_ps(vStep, n)), lq), both);
        _mm256_store_si256(reinterpret_cast<__m256i*>(fu + k), ToFixedLanesWide(tu));
        _mm256_store_si256(reinterpret_cast<__m256i*>(fv + k), ToFixedLanesWide(tv));
        _mm256_store_si256(reinterpret_cast<__m256i*>(fdu + k),
                           ToFixedStepLanesWide(_mm256_mul_ps(_mm256_sub_ps(endU, tu), inverse)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(fdv + k),
                           ToFixedStepLanesWide(_mm256_mul_ps(_mm256_sub_ps(endV, tv), inverse)));
    }
}
#endif

#if defined(__SSE2__)
// The runs of a perspective row from first to last on a texture that wraps by masks: each run's
// texture positions at its ends worked out four runs at a time, by the same operations on the
// same values as one run at a time, then runs(start, count, u, v, u steps, v steps) for each
// batch of them: run k of the batch from start + k CHUNK to CHUNK pixels on or to last.
template <typename Runs>
void PerspectiveRuns(int first, int last, float su, float sv, float sq, float du, float dv,
                     float dq, Runs& runs) {
    RunBatch batch;
    float *u = batch.u, *v = batch.v, *q = batch.q, *steps = batch.steps,
          *inverses = batch.inverses;
    std::uint32_t *fu = batch.fu, *fv = batch.fv, *fdu = batch.fdu, *fdv = batch.fdv;
#if defined(TVEK_WIDE_VECTORS)
    const bool wide = wideVectorsUsed;
#else
    constexpr bool wide = false;
#endif
    for (int x = first; x < last;) {
        batch.Take(x, last, su, sv, sq, du, dv, dq, wide ? 8 : 4);
        const int count = batch.count;
#if defined(TVEK_WIDE_VECTORS)
        if (wide)
            PerspectiveEndsWide(count, u, v, q, steps, inverses, du, dv, dq, fu, fv, fdu, fdv);
#endif
        const __m128 uStep = _mm_set1_ps(du), vStep = _mm_set1_ps(dv), qStep = _mm_set1_ps(dq);
        for (int k = 0; k < count && !wide; k += 4) {
            const __m128 lu = _mm_load_ps(u + k), lv = _mm_load_ps(v + k), lq = _mm_load_ps(q + k);
            const __m128 n = _mm_load_ps(steps + k);
            // One division gives both ends: 1/a = b/(ab) and 1/b = a/(ab).
            const __m128 endQ = _mm_add_ps(lq, _mm_mul_ps(qStep, n));
            const __m128 both = _mm_div_ps(_mm_set1_ps(1.0f), _mm_mul_ps(lq, endQ));
            const __m128 tu = _mm_mul_ps(_mm_mul_ps(lu, endQ), both);
            const __m128 tv = _mm_mul_ps(_mm_mul_ps(lv, endQ), both);
            const __m128 inverse = _mm_load_ps(inverses + k);
            auto endOf = [&](__m128 at, __m128 step) {
                return _mm_mul_ps(_mm_mul_ps(_mm_add_ps(at, _mm_mul_ps(step, n)), lq), both);
            };
            _mm_store_si128(reinterpret_cast<__m128i*>(fu + k), ToFixedLanes(tu));
            _mm_store_si128(reinterpret_cast<__m128i*>(fv + k), ToFixedLanes(tv));
            _mm_store_si128(
                reinterpret_cast<__m128i*>(fdu + k),
                ToFixedStepLanes(_mm_mul_ps(_mm_sub_ps(endOf(lu, uStep), tu), inverse)));
            _mm_store_si128(
                reinterpret_cast<__m128i*>(fdv + k),
                ToFixedStepLanes(_mm_mul_ps(_mm_sub_ps(endOf(lv, vStep), tv), inverse)));
        }
        batch.EndAlone(x);
        runs(batch.start, count, fu, fv, fdu, fdv);
    }
}
#endif

// The start of the repeat of period that holds position (position >= 0 after it).
float RepeatStart(float position, float period) {
    const float repeats = std::clamp(position / period, -1.0e9f, 1.0e9f);
    const auto whole = static_cast<float>(static_cast<std::int64_t>(repeats));
    return (whole > repeats ? whole - 1.0f : whole) * period;
}

std::uint16_t ToDepth(float depth) {
    return static_cast<std::uint16_t>(std::clamp(depth, 0.0f, 65535.0f));
}

std::uint16_t Pack565(float r, float g, float b) {
    return static_cast<std::uint16_t>(static_cast<int>(r * 31.0f + 0.5f) << 11 |
                                      static_cast<int>(g * 63.0f + 0.5f) << 5 |
                                      static_cast<int>(b * 31.0f + 0.5f));
}

bool IsPowerOfTwo(int n) {
    return (n & (n - 1)) == 0;
}

#if defined(TVEK_WIDE_VECTORS)
// The rows of a triangle for the fills that walk them on their own: the edges and planes as the
// general loop has them at its first row. Untextured and shaded, 16-bit targets: the channels r,
// g, b; 8-bit: the shade in r, whose entries run on by one from the first. Linearly textured:
// the texture's u and v in r and g.
struct ShadedRows {
    int top, bottom, middleRow;
    std::int64_t xLong, longStep, xShort, shortStep, lowerX, lowerStep;
    bool longLeft;
    int clipLeft, clipRight, rowWidth;
    std::uint8_t* pixelRow;
    std::uint16_t* depthRow;
    std::size_t pitch, width;
    Plane z, r, g, b;
    std::uint8_t firstEntry;
    std::uint32_t maxShade;
};

// The edges of ShadedRows walked down its rows, one call a row from the top: each row's pixels
// [first, last) within the clip, none when first >= last.
struct RowSpans {
    std::int64_t xLong, xShort, shortStep;

    explicit RowSpans(const ShadedRows& s)
        : xLong(s.xLong), xShort(s.xShort), shortStep(s.shortStep) {}
    void Next(const ShadedRows& s, int j, int& first, int& last) {
        if (j == s.middleRow) {
            xShort = s.lowerX;
            shortStep = s.lowerStep;
        }
        const std::int64_t xLeft = s.longLeft ? xLong : xShort;
        const std::int64_t xRight = s.longLeft ? xShort : xLong;
        first = std::max(EdgeWalk::FirstCentre(xLeft), s.clipLeft);
        last = std::min(EdgeWalk::FirstCentre(xRight), s.clipRight);
        xLong += s.longStep;
        xShort += shortStep;
    }
};

// Lanes 0 to n - 1 of a run of eight set: the eight words from LIVE_LANES + 8 - n.
constexpr std::uint16_t LIVE_LANES[16] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0};

// The first n of eight 16-bit lanes set (all eight for n from 8 up).
__attribute__((target("avx2"))) inline __m128i LiveLanes(int n) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(LIVE_LANES + 8 - std::min(n, 8)));
}

// Eight depths against the stored ones at zAt, in the first n lanes (the rest kept): those at
// most the stored ones are written, and their lanes returned set.
__attribute__((target("avx2"))) inline __m128i TestDepths(std::uint16_t* zAt, __m128i depths,
                                                          int n) {
    auto* at = reinterpret_cast<__m128i*>(zAt);
    const __m128i stored = _mm_loadu_si128(at);
    const __m128i live = LiveLanes(n);
    const __m128i pass =
        _mm_and_si128(_mm_cmpeq_epi16(_mm_min_epu16(depths, stored), depths), live);
    _mm_storeu_si128(at, _mm_blendv_epi8(stored, depths, pass));
    return pass;
}

std::uint16_t Gouraud565(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>((r >> 16 & 0xF800u) | (g >> 21 & 0x07E0u) | b >> 27);
}

// Eight pixels at a time in one vector per attribute; the same pixels as the general loop.
// No lambdas here: their bodies would not get the wider instructions.
template <bool Indexed>
__attribute__((target("avx2"))) void DrawShadedRowsWide(const ShadedRows& s) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i zLanes = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s.z.dx)), lanes);
    const __m256i rLanes = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s.r.dx)), lanes);
    const __m256i gLanes = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s.g.dx)), lanes);
    const __m256i bLanes = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s.b.dx)), lanes);
    const __m256i zEight = _mm256_set1_epi32(static_cast<int>(s.z.dx * 8));
    const __m256i rEight = _mm256_set1_epi32(static_cast<int>(s.r.dx * 8));
    const __m256i gEight = _mm256_set1_epi32(static_cast<int>(s.g.dx * 8));
    const __m256i bEight = _mm256_set1_epi32(static_cast<int>(s.b.dx * 8));
    const __m256i five = _mm256_set1_epi32(0xF800), six = _mm256_set1_epi32(0x07E0);
    const __m256i base = _mm256_set1_epi32(s.firstEntry);
    RowSpans spans(s);
    std::uint8_t* pixelRow = s.pixelRow;
    std::uint16_t* depthRow = s.depthRow;
    // The four planes side by side: their values at x = 0 on the row and their steps.
    __m128i rowValues = _mm_setr_epi32(static_cast<int>(s.z.row), static_cast<int>(s.r.row),
                                       static_cast<int>(s.g.row), static_cast<int>(s.b.row));
    const __m128i rowSteps = _mm_setr_epi32(static_cast<int>(s.z.dy), static_cast<int>(s.r.dy),
                                            static_cast<int>(s.g.dy), static_cast<int>(s.b.dy));
    const __m128i xSteps = _mm_setr_epi32(static_cast<int>(s.z.dx), static_cast<int>(s.r.dx),
                                          static_cast<int>(s.g.dx), static_cast<int>(s.b.dx));
    const __m256i one = _mm256_set1_epi32(1), two = _mm256_set1_epi32(2),
                  three = _mm256_set1_epi32(3);
    for (int j = s.top; j < s.bottom; ++j, rowValues = _mm_add_epi32(rowValues, rowSteps),
             pixelRow += s.pitch, depthRow += s.width) {
        int first, last;
        spans.Next(s, j, first, last);
        if (first >= last) continue;
        auto* row16 = reinterpret_cast<std::uint16_t*>(pixelRow);
        // The planes at the run's first pixel, then each across eight lanes.
        const __m256i at = _mm256_castsi128_si256(
            _mm_add_epi32(rowValues, _mm_mullo_epi32(_mm_set1_epi32(first), xSteps)));
        __m256i z = _mm256_add_epi32(_mm256_broadcastd_epi32(_mm256_castsi256_si128(at)), zLanes);
        __m256i r = _mm256_add_epi32(_mm256_permutevar8x32_epi32(at, one), rLanes);
        __m256i g = _mm256_setzero_si256(), b = g;
        if constexpr (!Indexed) {
            g = _mm256_add_epi32(_mm256_permutevar8x32_epi32(at, two), gLanes);
            b = _mm256_add_epi32(_mm256_permutevar8x32_epi32(at, three), bLanes);
        }
        int x = first;
        // The lanes past the run's end keep what they hold; eight must stay on the row.
        const int wideEnd = std::min(last, s.rowWidth - 7);
        for (; x < wideEnd; x += 8) {
            const __m256i depth = _mm256_srli_epi32(z, 16);
            __m256i colour;
            if constexpr (Indexed)
                colour = _mm256_add_epi32(_mm256_srli_epi32(r, 16), base);
            else
                colour = _mm256_or_si256(
                    _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(r, 16), five),
                                    _mm256_and_si256(_mm256_srli_epi32(g, 21), six)),
                    _mm256_srli_epi32(b, 27));
            // Depths in the low half, colours in the high one, each in pixel order.
            const __m256i words =
                _mm256_permute4x64_epi64(_mm256_packus_epi32(depth, colour), 0xD8);
            const __m128i depths = _mm256_castsi256_si128(words);
            const __m128i mask = TestDepths(depthRow + x, depths, last - x);
            const __m128i pixels = _mm256_extracti128_si256(words, 1);
            if constexpr (Indexed) {
                auto* at = reinterpret_cast<__m128i*>(pixelRow + x);
                _mm_storel_epi64(at, _mm_blendv_epi8(_mm_loadl_epi64(at),
                                                     _mm_packus_epi16(pixels, pixels),
                                                     _mm_packs_epi16(mask, mask)));
            } else {
                auto* at = reinterpret_cast<__m128i*>(row16 + x);
                _mm_storeu_si128(at, _mm_blendv_epi8(_mm_loadu_si128(at), pixels, mask));
            }
            z = _mm256_add_epi32(z, zEight);
            r = _mm256_add_epi32(r, rEight);
            if constexpr (!Indexed) {
                g = _mm256_add_epi32(g, gEight);
                b = _mm256_add_epi32(b, bEight);
            }
        }
        if (x >= last) continue;
        // Near the target's right side: pixel by pixel.
        alignas(16) std::uint32_t rowAt[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rowAt), rowValues);
        const Plane pz{0, s.z.dx, 0, rowAt[0]}, pr{0, s.r.dx, 0, rowAt[1]},
            pg{0, s.g.dx, 0, rowAt[2]}, pb{0, s.b.dx, 0, rowAt[3]};
        for (; x < last; ++x) {
            const auto depth = static_cast<std::uint16_t>(pz.At(x) >> 16);
            if (depth > depthRow[x]) continue;
            depthRow[x] = depth;
            if constexpr (Indexed)
                pixelRow[x] =
                    static_cast<std::uint8_t>(s.firstEntry + std::min(pr.At(x) >> 16, s.maxShade));
            else
                row16[x] = Gouraud565(pr.At(x), pg.At(x), pb.At(x));
        }
    }
}

// The rows of a triangle of one colour on a 16-bit target with the depth test and write on,
// sixteen pixels at a time; the same pixels as the general loop. The lanes past the run's end
// keep what they hold; sixteen must stay on the row.
__attribute__((target("avx2"))) void DrawFlatRowsWide(const ShadedRows& s, std::uint16_t colour) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i zLanes = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s.z.dx)), lanes);
    const __m256i zEight = _mm256_set1_epi32(static_cast<int>(s.z.dx * 8));
    const __m256i zSixteen = _mm256_set1_epi32(static_cast<int>(s.z.dx * 16));
    const __m256i pixel = _mm256_set1_epi16(static_cast<short>(colour));
    const __m256i index = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    RowSpans spans(s);
    std::uint8_t* pixelRow = s.pixelRow;
    std::uint16_t* depthRow = s.depthRow;
    std::uint32_t zRow = s.z.row;
    for (int j = s.top; j < s.bottom;
         ++j, zRow += s.z.dy, pixelRow += s.pitch, depthRow += s.width) {
        int first, last;
        spans.Next(s, j, first, last);
        if (first >= last) continue;
        auto* row16 = reinterpret_cast<std::uint16_t*>(pixelRow);
        __m256i low = _mm256_add_epi32(
            _mm256_set1_epi32(static_cast<int>(zRow + static_cast<std::uint32_t>(first) * s.z.dx)),
            zLanes);
        __m256i high = _mm256_add_epi32(low, zEight);
        int x = first;
        const int wideEnd = std::min(last, s.rowWidth - 15);
        for (; x < wideEnd; x += 16) {
            const __m256i depths = _mm256_permute4x64_epi64(
                _mm256_packus_epi32(_mm256_srli_epi32(low, 16), _mm256_srli_epi32(high, 16)), 0xD8);
            auto* zAt = reinterpret_cast<__m256i*>(depthRow + x);
            const __m256i stored = _mm256_loadu_si256(zAt);
            const __m256i live = _mm256_cmpgt_epi16(
                _mm256_set1_epi16(static_cast<short>(std::min(last - x, 16))), index);
            const __m256i mask = _mm256_and_si256(
                _mm256_cmpeq_epi16(_mm256_min_epu16(depths, stored), depths), live);
            _mm256_storeu_si256(zAt, _mm256_blendv_epi8(stored, depths, mask));
            auto* at = reinterpret_cast<__m256i*>(row16 + x);
            _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), pixel, mask));
            low = _mm256_add_epi32(low, zSixteen);
            high = _mm256_add_epi32(high, zSixteen);
        }
        // Near the target's right side: pixel by pixel.
        for (; x < last; ++x) {
            const auto depth =
                static_cast<std::uint16_t>((zRow + static_cast<std::uint32_t>(x) * s.z.dx) >> 16);
            if (depth > depthRow[x]) continue;
            depthRow[x] = depth;
            row16[x] = colour;
        }
    }
}

// What the rows of a textured, unshaded triangle need, on a texture that wraps by masks (see
// texelAt in Fill): on 16-bit targets each texel's colour, on 8-bit ones its index and the
// palette entry of each index.
struct TexelRows {
    const std::uint16_t* colours; // TextureMap::Colours565
    const std::uint8_t* texels;   // TextureMap::Texels
    const std::uint8_t* entries;  // 256
    std::uint32_t uMask, vRowMask;
    int vShift;
    int rowWidth;
};

// Where in the texture the texels of eight positions (16.16) lie.
struct TexelPlaces {
    __m256i uMask, vMask;
    __m128i vShift;

    __attribute__((target("avx2"))) explicit TexelPlaces(const TexelRows& t)
        : uMask(_mm256_set1_epi32(static_cast<int>(t.uMask))),
          vMask(_mm256_set1_epi32(static_cast<int>(t.vRowMask))),
          vShift(_mm_cvtsi32_si128(t.vShift)) {}
    __attribute__((target("avx2"))) __m256i At(__m256i u, __m256i v) const {
        return _mm256_or_si256(_mm256_and_si256(_mm256_srl_epi32(v, vShift), vMask),
                               _mm256_and_si256(_mm256_srli_epi32(u, 16), uMask));
    }
};

// The pixels of the texels at eight places: eight colours, or eight entries in the low half.
// Gathered in a general register: small stores read back as one vector would wait for the stores
// to retire, and gather instructions were no faster here.
template <bool Indexed>
__attribute__((target("avx2"))) inline __m128i TexelPixels(const TexelRows& t, __m256i places) {
    alignas(32) std::uint32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), places);
    if constexpr (Indexed) {
        std::uint64_t pixels = 0;
        for (int i = 0; i < 8; ++i)
            pixels |= std::uint64_t{t.entries[t.texels[at[i]]]} << (8 * i);
        return _mm_cvtsi64_si128(static_cast<long long>(pixels));
    } else {
        std::uint64_t low = 0, high = 0;
        for (int i = 0; i < 4; ++i) {
            low |= std::uint64_t{t.colours[at[i]]} << (16 * i);
            high |= std::uint64_t{t.colours[at[i + 4]]} << (16 * i);
        }
        return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
    }
}

// Eight pixels of a row from x on where the eight 16-bit lanes of pass are set; the rest keep
// what they hold.
template <bool Indexed>
__attribute__((target("avx2"))) inline void StorePixels(std::uint8_t* row, int x, __m128i pixels,
                                                        __m128i pass) {
    if constexpr (Indexed) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        _mm_storel_epi64(at,
                         _mm_blendv_epi8(_mm_loadl_epi64(at), pixels, _mm_packs_epi16(pass, pass)));
    } else {
        auto* at = reinterpret_cast<__m128i*>(reinterpret_cast<std::uint16_t*>(row) + x);
        _mm_storeu_si128(at, _mm_blendv_epi8(_mm_loadu_si128(at), pixels, pass));
    }
}

// One pixel, for those near the target's right side.
template <bool Indexed>
inline void StoreTexel(const TexelRows& t, std::uint8_t* row, int x, std::uint32_t u,
                       std::uint32_t v) {
    const std::uint32_t place = (v >> t.vShift & t.vRowMask) | (u >> 16 & t.uMask);
    if constexpr (Indexed)
        row[x] = t.entries[t.texels[place]];
    else
        reinterpret_cast<std::uint16_t*>(row)[x] = t.colours[place];
}

// Lanes 0 to 7 of a value stepping by step a lane.
__attribute__((target("avx2"))) inline __m256i Stepped(std::uint32_t value, std::uint32_t step) {
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(value)),
                            _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(step)),
                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

// One run of a row from first to end, eight pixels at a time, its texture position at its first
// pixel (u, v) stepping by (du, dv) (uLanes and vLanes: the steps times lanes 0 to 7); the depth
// plane's value at x = 0 on the row (z) and step, in zLanes and zEight, tested and written when
// Depth, else not looked at. The same pixels and depths as the general loop. The lanes past the
// run's end keep what they hold; eight must stay on the row (before wideEnd), so the pixels near
// the target's right side go one by one.
template <bool Indexed, bool Depth>
__attribute__((target("avx2"))) inline void
DrawTexelRun(const TexelRows& t, const TexelPlaces& places, std::uint8_t* row, std::uint16_t* zRow,
             std::uint32_t z, std::uint32_t dz, __m256i zLanes, __m256i zEight, int first, int end,
             int wideEnd, std::uint32_t u, std::uint32_t v, std::uint32_t du, std::uint32_t dv,
             __m256i uLanes, __m256i vLanes) {
    int x = first;
    __m256i zAt = _mm256_add_epi32(
        _mm256_set1_epi32(static_cast<int>(z + static_cast<std::uint32_t>(x) * dz)), zLanes);
    __m256i uAt = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), uLanes);
    __m256i vAt = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), vLanes);
    const __m256i uEight = _mm256_set1_epi32(static_cast<int>(du * 8));
    const __m256i vEight = _mm256_set1_epi32(static_cast<int>(dv * 8));
    for (; x < end && x < wideEnd; x += 8) {
        const __m128i pixels = TexelPixels<Indexed>(t, places.At(uAt, vAt));
        __m128i pass;
        if constexpr (Depth) {
            const __m256i depth = _mm256_srli_epi32(zAt, 16);
            pass = TestDepths(
                zRow + x,
                _mm_packus_epi32(_mm256_castsi256_si128(depth), _mm256_extracti128_si256(depth, 1)),
                end - x);
            zAt = _mm256_add_epi32(zAt, zEight);
        } else {
            pass = LiveLanes(end - x);
        }
        StorePixels<Indexed>(row, x, pixels, pass);
        uAt = _mm256_add_epi32(uAt, uEight);
        vAt = _mm256_add_epi32(vAt, vEight);
    }
    // Near the target's right side: pixel by pixel.
    for (; x < end; ++x) {
        const auto step = static_cast<std::uint32_t>(x - first);
        if constexpr (Depth) {
            const auto depth =
                static_cast<std::uint16_t>((z + static_cast<std::uint32_t>(x) * dz) >> 16);
            if (depth > zRow[x]) continue;
            zRow[x] = depth;
        }
        StoreTexel<Indexed>(t, row, x, u + step * du, v + step * dv);
    }
}

// The rows of a linearly mapped triangle: ShadedRows with the texture positions u and v as its r
// and g planes, each row one run (DrawTexelRun).
template <bool Indexed, bool Depth>
__attribute__((target("avx2"))) void DrawTexelRowsWide(const ShadedRows& s, const TexelRows& t) {
    const __m256i zLanes = Stepped(0, s.z.dx), uLanes = Stepped(0, s.r.dx),
                  vLanes = Stepped(0, s.g.dx);
    const __m256i zEight = _mm256_set1_epi32(static_cast<int>(s.z.dx * 8));
    const TexelPlaces places(t);
    const int wideEnd = s.rowWidth - 7;
    RowSpans spans(s);
    std::uint8_t* pixelRow = s.pixelRow;
    std::uint16_t* depthRow = s.depthRow;
    Plane z = s.z, u = s.r, v = s.g;
    for (int j = s.top; j < s.bottom;
         ++j, z.NextRow(), u.NextRow(), v.NextRow(), pixelRow += s.pitch, depthRow += s.width) {
        int first, last;
        spans.Next(s, j, first, last);
        if (first >= last) continue;
        DrawTexelRun<Indexed, Depth>(t, places, pixelRow, depthRow, z.row, z.dx, zLanes, zEight,
                                     first, last, wideEnd, u.At(first), v.At(first), u.dx, v.dx,
                                     uLanes, vLanes);
    }
}

// A perspective-mapped triangle: u and v divided by z, and 1/z (q), at corner 0 (x0, y0) and
// their gradients.
struct PerspectiveRows {
    float x0, y0, u0, v0, q0;
    Gradient gu, gv, gq;
};

// The rows of a perspective-mapped triangle in runs of up to CHUNK pixels, each run's texture
// positions at its ends worked out eight runs at a time as the general loop does them
// (RunBatch, PerspectiveEndsWide), then the run drawn by DrawTexelRun: the same pixels and
// depths. ShadedRows gives the edges and the depth plane.
template <bool Indexed, bool Depth>
__attribute__((target("avx2"))) void
DrawPerspectiveRowsWide(const ShadedRows& s, const TexelRows& t, const PerspectiveRows& p) {
    const __m256i zLanes = Stepped(0, s.z.dx);
    const __m256i zEight = _mm256_set1_epi32(static_cast<int>(s.z.dx * 8));
    const TexelPlaces places(t);
    const float du = p.gu.dx, dv = p.gv.dx, dq = p.gq.dx;
    const int wideEnd = s.rowWidth - 7;
    RowSpans spans(s);
    RunBatch batch;
    std::uint8_t* pixelRow = s.pixelRow;
    std::uint16_t* depthRow = s.depthRow;
    std::uint32_t z = s.z.row;
    for (int j = s.top; j < s.bottom; ++j, z += s.z.dy, pixelRow += s.pitch, depthRow += s.width) {
        int first, last;
        spans.Next(s, j, first, last);
        if (first >= last) continue;
        const float py = static_cast<float>(j) + 0.5f;
        const float ox = static_cast<float>(first) + 0.5f - p.x0, oy = py - p.y0;
        float su = p.u0 + p.gu.dx * ox + p.gu.dy * oy;
        float sv = p.v0 + p.gv.dx * ox + p.gv.dy * oy;
        float sq = p.q0 + p.gq.dx * ox + p.gq.dy * oy;
        for (int x = first; x < last;) {
            batch.Take(x, last, su, sv, sq, du, dv, dq, 8);
            PerspectiveEndsWide(batch.count, batch.u, batch.v, batch.q, batch.steps, batch.inverses,
                                du, dv, dq, batch.fu, batch.fv, batch.fdu, batch.fdv);
            batch.EndAlone(x);
            for (int k = 0, at = batch.start; k < batch.count; ++k, at += CHUNK)
                DrawTexelRun<Indexed, Depth>(t, places, pixelRow, depthRow, z, s.z.dx, zLanes,
                                             zEight, at, std::min(at + CHUNK, last), wideEnd,
                                             batch.fu[k], batch.fv[k], batch.fdu[k], batch.fdv[k],
                                             Stepped(0, batch.fdu[k]), Stepped(0, batch.fdv[k]));
        }
    }
}
#endif

} // namespace

Rasterizer::Rasterizer(const RenderTarget& target, std::uint16_t* zBuffer)
    : target(target), zBuffer(zBuffer), clip{0, 0, target.width, target.height} {}

bool Rasterizer::WideVectorsPresent() {
    return wideVectorsPresent;
}

void Rasterizer::UseWideVectors(bool use) {
    wideVectorsUsed = use && wideVectorsPresent;
}

void Rasterizer::ClearZ(const ClipRect& rect) {
    const int left = std::max(rect.left, 0), right = std::min(rect.right, target.width);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, target.height);
    for (int y = top; y < bottom; ++y)
        std::fill(zBuffer + static_cast<std::size_t>(y) * target.width + left,
                  zBuffer + static_cast<std::size_t>(y) * target.width + right, 0xFFFF);
}

void Rasterizer::DrawFarTriangle(const RasterVertex& a, const RasterVertex& b,
                                 const RasterVertex& c, const TriangleStyle& style, float uShift,
                                 float vShift) {
    RasterVertex near[3] = {a, b, c};
    for (RasterVertex& corner : near) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return;
        corner.x = std::clamp(corner.x, -COORDINATE_LIMIT, COORDINATE_LIMIT);
        corner.y = std::clamp(corner.y, -COORDINATE_LIMIT, COORDINATE_LIMIT);
    }
    DrawNearTriangle(near[0], near[1], near[2], style, uShift, vShift);
}

void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const TriangleStyle& style, float uShift, float vShift) {
    // Positions far off the screen are brought nearer, which changes nothing on it; the
    // corners are used where they are otherwise.
    const RasterVertex* v[3] = {&a, &b, &c};
    for (const RasterVertex* corner : v)
        if (!(std::fabs(corner->x) < COORDINATE_LIMIT && std::fabs(corner->y) < COORDINATE_LIMIT)) {
            DrawFarTriangle(a, b, c, style, uShift, vShift);
            return;
        }
    DrawNearTriangle(a, b, c, style, uShift, vShift);
}

void Rasterizer::DrawNearTriangle(const RasterVertex& a, const RasterVertex& b,
                                  const RasterVertex& c, const TriangleStyle& style, float uShift,
                                  float vShift) {
    const RasterVertex* v[3] = {&a, &b, &c};
    // Down the screen, without branches the order of the corners would make hard to foresee.
    auto order = [](const RasterVertex*& upper, const RasterVertex*& lower) {
        const bool swap = lower->y < upper->y;
        const RasterVertex* first = swap ? lower : upper;
        lower = swap ? upper : lower;
        upper = first;
    };
    order(v[0], v[1]);
    order(v[1], v[2]);
    order(v[0], v[1]);
    const Corners corners{{v[0], v[1], v[2]}, uShift, vShift};

    const bool textured = style.texture != nullptr;
    bool perspective = textured && style.perspective;
    if (perspective) {
        // Linear mapping along a span of extent texels whose ends have 1/z of q0 and q1 is off
        // by at most extent x |q1 - q0| / (4 min(q0, q1)): under half a texel, it is used.
        const float qMin = std::min({v[0]->invZ, v[1]->invZ, v[2]->invZ});
        const float qMax = std::max({v[0]->invZ, v[1]->invZ, v[2]->invZ});
        float extent = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const RasterVertex& p = *v[i];
            const RasterVertex& q = *v[(i + 1) % 3];
            extent = std::max({extent, std::fabs(p.u - q.u), std::fabs(p.v - q.v)});
        }
        if (extent * (qMax - qMin) < 2.0f * qMin) perspective = false;
    }
    bool shaded = style.coloured && (!target.indexed || style.shades > 1);
    // 16-bit, a face of one colour in range throughout (the walls, unlit faces) takes the flat
    // fill: its channels' steps would all be zero, so it gives the same pixels for less work.
    if (shaded && !textured && !target.indexed) {
        const Rgb& c = v[0]->colour;
        auto same = [&](const RasterVertex* p) {
            return p->colour.red == c.red && p->colour.green == c.green && p->colour.blue == c.blue;
        };
        auto inRange = [](float channel) { return channel >= 0.0f && channel <= 1.0f; };
        if (same(v[1]) && same(v[2]) && inRange(c.red) && inRange(c.green) && inRange(c.blue))
            shaded = false;
    }
    const int selector =
        (target.indexed ? 8 : 0) | (textured ? 4 : 0) | (shaded ? 2 : 0) | (perspective ? 1 : 0);
    switch (selector) {
#define TVEK_FILL(n)                                                                               \
    case n:                                                                                        \
        Fill<(n & 8) != 0, (n & 4) != 0, (n & 2) != 0, (n & 1) != 0>(corners, style);              \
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

template <bool Indexed, bool Textured, bool Shaded, bool Perspective>
void Rasterizer::Fill(const Corners& corners, const TriangleStyle& style) {
    const RasterVertex* const* v = corners.v;
    const float x0 = v[0]->x, y0 = v[0]->y;
    const float x10 = v[1]->x - x0, y10 = v[1]->y - y0;
    const float x20 = v[2]->x - x0, y20 = v[2]->y - y0;
    const float area = x10 * y20 - x20 * y10;
    if (area == 0.0f || !std::isfinite(area)) return;
    const float inverseArea = 1.0f / area;
    auto gradient = [&](float a0, float a1, float a2) {
        const float d10 = a1 - a0, d20 = a2 - a0;
        return Gradient{(d10 * y20 - d20 * y10) * inverseArea,
                        (d20 * x10 - d10 * x20) * inverseArea};
    };

    const int top = std::max(FirstCentre(v[0]->y), clip.top);
    const int bottom = std::min(FirstCentre(v[2]->y), clip.bottom);
    if (top >= bottom) return;
    // The reference pixel of the planes: on the first row, at the triangle's left.
    const int referenceX = FirstCentre(std::min({v[0]->x, v[1]->x, v[2]->x}));
    const float rx = static_cast<float>(referenceX) + 0.5f - x0;
    const float ry = static_cast<float>(top) + 0.5f - y0;
    auto plane = [&](float a0, const Gradient& g, float offset) {
        return Plane{ToFixed(a0 + g.dx * rx + g.dy * ry + offset), ToFixedStep(g.dx),
                     ToFixedStep(g.dy)};
    };

    // Attributes: depth, then what the style needs. With perspective, u and v are carried
    // divided by z and 1/z with them.
    // Depths inside the triangle are blends of these, so they stay in range too.
    const float depth[3] = {Clamp(v[0]->depth, 0.0f, 65535.0f), Clamp(v[1]->depth, 0.0f, 65535.0f),
                            Clamp(v[2]->depth, 0.0f, 65535.0f)};
    // Shaded without texels, depth and shading are set up together, four planes at once.
#if defined(__SSE2__)
    constexpr bool fourAtOnce = !Textured && Shaded;
#else
    constexpr bool fourAtOnce = false;
#endif
    Plane pz;
    if constexpr (!fourAtOnce) pz = plane(depth[0], gradient(depth[0], depth[1], depth[2]), 0.0f);
    float u[3] = {}, w[3] = {};
    Gradient gu, gv, gq;
    const TextureMap* texture = style.texture;
    const std::uint8_t* texels = nullptr;
    const std::uint16_t* palette = nullptr;
    const ImagePaletteEntry* colours = nullptr;
    int texWidth = 1, texHeight = 1;
    bool masked = true;
    if constexpr (Textured) {
        for (int i = 0; i < 3; ++i) {
            const float scale = Perspective ? v[i]->invZ : 1.0f;
            u[i] = (v[i]->u - corners.uShift) * scale;
            w[i] = (v[i]->v - corners.vShift) * scale;
        }
        gu = gradient(u[0], u[1], u[2]);
        gv = gradient(w[0], w[1], w[2]);
        if constexpr (Perspective) gq = gradient(v[0]->invZ, v[1]->invZ, v[2]->invZ);
        texels = texture->Texels();
        palette = texture->Palette565().data();
        colours = texture->Palette().data();
        texWidth = texture->Width();
        texHeight = texture->Height();
        // Sides of powers of two up to 65536 wrap by masks, also in fixed point.
        masked = IsPowerOfTwo(texWidth) && IsPowerOfTwo(texHeight) && texWidth <= 65536 &&
                 texHeight <= 65536;
    }
    int rowShift = 0;
    while ((1 << rowShift) < texWidth)
        ++rowShift;
    // Texel (u, v) of a masked texture is at (v & vMask) << rowShift | (u & uMask); v in 16.16
    // shifted right by 16 - rowShift gives the row already shifted.
    const std::uint32_t uMask = static_cast<std::uint32_t>(texWidth - 1);
    const std::uint32_t vRowMask = static_cast<std::uint32_t>(texHeight - 1) << rowShift;
    const int vShift = 16 - rowShift;
    auto texelAt = [&](std::uint32_t pu, std::uint32_t pv) -> std::uint32_t {
        if (masked) return (pv >> vShift & vRowMask) | (pu >> 16 & uMask);
        const int wholeU = static_cast<std::int32_t>(pu) >> 16;
        const int wholeV = static_cast<std::int32_t>(pv) >> 16;
        const int iu = (wholeU % texWidth + texWidth) % texWidth;
        const int iv = (wholeV % texHeight + texHeight) % texHeight;
        return static_cast<std::uint32_t>(iv * texWidth + iu);
    };

    // Shading. 16-bit: the colour channels in 16.16 of their 5-6-5 ranges, half a step up so
    // that the whole part rounds; textured, the channels as fractions of 1 (16.16). 8-bit: the
    // shade, half a shade up.
    const int maxShade = std::max(style.shades, 1) - 1;
    Gradient gr, gg, gb, gi;
    // Untextured, each channel's whole part sits at the top of its 32 bits (16.16 scaled by
    // 2^11 for 5 bits, 2^10 for 6), where a shift and a mask take it to its place in the pixel.
    float channelScale[3] = {31.0f * 2048.0f, 63.0f * 1024.0f, 31.0f * 2048.0f};
    if constexpr (Textured && !Indexed) channelScale[0] = channelScale[1] = channelScale[2] = 1.0f;
    if constexpr (Shaded && !fourAtOnce) {
        if constexpr (Indexed) {
            const float s = static_cast<float>(maxShade);
            gi = gradient(v[0]->intensity * s, v[1]->intensity * s, v[2]->intensity * s);
        } else {
            gr = gradient(v[0]->colour.red * channelScale[0], v[1]->colour.red * channelScale[0],
                          v[2]->colour.red * channelScale[0]);
            gg =
                gradient(v[0]->colour.green * channelScale[1], v[1]->colour.green * channelScale[1],
                         v[2]->colour.green * channelScale[1]);
            gb = gradient(v[0]->colour.blue * channelScale[2], v[1]->colour.blue * channelScale[2],
                          v[2]->colour.blue * channelScale[2]);
        }
    }
    // Half a step up for the whole part to round; textured, a hair up so that rounding in the
    // steps never takes a channel below zero.
    const float rounding[3] = {Textured ? 1.0f / 1024.0f : 1024.0f,
                               Textured ? 1.0f / 1024.0f : 512.0f,
                               Textured ? 1.0f / 1024.0f : 1024.0f};
    Plane pr, pg, pb, pi;
#if defined(__SSE2__)
    if constexpr (fourAtOnce) {
        // Lanes: depth, then red, green, blue (16 bits) or the shade (8 bits).
        auto lanes = [&](int i) {
            if constexpr (Indexed)
                return _mm_setr_ps(depth[i], v[i]->intensity * static_cast<float>(maxShade), 0.0f,
                                   0.0f);
            else
                return _mm_setr_ps(depth[i], v[i]->colour.red * channelScale[0],
                                   v[i]->colour.green * channelScale[1],
                                   v[i]->colour.blue * channelScale[2]);
        };
        const __m128 offset = Indexed ? _mm_setr_ps(0.0f, 0.5f, 0.0f, 0.0f)
                                      : _mm_setr_ps(0.0f, rounding[0], rounding[1], rounding[2]);
        Plane out[4];
        FourPlanes(lanes(0), lanes(1), lanes(2), offset, x10, y10, x20, y20, inverseArea, rx, ry,
                   out);
        pz = out[0];
        if constexpr (Indexed) {
            pi = out[1];
        } else {
            pr = out[1];
            pg = out[2];
            pb = out[3];
        }
    }
#endif
    if constexpr (Shaded && !fourAtOnce) {
        if constexpr (Indexed) {
            pi = plane(v[0]->intensity * static_cast<float>(maxShade), gi, 0.5f);
        } else {
            pr = plane(v[0]->colour.red * channelScale[0], gr, rounding[0]);
            pg = plane(v[0]->colour.green * channelScale[1], gg, rounding[1]);
            pb = plane(v[0]->colour.blue * channelScale[2], gb, rounding[2]);
        }
    }
    const std::uint32_t fdz = pz.dx, fdr = pr.dx, fdg = pg.dx, fdb = pb.dx, fdi = pi.dx;
    // Linear texture positions on textures of sides of powers of two wrap as planes too.
    Plane pu, pv;
    if constexpr (Textured && !Perspective) {
        if (masked) {
            pu = plane(u[0], gu, 0.0f);
            pv = plane(w[0], gv, 0.0f);
        }
    }
    const std::uint16_t flat = Pack565(v[0]->colour.red, v[0]->colour.green, v[0]->colour.blue);
    // 8-bit: the row of entries of the shade in use when the shade is the same throughout.
    const std::uint8_t* entries = style.entries;
    const std::uint8_t* fixedRow = nullptr;
    if constexpr (Indexed) {
        const int shade = std::clamp(
            static_cast<int>(v[0]->intensity * static_cast<float>(maxShade) + 0.5f), 0, maxShade);
        fixedRow = entries + static_cast<std::size_t>(style.coloured ? shade : maxShade) *
                                 (Textured ? 256 : 1);
    }
    // Without texels, the one entry of an unvarying shade.
    const std::uint8_t fixedRowEntry = Indexed && !Textured ? fixedRow[0] : 0;
    const auto maxLevel = static_cast<std::uint32_t>(maxShade);
    const bool consecutive = style.consecutive;

    const bool zTest = style.zTest, zWrite = style.zWrite;

    // The long edge runs from vertex 0 to 2; the short ones from 0 to 1 and 1 to 2. Each edge is
    // walked in 16.16 fixed point from its own first row, so two triangles that share an edge
    // find the same pixels on it, row by row, and the fill rule holds between them.
    const int firstRow = FirstCentre(v[0]->y), middleRow = FirstCentre(v[1]->y);
    const EdgeWalk longEdge = EdgeWalk::Start(*v[0], *v[2], firstRow);
    const EdgeWalk upperEdge = EdgeWalk::Start(*v[0], *v[1], firstRow);
    const EdgeWalk lowerEdge = EdgeWalk::Start(*v[1], *v[2], middleRow);
    // With the corners in order down the screen, a positive area puts vertex 1 right of the
    // long edge.
    const bool longLeft = area > 0.0f;

    // Copies, since a pixel store could alias the members as far as the compiler knows.
    std::uint8_t* const pixels = target.pixels;
    std::uint16_t* const depths = zBuffer;
    const std::size_t pitch = static_cast<std::size_t>(target.pitch);
    const std::size_t width = static_cast<std::size_t>(target.width);
    const int clipLeft = clip.left, clipRight = clip.right;
    const int rowWidth = target.width;

    std::int64_t xLong = longEdge.At(top, firstRow);
    std::int64_t xShort =
        top < middleRow ? upperEdge.At(top, firstRow) : lowerEdge.At(top, middleRow);
    std::int64_t shortStep = top < middleRow ? upperEdge.step : lowerEdge.step;
    // The planes row by row from the first row.
    Plane* planes[6] = {&pz, &pr, &pg, &pb, &pi, &pu};
    pv.Begin(referenceX);
    for (Plane* p : planes)
        p->Begin(referenceX);
    auto nextRow = [&] {
        pz.NextRow();
        if constexpr (Shaded) {
            if constexpr (Indexed) {
                pi.NextRow();
            } else {
                pr.NextRow();
                pg.NextRow();
                pb.NextRow();
            }
        }
        if constexpr (Textured && !Perspective) {
            pu.NextRow();
            pv.NextRow();
        }
    };
    std::uint8_t* pixelRow = pixels + static_cast<std::size_t>(top) * pitch;
    std::uint16_t* depthRow = depths + static_cast<std::size_t>(top) * width;
#if defined(TVEK_WIDE_VECTORS)
    // The edges and planes at the first row, for the fills that walk the rows on their own.
    auto wideRows = [&](const Plane& r, const Plane& g) {
        // Field by field: a braced list has the whole record cleared first.
        ShadedRows rows;
        rows.top = top;
        rows.bottom = bottom;
        rows.middleRow = middleRow;
        rows.xLong = xLong;
        rows.longStep = longEdge.step;
        rows.xShort = xShort;
        rows.shortStep = shortStep;
        rows.lowerX = lowerEdge.x;
        rows.lowerStep = lowerEdge.step;
        rows.longLeft = longLeft;
        rows.clipLeft = clipLeft;
        rows.clipRight = clipRight;
        rows.rowWidth = rowWidth;
        rows.pixelRow = pixelRow;
        rows.depthRow = depthRow;
        rows.pitch = pitch;
        rows.width = width;
        rows.z = pz;
        rows.r = r;
        rows.g = g;
        rows.b = pb;
        rows.firstEntry = Indexed && !Textured ? entries[0] : 0;
        rows.maxShade = maxLevel;
        return rows;
    };
    // Untextured rows with the depth test and write: shaded, and of one colour on 16 bits.
    if constexpr (!Textured && (Shaded || !Indexed)) {
        if (zTest && zWrite && wideVectorsUsed && (!Indexed || consecutive)) {
            const ShadedRows rows = wideRows(Indexed ? pi : pr, pg);
            if constexpr (Shaded)
                DrawShadedRowsWide<Indexed>(rows);
            else
                DrawFlatRowsWide(rows, flat);
            return;
        }
    }
    // Texels as they are (in their colours, or their entries of one shade): the rows, or their
    // runs, in the wider vectors.
    constexpr bool texelsAsTheyAre = Textured && !Shaded;
    // The depths tested and written, or not looked at (the room, drawn first).
    const bool texelsWide = texelsAsTheyAre && masked && zTest == zWrite && wideVectorsUsed;
    const TexelRows texelRows = {Textured ? texture->Colours565() : nullptr,
                                 texels,
                                 fixedRow,
                                 uMask,
                                 vRowMask,
                                 vShift,
                                 rowWidth};
    if constexpr (texelsAsTheyAre && !Perspective) {
        if (texelsWide) {
            if (zTest)
                DrawTexelRowsWide<Indexed, true>(wideRows(pu, pv), texelRows);
            else
                DrawTexelRowsWide<Indexed, false>(wideRows(pu, pv), texelRows);
            return;
        }
    }
    if constexpr (texelsAsTheyAre && Perspective) {
        if (texelsWide) {
            const PerspectiveRows mapping{x0, y0, u[0], w[0], v[0]->invZ, gu, gv, gq};
            if (zTest)
                DrawPerspectiveRowsWide<Indexed, true>(wideRows(pu, pv), texelRows, mapping);
            else
                DrawPerspectiveRowsWide<Indexed, false>(wideRows(pu, pv), texelRows, mapping);
            return;
        }
    }
#endif
#if defined(__SSE2__)
    // The steps of lanes 0 to 3 and 4 to 7 of a run of eight, and of the run itself.
    struct LaneSteps {
        __m128i low, high, eight;
        explicit LaneSteps(std::uint32_t step)
            : low(_mm_setr_epi32(0, static_cast<int>(step), static_cast<int>(step * 2),
                                 static_cast<int>(step * 3))),
              high(_mm_add_epi32(low, _mm_set1_epi32(static_cast<int>(step * 4)))),
              eight(_mm_set1_epi32(static_cast<int>(step * 8))) {}
    };
    // Only what the pixels use: the rest stay zero.
    constexpr bool laneColours = !Textured && Shaded && !Indexed;
    constexpr bool laneShades = !Textured && Shaded && Indexed;
    const LaneSteps zLanes(Textured ? 0 : fdz), rLanes(laneColours ? fdr : 0),
        gLanes(laneColours ? fdg : 0), bLanes(laneColours ? fdb : 0), iLanes(laneShades ? fdi : 0);
#endif
    for (int j = top; j < bottom; ++j, xLong += longEdge.step, xShort += shortStep, nextRow(),
             pixelRow += pitch, depthRow += width) {
        if (j == middleRow) {
            xShort = lowerEdge.x;
            shortStep = lowerEdge.step;
        }
        const std::int64_t xLeft = longLeft ? xLong : xShort;
        const std::int64_t xRight = longLeft ? xShort : xLong;
        const int first = std::max(EdgeWalk::FirstCentre(xLeft), clipLeft);
        const int last = std::min(EdgeWalk::FirstCentre(xRight), clipRight);
        if (first >= last) continue;

        const float py = static_cast<float>(j) + 0.5f;
        const float ox = static_cast<float>(first) + 0.5f - x0, oy = py - y0;
        // Unsigned 16.16: depths up to 65535 fit.
        std::uint32_t fz = pz.At(first);
        std::uint32_t fr = 0, fg = 0, fb = 0, fi = 0;
        if constexpr (Shaded) {
            if constexpr (Indexed) {
                fi = pi.At(first);
            } else {
                fr = pr.At(first);
                fg = pg.At(first);
                fb = pb.At(first);
            }
        }
        std::uint8_t* row = pixelRow;
        auto* row16 = reinterpret_cast<std::uint16_t*>(row);
        std::uint16_t* zRow = depthRow;

        // The colour of a pixel from its texel index.
        auto shade = [&](std::uint32_t at) {
            if constexpr (Indexed) {
                if constexpr (Shaded)
                    return entries[std::min(fi >> 16, static_cast<std::uint32_t>(maxShade)) *
                                       (Textured ? 256u : 1u) +
                                   (Textured ? at : 0u)];
                else
                    return fixedRow[Textured ? at : 0];
            } else {
                std::uint16_t pixel = flat;
                if constexpr (Textured) {
                    if constexpr (Shaded) {
                        const ImagePaletteEntry& e = colours[texels[at]];
                        pixel = static_cast<std::uint16_t>(
                            (std::min(e.red * (fr >> 8), 0xFFFFu) >> 11) << 11 |
                            (std::min(e.green * (fg >> 8), 0xFFFFu) >> 10) << 5 |
                            std::min(e.blue * (fb >> 8), 0xFFFFu) >> 11);
                    } else {
                        pixel = palette[texels[at]];
                    }
                } else if constexpr (Shaded) {
                    pixel = static_cast<std::uint16_t>((fr >> 16 & 0xF800u) | (fg >> 21 & 0x07E0u) |
                                                       fb >> 27);
                }
                return pixel;
            }
        };
        auto store = [&](int x, std::uint32_t at) {
            if constexpr (Indexed) {
                if constexpr (Textured) at = texels[at];
                row[x] = shade(at);
            } else {
                row16[x] = shade(at);
            }
        };
        auto stepShading = [&](std::uint32_t n) {
            if constexpr (Shaded) {
                if constexpr (Indexed) {
                    fi += n * fdi;
                } else {
                    fr += n * fdr;
                    fg += n * fdg;
                    fb += n * fdb;
                }
            }
        };
#if defined(__SSE2__)
        // Runs of eight: depths and channels in two vectors of four 32-bit lanes each, tested
        // and packed to 16 bits (biased by 32768, as SSE2 compares and packs signed). Returns
        // where it stopped, with fz and the channels stepped there.
        auto RunEight = [&](int x, int end) {
            const __m128i bias = _mm_set1_epi32(32768);
            const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
            const __m128i index = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
            auto pack = [&](__m128i low, __m128i high) {
                return _mm_packs_epi32(_mm_sub_epi32(low, bias), _mm_sub_epi32(high, bias));
            };
            auto start = [](std::uint32_t value, const __m128i& offsets) {
                return _mm_add_epi32(_mm_set1_epi32(static_cast<int>(value)), offsets);
            };
            __m128i zLow = start(fz, zLanes.low), zHigh = start(fz, zLanes.high);
            // 16 bits: the three channels; 8 bits: the shade in the first.
            struct Lanes {
                __m128i low, high;
                void Start(std::uint32_t value, const LaneSteps& steps) {
                    const __m128i at = _mm_set1_epi32(static_cast<int>(value));
                    low = _mm_add_epi32(at, steps.low);
                    high = _mm_add_epi32(at, steps.high);
                }
                void Advance(const LaneSteps& steps) {
                    low = _mm_add_epi32(low, steps.eight);
                    high = _mm_add_epi32(high, steps.eight);
                }
            } red{zLow, zLow}, green{zLow, zLow}, blue{zLow, zLow};
            if constexpr (Shaded && !Indexed) {
                red.Start(fr, rLanes);
                green.Start(fg, gLanes);
                blue.Start(fb, bLanes);
            } else if constexpr (Shaded) {
                red.Start(fi, iLanes);
            }
            const __m128i five = _mm_set1_epi32(0xF800), six = _mm_set1_epi32(0x07E0);
            auto colour = [&](__m128i r, __m128i g, __m128i b) {
                return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(r, 16), five),
                                                 _mm_and_si128(_mm_srli_epi32(g, 21), six)),
                                    _mm_srli_epi32(b, 27));
            };
            const __m128i flatLanes = _mm_set1_epi16(static_cast<short>(flat));
            const std::uint64_t flatEntries = 0x0101010101010101ull * fixedRowEntry;
            while (x < end && x + 8 <= rowWidth) {
                const int n = std::min(end - x, 8);
                const __m128i live = _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(n)), index);
                const __m128i depth = pack(_mm_srli_epi32(zLow, 16), _mm_srli_epi32(zHigh, 16));
                auto* zAt = reinterpret_cast<__m128i*>(zRow + x);
                const __m128i stored = _mm_loadu_si128(zAt);
                const __m128i pass =
                    _mm_andnot_si128(_mm_cmpgt_epi16(depth, _mm_xor_si128(stored, flip)), live);
                _mm_storeu_si128(zAt, _mm_or_si128(_mm_and_si128(pass, _mm_xor_si128(depth, flip)),
                                                   _mm_andnot_si128(pass, stored)));
                if constexpr (Indexed) {
                    __m128i pixels = _mm_cvtsi64_si128(static_cast<long long>(flatEntries));
                    if constexpr (Shaded) {
                        if (consecutive) {
                            // The shade's entry is the first entry plus the shade.
                            const __m128i base = _mm_set1_epi32(entries[0]);
                            const __m128i low = _mm_add_epi32(_mm_srli_epi32(red.low, 16), base);
                            const __m128i high = _mm_add_epi32(_mm_srli_epi32(red.high, 16), base);
                            const __m128i words = _mm_packs_epi32(low, high);
                            pixels = _mm_packus_epi16(words, words);
                        } else {
                            alignas(16) std::uint32_t level[8];
                            _mm_store_si128(reinterpret_cast<__m128i*>(level), red.low);
                            _mm_store_si128(reinterpret_cast<__m128i*>(level + 4), red.high);
                            std::uint64_t bytes = 0;
                            for (int k = 0; k < 8; ++k)
                                bytes |= std::uint64_t{entries[std::min(level[k] >> 16, maxLevel)]}
                                         << (8 * k);
                            pixels = _mm_cvtsi64_si128(static_cast<long long>(bytes));
                        }
                    }
                    const __m128i mask = _mm_packs_epi16(pass, pass);
                    auto* at = reinterpret_cast<__m128i*>(row + x);
                    _mm_storel_epi64(at, _mm_or_si128(_mm_and_si128(mask, pixels),
                                                      _mm_andnot_si128(mask, _mm_loadl_epi64(at))));
                } else {
                    __m128i pixel = flatLanes;
                    if constexpr (Shaded)
                        pixel = _mm_xor_si128(pack(colour(red.low, green.low, blue.low),
                                                   colour(red.high, green.high, blue.high)),
                                              flip);
                    auto* at = reinterpret_cast<__m128i*>(row16 + x);
                    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(pass, pixel),
                                                      _mm_andnot_si128(pass, _mm_loadu_si128(at))));
                }
                x += n;
                if (n < 8) return x;
                zLow = _mm_add_epi32(zLow, zLanes.eight);
                zHigh = _mm_add_epi32(zHigh, zLanes.eight);
                if constexpr (Shaded && !Indexed) {
                    red.Advance(rLanes);
                    green.Advance(gLanes);
                    blue.Advance(bLanes);
                } else if constexpr (Shaded) {
                    red.Advance(iLanes);
                }
            }
            // Stopped short of the row's end: the scalar loop goes on from lane 0.
            fz = static_cast<std::uint32_t>(_mm_cvtsi128_si32(zLow));
            if constexpr (Shaded && !Indexed) {
                fr = static_cast<std::uint32_t>(_mm_cvtsi128_si32(red.low));
                fg = static_cast<std::uint32_t>(_mm_cvtsi128_si32(green.low));
                fb = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blue.low));
            } else if constexpr (Shaded) {
                fi = static_cast<std::uint32_t>(_mm_cvtsi128_si32(red.low));
            }
            return x;
        };
#endif
        // One run of pixels whose texture positions step linearly from (fu, fv).
        auto run = [&](int x, int end, std::uint32_t fu, std::uint32_t fv, std::uint32_t fdu,
                       std::uint32_t fdv) {
#if defined(__SSE2__)
            // Colours without texels on a 16-bit target: eight pixels at a time while the eight
            // stay on the row (the lanes past the run's end keep what they hold).
            if constexpr (!Textured) {
                if (zTest && zWrite && x < end && x + 8 <= rowWidth) {
                    x = RunEight(x, end);
                    if (x >= end) return;
                }
            }
#endif
            if (zTest && zWrite) {
                for (; x < end; ++x) {
                    const auto depth = static_cast<std::uint16_t>(fz >> 16);
                    if (depth <= zRow[x]) {
                        zRow[x] = depth;
                        store(x, Textured ? texelAt(fu, fv) : 0);
                    }
                    fz += fdz;
                    if constexpr (Textured) {
                        fu += fdu;
                        fv += fdv;
                    }
                    stepShading(1);
                }
                return;
            }
            for (; x < end; ++x) {
                const auto depth = static_cast<std::uint16_t>(fz >> 16);
                if (!zTest || depth <= zRow[x]) {
                    store(x, Textured ? texelAt(fu, fv) : 0);
                    if (zWrite) zRow[x] = depth;
                }
                fz += fdz;
                if constexpr (Textured) {
                    fu += fdu;
                    fv += fdv;
                }
                stepShading(1);
            }
        };

        if constexpr (!Textured) {
            run(first, last, 0, 0, 0, 0);
        } else if constexpr (!Perspective) {
            if (masked) {
                run(first, last, pu.At(first), pv.At(first), pu.dx, pv.dx);
                continue;
            }
            float su = u[0] + gu.dx * ox + gu.dy * oy;
            float sv = w[0] + gv.dx * ox + gv.dy * oy;
            // Positions on a texture of other sides are taken back by whole repeats first.
            if (!masked) {
                su -= RepeatStart(su, static_cast<float>(texWidth));
                sv -= RepeatStart(sv, static_cast<float>(texHeight));
            }
            run(first, last, ToFixed(su), ToFixed(sv), ToFixedStep(gu.dx), ToFixedStep(gv.dx));
        } else {
            float su = u[0] + gu.dx * ox + gu.dy * oy;
            float sv = w[0] + gv.dx * ox + gv.dy * oy;
            float sq = v[0]->invZ + gq.dx * ox + gq.dy * oy;
            // The texture position is exact at both ends of each run of up to CHUNK pixels and
            // linear between them.
#if defined(__SSE2__)
            if (masked) {
                auto runs = [&](int start, int count, const std::uint32_t* fu,
                                const std::uint32_t* fv, const std::uint32_t* fdu,
                                const std::uint32_t* fdv) {
                    for (int k = 0; k < count; ++k) {
                        const int x = start + k * CHUNK;
                        run(x, std::min(x + CHUNK, last), fu[k], fv[k], fdu[k], fdv[k]);
                    }
                };
                PerspectiveRuns(first, last, su, sv, sq, gu.dx, gv.dx, gq.dx, runs);
                continue;
            }
#endif
            for (int x = first; x < last;) {
                const int n = std::min(CHUNK, last - x);
                float tu, tv, du = 0.0f, dv = 0.0f;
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
                if (!masked) {
                    tu -= RepeatStart(tu, static_cast<float>(texWidth));
                    tv -= RepeatStart(tv, static_cast<float>(texHeight));
                }
                const int end = x + n;
                run(x, end, ToFixed(tu), ToFixed(tv), ToFixedStep(du), ToFixedStep(dv));
                x = end;
                if (x < last) {
                    const auto steps = static_cast<float>(n);
                    sq += gq.dx * steps;
                    su += gu.dx * steps;
                    sv += gv.dx * steps;
                }
            }
        }
    }
}

void Rasterizer::DrawDecal(const TextureMap& texture, float left, float top, float width,
                           float height, float depth, bool keyed, bool zTest, bool zWrite,
                           const std::uint8_t* entries) {
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    if (target.indexed && !entries) return;
    const int x0 = std::max(FirstCentre(left), clip.left);
    const int x1 = std::min(FirstCentre(left + width), clip.right);
    const int y0 = std::max(FirstCentre(top), clip.top);
    const int y1 = std::min(FirstCentre(top + height), clip.bottom);
    const std::uint16_t z = ToDepth(depth);
    const int texWidth = texture.Width(), texHeight = texture.Height();
    const float uScale = static_cast<float>(texWidth) / width;
    const float vScale = static_cast<float>(texHeight) / height;
    const auto& palette = texture.Palette565();
    auto column = [](float offset, float scale, int size) {
        return std::clamp(static_cast<int>(std::clamp(offset * scale, 0.0f, 1.0e9f)), 0, size - 1);
    };
    if (x1 <= x0) return;
    // The texel column of each pixel column, the same for every row.
    columns.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns[static_cast<std::size_t>(x - x0)] =
            column(static_cast<float>(x) + 0.5f - left, uScale, texWidth);
    const int* columnAt = columns.data() - x0;
    for (int y = y0; y < y1; ++y) {
        const int tv = column(static_cast<float>(y) + 0.5f - top, vScale, texHeight);
        const std::uint8_t* texels = texture.Texels() + static_cast<std::size_t>(tv) * texWidth;
        std::uint8_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        std::uint16_t* zRow = zBuffer + static_cast<std::size_t>(y) * target.width;
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t index = texels[columnAt[x]];
            if (keyed && texture.IsKeyed(index)) continue;
            if (zTest && z > zRow[x]) continue;
            if (target.indexed)
                row[x] = entries[index];
            else
                reinterpret_cast<std::uint16_t*>(row)[x] = palette[index];
            if (zWrite) zRow[x] = z;
        }
    }
}

} // namespace platform
