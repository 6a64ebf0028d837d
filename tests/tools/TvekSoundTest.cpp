// Runs the tvek-sound command line over a scratch install tree; its mistakes of the command line
// are in ToolArgumentsTest with every tool's.
#include "content/sounds/StandInWave.h"
#include "tools/tvek-sound/SoundTool.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct SoundRun {
    int code;
    std::string out, err;
};

// The tool runs inside the test's own process, so a call that ends in a fatal exit has to stand in
// EXPECT_EXIT; a plain call would take the whole test program down.
SoundRun Sound(const tool::Arguments& args) {
    std::ostringstream out, err;
    const int code = RunSoundTool(args, out, err);
    return {code, out.str(), err.str()};
}

// Used as a regular expression: the ^ ties it to the start of the error output, and text appended
// to it must escape its own dots.
const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

TEST(TvekSoundTest, VolumeGivesTheAttenuationAndWhetherItIsHeard) {
    // The expected numbers agree with 2000 * log10(amplitude), fraction dropped: power 0.03 gives
    // -3045.8, printed as -3045, and -2602 belongs to 0.05, the power 0.1 halved at distance 60.
    const struct {
        tool::Arguments args;
        std::string out;
    } cases[] = {
        {{"volume", "0.1", "60"}, "attenuation -2602, audible\n"},
        {{"volume", "0.03", "30"}, "attenuation -3045, not audible\n"},
        {{"volume", "1", "10"}, "attenuation 0, audible\n"},
    };
    for (const auto& c : cases) {
        const SoundRun run = Sound(c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    // Out of the model's range: a mistake of the command line, as the tools say them.
    const struct {
        tool::Arguments args;
        std::string err;
    } mistakes[] = {
        {{"volume", "1.5", "30"}, "tvek-sound: volume: POWER is from 0 to 1, not '1.5'\n"},
        {{"volume", "2", "10"}, "tvek-sound: volume: POWER is from 0 to 1, not '2'\n"},
        {{"volume", "-0.1", "10"}, "tvek-sound: volume: POWER is from 0 to 1, not '-0.1'\n"},
        {{"volume", "0.5", "-3"}, "tvek-sound: volume: DISTANCE is 0 or more, not '-3'\n"},
    };
    for (const auto& c : mistakes) {
        const SoundRun run = Sound(c.args);
        EXPECT_EQ(run.code, 2) << c.args[1];
        EXPECT_EQ(run.out, "");
        // Only the front of the error output is compared, so the tool may print more after the
        // message.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    }
}

TEST(TvekSoundTest, WavCheckRunsTheGamesReader) {
    TempTree tree;
    TempTree::Write(tree / "Data/one.wav", WaveFileBytes(std::vector<std::uint8_t>(2205, 140)));
    // Two channels where the reader wants one. The 44 bytes of header and 20 of data make the 64
    // in the message below, and byte 36 is the end of a 16-byte format chunk (12 + 8 + 16).
    TempTree::Write(tree / "Data/two.wav", WaveFileBytes(std::vector<std::uint8_t>(20, 140), 2));
    const SoundRun good = Sound({"wav-check", "../Data/one.wav"});
    EXPECT_EQ(good.code, 0);
    EXPECT_EQ(good.out, "../Data/one.wav: 2205 samples, 0.100 s\n");
    const SoundRun missing = Sound({"wav-check", "../Data/none.wav"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "tvek-sound: wav-check: cannot read ../Data/none.wav\n");
    // The missing file came back as a result, but a wrong channel count ends the process, so this
    // call needs a child process.
    EXPECT_EXIT(Sound({"wav-check", "../Data/two.wav"}), testing::ExitedWithCode(1),
                FATAL + "\\.\\./Data/two\\.wav should have 1 channels but has 2\n" +
                    "damaged \\.\\./Data/two\\.wav: stopped at byte 36 of 64\n" +
                    "tvek-sound: while reading \\.\\./Data/two\\.wav\n$");
}

// The samples of a 16-bit wave file the tool wrote, and its channels.
std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& file, int& channels) {
    channels = file[22];
    std::vector<std::int16_t> samples;
    // The data starts after the 44-byte header, low byte first; the cast brings back the sign.
    // Stereo samples alternate, left at 2 * n and right at 2 * n + 1.
    for (std::size_t i = 44; i + 1 < file.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(file[i] | file[i + 1] << 8));
    return samples;
}

TEST(TvekSoundTest, PlayRendersThroughTheMixer) {
    TempTree tree;
    // Unsigned 8-bit samples rest at 128, so 138 is an amplitude of 10, which is 10 * 256 = 2560
    // in 16 bits.
    TempTree::Write(tree / "Data/p_p.wav", WaveFileBytes(std::vector<std::uint8_t>(100, 138)));
    const std::string out = (tree / "out.wav").string();

    const SoundRun placed = Sound({"play", "p", "--left", "30", "--right", "60", "--out", out});
    ASSERT_EQ(placed.code, 0) << placed.err;
    int channels = 0;
    std::vector<std::int16_t> mix = Samples(TempTree::Read(out), channels);
    ASSERT_EQ(channels, 2);
    ASSERT_GE(mix.size(), 2u * 200);
    EXPECT_EQ(mix[0], 2560);       // left, from the first sample
    EXPECT_EQ(mix[2 * 95 + 1], 0); // right, 96 samples later at half the amplitude
    EXPECT_EQ(mix[2 * 96 + 1], 1280);

    const SoundRun mono = Sound({"play", "p", "--mono", "--out", out});
    ASSERT_EQ(mono.code, 0) << mono.err;
    mix = Samples(TempTree::Read(out), channels);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(mix[0], 2560);
    EXPECT_EQ(mix[99], 2560);
    // The 100 samples of the sound are over and the file goes on in silence.
    EXPECT_EQ(mix[100], 0);

    const SoundRun missing = Sound({"play", "q", "--out", out});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "tvek-sound: play: cannot read ..\\Data\\q_q.wav\n");
}

} // namespace
