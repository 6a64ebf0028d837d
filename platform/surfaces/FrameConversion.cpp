/*
 * Copies a rectangle of a surface out as rows of 5-6-5 or 32-bit pixels. For an 8-bit surface the
 * palette is turned into a 256-entry table once per call, and each pixel is then one lookup.
 * 16-bit rows are copied as they are or go through WidenRow, which uses AVX2 where the processor
 * has it and finishes with plain code. The channel tables that ConvertToWide needs can be derived
 * with Rgb565Widening::Match.
 */
#include "platform/surfaces/FrameConversion.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The wide path relies on GNU target attributes and CPU builtins as well as x86 intrinsics; other
// builds have only the plain loop.
#define TVEK_WIDE_VECTORS 1
#endif

namespace platform {

namespace {

// The 16-bit palette of an 8-bit surface (black without one).
std::array<std::uint16_t, 256> Lookup565(const PixelSurface& surface) {
    std::array<std::uint16_t, 256> lookup{};
    if (const SurfacePalette* palette = surface.Palette()) {
        for (int i = 0; i < 256; ++i) {
            const auto& c = palette->colors[i];
            // For example red 255, green 128, blue 0 gives 31, 32 and 0, packed as 0xFC00.
            lookup[i] = Rgb565(c.red, c.green, c.blue);
        }
    }
    return lookup;
}

#if defined(TVEK_WIDE_VECTORS)
bool HasWideVectors() {
    // This runs during static initialisation, so the data that __builtin_cpu_supports reads is set
    // up explicitly first.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
// Asked once at startup. A conversion that ran before this was initialised would see false and
// take the plain loop, with the same pixels.
const bool wideVectorsPresent = HasWideVectors();

// The attribute allows AVX2 in these helpers even when the rest of the file is built for plain
// x86-64. Being always inlined, they may be called only from a function with the same target.
#define TVEK_AVX2 __attribute__((target("avx2"), always_inline)) inline
// Sixteen entries of a table in each half.
TVEK_AVX2 __m256i Table16(const std::uint8_t* sixteen) {
    // The byte shuffle looks up within each 128-bit half separately, so both halves need the whole
    // table.
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
}
// high where the index has the bit, else low.
TVEK_AVX2 __m256i Pick(__m256i index, __m256i bit, __m256i low, __m256i high) {
    // bit must be a single bit in each word: the comparison then gives all ones or all zeros, and
    // both bytes of a word come from the same side.
    return _mm256_blendv_epi8(low, high, _mm256_cmpeq_epi16(_mm256_and_si256(index, bit), bit));
}

// Sixteen pixels at a time: each channel's byte looked up in its table, sixteen entries per
// shuffle, the right shuffle's result chosen by the index's upper bits.
__attribute__((target("avx2"))) int WidenRowWide(const std::uint16_t* in, std::uint32_t* out,
                                                 int width, const Rgb565Widening& widen) {
    // A shuffle reaches 16 entries, so the 32-entry tables take two registers and the 64-entry
    // green table four.
    const __m256i red0 = Table16(widen.red), red1 = Table16(widen.red + 16);
    const __m256i blue0 = Table16(widen.blue), blue1 = Table16(widen.blue + 16);
    const __m256i green0 = Table16(widen.green), green1 = Table16(widen.green + 16);
    const __m256i green2 = Table16(widen.green + 32), green3 = Table16(widen.green + 48);
    // Index words with their upper byte 0x80, which shuffles in zero.
    const __m256i upperZero = _mm256_set1_epi16(static_cast<short>(0x8000));
    const __m256i sixteen = _mm256_set1_epi16(16), thirtyTwo = _mm256_set1_epi16(32);
    // The fixed byte moves to the upper half of a word, where red's lookup leaves zero: 0xFF000000
    // becomes 0xFF00. Lower bits of fixed are dropped here but kept by Widen, so the two paths
    // agree only while fixed has nothing below its top byte, as Match ensures.
    const __m256i fixedHigh = _mm256_set1_epi16(static_cast<short>(widen.fixed >> 16 & 0xFF00u));
    int x = 0;
    // Runs only while 16 whole pixels remain, so it neither reads nor writes past width. A width
    // of 40 returns 32 and leaves 8 to WidenRow.
    for (; x + 16 <= width; x += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i r = _mm256_or_si256(_mm256_srli_epi16(p, 11), upperZero);
        const __m256i g = _mm256_or_si256(
            _mm256_and_si256(_mm256_srli_epi16(p, 5), _mm256_set1_epi16(63)), upperZero);
        const __m256i b = _mm256_or_si256(_mm256_and_si256(p, _mm256_set1_epi16(31)), upperZero);
        // The shuffle uses the index's low four bits and Pick tests bit 16. Index 20 reads entry 4
        // of both halves and keeps red1's, which is red[20].
        const __m256i red =
            Pick(r, sixteen, _mm256_shuffle_epi8(red0, r), _mm256_shuffle_epi8(red1, r));
        const __m256i blue =
            Pick(b, sixteen, _mm256_shuffle_epi8(blue0, b), _mm256_shuffle_epi8(blue1, b));
        const __m256i greenLow =
            Pick(g, sixteen, _mm256_shuffle_epi8(green0, g), _mm256_shuffle_epi8(green1, g));
        const __m256i greenHigh =
            Pick(g, sixteen, _mm256_shuffle_epi8(green2, g), _mm256_shuffle_epi8(green3, g));
        // Bit 16 has chosen within each pair, and bit 32 now chooses between the pairs: index 53
        // is 32 + 16 + 5, so it ends at green3's entry 5, green[53].
        const __m256i green = Pick(g, thirtyTwo, greenLow, greenHigh);
        // Lower words green and blue, upper words the fixed byte and red.
        const __m256i lower = _mm256_or_si256(_mm256_slli_epi16(green, 8), blue);
        const __m256i upper = _mm256_or_si256(red, fixedHigh);
        const __m256i first = _mm256_unpacklo_epi16(lower, upper);  // pixels 0-3, 8-11
        const __m256i second = _mm256_unpackhi_epi16(lower, upper); // pixels 4-7, 12-15
        // Unpacking works within 128-bit halves and leaves the pixels out of order; 0x20 joins the
        // two low halves into pixels 0-7 and 0x31 the two high ones into 8-15.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    return x;
}
#undef TVEK_AVX2
#endif

void WidenRow(const std::uint16_t* in, std::uint32_t* out, int width, const Rgb565Widening& widen) {
    int x = 0;
#if defined(TVEK_WIDE_VECTORS)
    if (wideVectorsPresent) x = WidenRowWide(in, out, width, widen);
#endif
    // Starts where the wide loop stopped, or at 0 without it.
    for (; x < width; ++x)
        out[x] = widen.Widen(in[x]);
}

} // namespace

// Reads each channel's table from the entries where the other two channels are zero, then checks
// the result against the whole of wide. out is written only on success.
bool Rgb565Widening::Match(const std::uint32_t* wide, Rgb565Widening& out) {
    Rgb565Widening w;
    w.fixed = wide[0] & 0xFF000000u;
    for (int i = 0; i < 32; ++i) {
        // i << 11 is a pure red pixel, 31 giving entry 63488.
        w.red[i] = static_cast<std::uint8_t>(wide[i << 11] >> 16);
        w.blue[i] = static_cast<std::uint8_t>(wide[i]);
    }
    for (int i = 0; i < 64; ++i)
        w.green[i] = static_cast<std::uint8_t>(wide[i << 5] >> 8);
    // The samples cover few entries; this catches a table whose channels affect each other or
    // whose top byte varies.
    for (int p = 0; p < 65536; ++p)
        if (w.Widen(static_cast<std::uint16_t>(p)) != wide[p]) return false;
    out = w;
    return true;
}

void ConvertToWide(const PixelSurface& surface, const PixelRect& rect, const Rgb565Widening& widen,
                   std::uint32_t* out, int outPitch) {
    // outPitch counts bytes, so rows are stepped on a byte pointer; any padding after a row's
    // pixels is left untouched.
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    const int width = rect.Width();
    auto rowAt = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::size_t>(y) * outPitch);
    };
    if (!surface.Format().indexed) {
        for (int y = 0; y < rect.Height(); ++y)
            WidenRow(reinterpret_cast<const std::uint16_t*>(surface.Row(rect.top + y)) + rect.left,
                     rowAt(y), width, widen);
        return;
    }
    // Rebuilt on each call, so a changed palette shows in the next conversion.
    const std::array<std::uint16_t, 256> lookup = Lookup565(surface);
    std::array<std::uint32_t, 256> wide{};
    for (int i = 0; i < 256; ++i)
        wide[i] = widen.Widen(lookup[i]);
    for (int y = 0; y < rect.Height(); ++y) {
        const std::uint8_t* in = surface.Row(rect.top + y) + rect.left;
        std::uint32_t* row = rowAt(y);
        for (int x = 0; x < width; ++x)
            row[x] = wide[in[x]];
    }
}

void ConvertToRgb565(const PixelSurface& surface, const PixelRect& rect, std::uint16_t* out,
                     int outPitch) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    const int width = rect.Width();
    if (!surface.Format().indexed) {
        for (int y = 0; y < rect.Height(); ++y) {
            // Copied row by row because the surface's rows and the output's may be spaced
            // differently. Row gives a byte pointer, hence the doubling of left and width.
            std::memcpy(bytes + static_cast<std::size_t>(y) * outPitch,
                        surface.Row(rect.top + y) + rect.left * 2,
                        static_cast<std::size_t>(width) * 2);
        }
        return;
    }
    const std::array<std::uint16_t, 256> lookup = Lookup565(surface);
    for (int y = 0; y < rect.Height(); ++y) {
        const std::uint8_t* in = surface.Row(rect.top + y) + rect.left;
        auto* row =
            reinterpret_cast<std::uint16_t*>(bytes + static_cast<std::size_t>(y) * outPitch);
        for (int x = 0; x < width; ++x)
            row[x] = lookup[in[x]];
    }
}

} // namespace platform
