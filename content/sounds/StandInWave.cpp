/*
 * Turns a name into the bytes of a wave file in three steps, each feeding the next. The name's
 * hash, together with any telling word in it, picks a shape; the shape is rendered sample by
 * sample into unsigned bytes; the bytes are copied in behind a 44-byte header. The shape is a
 * plain struct, so a caller can alter it between the first two steps. No state outlives a call,
 * and nothing is read from a clock or a random device.
 */
#include "content/sounds/StandInWave.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

namespace {

constexpr int RATE = 22050;

// Writes little-endian fields one after another.
class Writer {
public:
    // Fields are stored by index with no growth or bounds check, so the vector must already be
    // large enough.
    explicit Writer(std::vector<std::uint8_t>& bytes) : out(bytes) {}
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<std::uint8_t>(tag[i]);
    }
    void Long(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void Word(std::uint16_t value) {
        out[at++] = static_cast<std::uint8_t>(value);
        out[at++] = static_cast<std::uint8_t>(value >> 8);
    }
    std::size_t At() const { return at; }

private:
    std::vector<std::uint8_t>& out;
    std::size_t at = 0;
};

} // namespace

std::uint32_t StandInHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Where char is signed, a byte such as 0xE9 would be widened with ones without this cast
        // and flip the upper 24 bits too.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

namespace {

bool Says(std::string_view name, std::initializer_list<std::string_view> words) {
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view word : words)
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

} // namespace

StandInShape DescribeStandIn(std::string_view name) {
    const std::uint32_t h = StandInHash(name);
    StandInShape shape;
    // The remainder is 0 to 2, so TONE, CHIRP and NOISE must stay the first three kinds in the
    // enum.
    shape.kind = static_cast<StandInShape::Kind>(h % 3);
    // Blast words win over buzz words, and a word counts anywhere in the name: "gasbuzz" is a
    // blast, "Butterfly" a buzz.
    if (Says(name,
             {"expl", "flak", "fart", "cough", "splat", "glob", "spray", "gas", "smoke", "boom"}))
        shape.kind = StandInShape::BLAST;
    else if (Says(name, {"fly", "hov", "buzz"}))
        shape.kind = StandInShape::BUZZ;
    shape.frequency = shape.kind == StandInShape::BUZZ
                          ? 90.0 + static_cast<double>((h >> 4) % 121)   // 90 to 210 Hz
                          : 220.0 + static_cast<double>((h >> 4) % 661); // 220 to 880 Hz
    shape.rising = (h >> 14) & 1;
    // Multiplying before the integer division loses less than one sample: 25 gives 5512 samples,
    // 60 gives 13230.
    shape.samples = static_cast<std::uint32_t>(RATE * (25 + (h >> 16) % 36) / 100); // 0.25-0.6 s
    shape.seed = h;
    return shape;
}

StandInShape DescribeStandIn(std::string_view name, double seconds) {
    StandInShape shape = DescribeStandIn(name);
    // Zero or negative seconds still give one sample; 0.5 gives 11025.
    shape.samples = static_cast<std::uint32_t>(std::max(1L, std::lround(seconds * RATE)));
    return shape;
}

std::vector<std::uint8_t> StandInSamples(const StandInShape& shape) {
    std::vector<std::uint8_t> samples(shape.samples);
    const double length = static_cast<double>(shape.samples);
    const double attack = RATE * 0.01;
    std::uint32_t noise = shape.seed | 1u;
    double phase = 0.0;
    double rumble = 0.0;
    for (std::uint32_t i = 0; i < shape.samples; ++i) {
        // With 6000 samples the envelope reaches 1 at 220.5, starts falling at 4000 and is 1/2000
        // at the last sample. At t = 0 it is 0, so the first byte is 128 whatever the kind.
        const double t = static_cast<double>(i);
        // A quick rise, then a fall over the last third, so no sound starts or ends on a click.
        const double envelope = std::min({1.0, t / attack, (length - t) / (length / 3.0)});
        double value;
        if (shape.kind == StandInShape::NOISE) {
            // The low bits of such a generator repeat in short cycles, so only the upper 24 are
            // used, scaled to run from -1 to just below 1.
            noise = noise * 1664525u + 1013904223u;
            value = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        } else if (shape.kind == StandInShape::BLAST) {
            // Noise smoothed into a rumble, loud at once and dying away.
            noise = noise * 1664525u + 1013904223u;
            const double white =
                static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
            // Moving a quarter of the way to each new value mutes fast changes. That also costs
            // loudness, hence the gain of 2.5, and the clamp holds the result within -1 to 1.
            rumble += 0.25 * (white - rumble);
            value = std::clamp(2.5 * rumble, -1.0, 1.0) * std::exp(-4.0 * t / length);
        } else if (shape.kind == StandInShape::BUZZ) {
            // A sawtooth at the wings' beat, its loudness fluttering.
            phase += shape.frequency / RATE;
            // Phase counts whole beats here, from 0 to below 1; the tone branch counts it in
            // radians.
            phase -= std::floor(phase);
            value = (2.0 * phase - 1.0) *
                    (0.75 + 0.25 * std::sin(2.0 * std::numbers::pi * 9.0 * t / RATE));
        } else {
            double frequency = shape.frequency;
            // From 440 Hz, a rising factor goes from 1 towards 2 and ends near 880; a falling one
            // goes from 2/2 towards 1/2 and ends near 220.
            if (shape.kind == StandInShape::CHIRP)
                frequency *= std::pow(2.0, (shape.rising ? t : length - t) / length) /
                             (shape.rising ? 1.0 : 2.0);
            // Summing the phase keeps a chirp's pitch true; the sine of the current frequency
            // times t would sweep too far.
            phase += 2.0 * std::numbers::pi * frequency / RATE;
            value = std::sin(phase);
        }
        // The factor 100 keeps bytes within 28 to 228, so the cast cannot wrap.
        samples[i] = static_cast<std::uint8_t>(128 + std::lround(100.0 * envelope * value));
    }
    return samples;
}

std::vector<std::uint8_t> MakeStandInWave(std::string_view name) {
    return WaveFileBytes(StandInSamples(DescribeStandIn(name)));
}

std::vector<std::uint8_t> WaveFileBytes(const std::vector<std::uint8_t>& samples, int channels,
                                        int rate, int bits) {
    const auto size = static_cast<std::uint32_t>(samples.size());
    const auto blockAlign = static_cast<std::uint16_t>(channels * (bits / 8));
    // RIFF chunks start on even offsets, so an odd size gets one more byte, left at zero by this
    // fill.
    std::vector<std::uint8_t> out(44 + samples.size() + (size & 1), 0);
    Writer w(out);
    w.Tag("RIFF");
    // Counts what follows this field, pad included, while the data chunk's own size leaves the pad
    // out: 5 sample bytes give 42 here, 5 there and a file of 50.
    w.Long(4 + 8 + 16 + 8 + size + (size & 1));
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.Long(16);
    w.Word(1);
    w.Word(static_cast<std::uint16_t>(channels));
    w.Long(static_cast<std::uint32_t>(rate));
    w.Long(static_cast<std::uint32_t>(rate) * blockAlign);
    w.Word(blockAlign);
    w.Word(static_cast<std::uint16_t>(bits));
    w.Tag("data");
    w.Long(size);
    std::copy(samples.begin(), samples.end(), out.begin() + static_cast<std::ptrdiff_t>(w.At()));
    return out;
}
