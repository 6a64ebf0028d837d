#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/WaveFile.h"

#include "SoundFixture.h"

#include <cmath>
#include <numbers>
#include <set>

namespace {

using StandInWaveTest = SoundFixture;

// Names of each shape.
const char* const NAMES[] = {"whistle", "bell", "loser", "QVS_KISS01", "hum", "test"};

// Runs the Goertzel recurrence over one window to get the strength of a single frequency. Dividing
// by count squared makes windows of different lengths comparable: a sine of amplitude 40 gives
// about 40 * 40 / 4 = 400 whatever the window. The caller must keep from + count within the
// samples, since nothing here checks it.
double Power(const std::vector<std::uint8_t>& samples, std::size_t from, std::size_t count,
             double frequency) {
    const double w = 2.0 * std::numbers::pi * frequency / 22050.0;
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        const double s = (samples[i] - 128.0) + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / static_cast<double>(count * count);
}

TEST_F(StandInWaveTest, TheGamesReaderTakesEveryStandIn) {
    Start();
    std::set<int> kinds;
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        const StandInShape shape = DescribeStandIn(name);
        kinds.insert(shape.kind);
        // The bounds are 5512 and 13230 samples, a quarter to six tenths of a second.
        EXPECT_GE(shape.samples, 22050u / 4);
        EXPECT_LE(shape.samples, 22050u * 6 / 10);
        EXPECT_GE(shape.frequency, 220.0);
        EXPECT_LE(shape.frequency, 880.0);
        const std::vector<std::uint8_t> bytes = MakeStandInWave(name);
        EXPECT_EQ(bytes, MakeStandInWave(name)); // the same bytes every time
        WriteWave(name, bytes);

        // The name stands twice in the file name, so "bell" is looked for as bell_bell.wav.
        const std::string path = std::string("..\\Data\\") + name + "_" + name + ".wav";
        WaveFile file;
        WaveFormat format;
        RiffChunk riff, data;
        OpenWaveFile(path, file, format, riff);
        StartWaveDataRead(file, data, riff);
        std::vector<std::uint8_t> samples;
        ReadWaveData(file, samples, data);
        // Comparing with the samples made straight from the shape shows that the header and chunk
        // sizes lead the reader to exactly the sound data.
        EXPECT_EQ(samples, StandInSamples(shape));
        const MonoSoundBuffer loaded(path, 1);
        EXPECT_EQ(loaded.Length(), static_cast<std::int32_t>(shape.samples));
    }
    // The names in NAMES must between them give three kinds, so a name swapped there may break
    // this count.
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_NE(MakeStandInWave("whistle"), MakeStandInWave("whistlf"));
}

TEST_F(StandInWaveTest, ATonePlaysItsPitchAndAChirpSweepsAnOctave) {
    for (const char* name : NAMES) {
        const StandInShape shape = DescribeStandIn(name);
        if (shape.kind == StandInShape::NOISE) continue;
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> samples = StandInSamples(shape);
        // The pitch at a sample: a chirp sweeps an octave evenly in log frequency.
        const double length = static_cast<double>(shape.samples);
        // A rising chirp from 440 Hz is at about 622 Hz halfway and 880 Hz at its end; a falling
        // one goes from 440 to 220.
        auto pitch = [&](double at) {
            if (shape.kind == StandInShape::TONE) return shape.frequency;
            return shape.rising ? shape.frequency * std::pow(2.0, at / length)
                                : shape.frequency * std::pow(2.0, -at / length);
        };
        // Near the start and near the end of the sound, its pitch then stands out.
        const std::size_t window = 800;
        // The second window starts 2400 samples before the end and stops 1600 short of it. With
        // the shortest sound allowed, 5512 samples, it starts at 3112, well clear of the first.
        for (const std::size_t from : {std::size_t{300}, samples.size() - 3 * window}) {
            const double heard = pitch(static_cast<double>(from + window / 2));
            EXPECT_GT(Power(samples, from, window, heard),
                      20.0 * Power(samples, from, window, heard * 1.3))
                << "at " << from;
        }
    }
}

// A name that says a blast or gas makes a rumble that dies away; one that says wings, a buzz
// with the overtones of a beat, not a pure tone.
TEST(StandInWaveShapes, BlastsDieAwayAndWingsBuzz) {
    // Root mean square about 128, the silent level, so pure silence gives 0.
    const auto rms = [](const std::vector<std::uint8_t>& samples, std::size_t from,
                        std::size_t count) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + count; ++i)
            sum += (samples[i] - 128.0) * (samples[i] - 128.0);
        return std::sqrt(sum / static_cast<double>(count));
    };
    const struct {
        const char* name;
        StandInShape::Kind kind;
    } cases[] = {{"bks_expld01", StandInShape::BLAST}, {"mort_expld01", StandInShape::BLAST},
                 {"Das_flak01", StandInShape::BLAST},  {"das_fart01", StandInShape::BLAST},
                 {"QVS_COUGH01", StandInShape::BLAST}, {"bks_fly01", StandInShape::BUZZ},
                 {"Sls_hov01", StandInShape::BUZZ},    {"asps_fly02", StandInShape::BUZZ}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInShape shape = DescribeStandIn(c.name);
        ASSERT_EQ(shape.kind, c.kind);
        const std::vector<std::uint8_t> samples = StandInSamples(shape);
        const std::size_t quarter = samples.size() / 4;
        if (c.kind == StandInShape::BLAST) {
            // The quarter is rounded down, so the last window, from 3 * quarter, cannot run past
            // the end.
            EXPECT_GT(rms(samples, 0, quarter), 3.0 * rms(samples, 3 * quarter, quarter));
            EXPECT_GT(rms(samples, 0, quarter), 20.0);
        } else {
            EXPECT_GE(shape.frequency, 90.0);
            EXPECT_LE(shape.frequency, 210.0);
            const std::size_t window = 2205; // 0.1 s
            const double f = shape.frequency;
            const double first = Power(samples, quarter, window, f);
            // At the lowest pitch, 90 Hz, the comparison tone is 45 Hz away, while a window of 0.1
            // s tells apart tones about 10 Hz from each other.
            EXPECT_GT(first, 20.0 * Power(samples, quarter, window, f * 1.5));
            EXPECT_GT(Power(samples, quarter, window, 2.0 * f), 0.1 * first) << "overtones";
        }
    }
}

} // namespace
