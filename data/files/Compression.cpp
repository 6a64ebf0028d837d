/*
 * WriteLZ encodes greedily: at each position it looks back up to 512 bytes for the longest match,
 * writes a three-byte token if that is at least 3 long, and otherwise adds the byte to a pending
 * literal run. Compress chooses between this form and a plain copy. BinaryFileInStream::Decode
 * reads the tokens back, so the two must agree on the bit layout.
 */
#include "data/files/Compression.h"

#include "framework/core/FatalError.h"

#include <cstring>

namespace {

// These limits follow from the token fields: 9 bits of distance - 1 reach 512, 14 bits of length -
// 3 reach 16383 + 3 = 16386, and 7 bits of count - 1 reach 128.
constexpr std::size_t WINDOW = 512;
constexpr std::size_t LONGEST = 16386;
constexpr std::size_t RUN = 128;

// How many bytes from a and b agree, at most `limit`.
std::size_t CommonRun(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
    std::size_t k = 0;
    while (k + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        // On a little-endian machine the lowest differing bit lies in the first differing byte. If
        // that is bit 19, then 19 / 8 = 2 bytes agree.
        if (const std::uint64_t d = x ^ y)
            return k + static_cast<std::size_t>(__builtin_ctzll(d) / 8);
        k += 8;
    }
    while (k < limit && a[k] == b[k])
        ++k;
    return k;
}

// The count must be at least 1: a count of 0 would wrap to 0xFF, which the decoder takes for the
// start of a match.
void WriteLZLiteral(const std::uint8_t* run, std::size_t count, std::vector<std::uint8_t>& out) {
    if (count > RUN) FatalError("Too many literals passed to WriteLZLiteral");
    out.push_back(static_cast<std::uint8_t>(count - 1));
    out.insert(out.end(), run, run + count);
}

} // namespace

void WriteLZ(const std::uint8_t* source, std::size_t n, std::vector<std::uint8_t>& destination) {
    // Twice the input is the ceiling because the costliest token is a lone literal, two bytes for
    // one.
    const std::size_t capacity = destination.size() + 2 * n;
    const std::uint8_t* run = source;
    std::size_t runLength = 0;
    std::size_t s = 0;
    while (s < n) {
        // Scan the window from its far end. After measuring a run at p, the positions inside it
        // are skipped; the first candidate of the longest length wins.
        const std::size_t limit = n - s < LONGEST ? n - s : LONGEST;
        std::size_t p = s > WINDOW ? s - WINDOW : 0;
        std::size_t best = 0, at = 0;
        while (p < s) {
            const void* hit = std::memchr(source + p, source[s], s - p);
            if (!hit) break;
            p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - source);
            const std::size_t k = CommonRun(source + p, source + s, limit);
            if (k > best) {
                best = k;
                at = p;
                // No later candidate can be longer.
                if (best == limit) break;
            }
            // k is at least 1, since memchr found the first byte. The mismatching position is
            // skipped too: a run of 4 at position 10 moves the scan to 15. Changing this step
            // could select other matches and so change the output bytes.
            p += k + 1;
        }
        // A token cannot express a length below 3. The literals stay where they are in the source;
        // only the start and length of the run are kept until it is flushed.
        if (best < 3) {
            if (runLength == 0) run = source + s;
            ++s;
            if (++runLength == RUN) {
                WriteLZLiteral(run, runLength, destination);
                runLength = 0;
            }
            continue;
        }
        // Pending literals come before the match in the input, so they must be written first.
        if (runLength > 0) WriteLZLiteral(run, runLength, destination);
        runLength = 0;
        // Length 5 at distance 259 gives 0x800000 | 2 << 9 | 258 = 0x800502, written as 80 05 02.
        const std::uint32_t token = 0x800000u | static_cast<std::uint32_t>((best - 3) << 9) |
                                    static_cast<std::uint32_t>(s - at - 1);
        destination.push_back(static_cast<std::uint8_t>(token >> 16));
        destination.push_back(static_cast<std::uint8_t>(token >> 8));
        destination.push_back(static_cast<std::uint8_t>(token));
        s += best;
    }
    if (runLength > 0) WriteLZLiteral(run, runLength, destination);
    if (destination.size() > capacity) FatalError("Destination grew too large");
}

int Compress(const std::uint8_t* source, std::size_t n, std::vector<std::uint8_t>& destination,
             int method) {
    // Needed because WriteLZ appends, and its size would otherwise include old contents.
    destination.clear();
    switch (method) {
    case 0:
        destination.assign(source, source + n);
        return 0;
    case 16:
        WriteLZ(source, n, destination);
        return 16;
    case 256:
        WriteLZ(source, n, destination);
        // LZ must be strictly smaller; on a tie the payload is stored.
        if (destination.size() < n) return 16;
        destination.assign(source, source + n);
        return 0;
    default:
        FatalError("Unsupported compression method - cannot compress");
    }
}
