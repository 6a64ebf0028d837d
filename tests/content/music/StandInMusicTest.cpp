// The stand-in room music: 64 tunes the install tree holds and the game's own loader takes, each
// its own, a few seconds long, each room in its own key.
#include "content/music/StandInMusic.h"
#include "audio/music/MusicTracks.h"
#include "audio/sound/MonoSound.h"
#include "data/files/GameData.h"

#include "SoundFixture.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string>

namespace {

using StandInMusicTest = SoundFixture;

double Power(const std::vector<std::uint8_t>& samples, double frequency) {
    const double w = 2.0 * std::numbers::pi * frequency / 22050.0;
    double s1 = 0.0, s2 = 0.0;
    for (std::uint8_t sample : samples) {
        const double s = (sample - 128.0) + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double n = static_cast<double>(samples.size());
    return (s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / (n * n);
}

// The build's install tree holds each track's tune, written and converted by the generator; the
// game's own loader takes it.
TEST_F(StandInMusicTest, EveryTrackOfTheInstallTreeIsItsTuneAndLoadsAsTheGameLoadsIt) {
    Start();
    std::set<std::string> files;
    for (int level = 0; level < MUSIC_LEVELS; ++level)
        for (int track = 0; track < TRACKS_PER_LEVEL; ++track) {
            MonoSound& sound = MusicTrack(level, track);
            SCOPED_TRACE(sound.Name());
            const std::string data = std::string(sound.Name()) + "_" + sound.Name() + ".wav";
            const std::vector<std::uint8_t> bytes = MakeStandInTrack(level, track);
            const std::vector<std::uint8_t> inTree =
                TempTree::Read(std::filesystem::path(TVEK_GAME_DIR) / "Data" / data);
            EXPECT_EQ(inTree, bytes);
            EXPECT_TRUE(files.insert(std::string(bytes.begin(), bytes.end())).second);
            WriteWave(sound.Name(), inTree);
            ASSERT_TRUE(sound.ForceLoad());
            const float seconds = sound.GetDuration();
            EXPECT_GE(seconds, 1.5f);
            EXPECT_LE(seconds, 5.0f);
            sound.ForceFree();
        }
    EXPECT_EQ(files.size(), 64u);
    EXPECT_EQ(MakeStandInTrack(2, 3), MakeStandInTrack(2, 3));
}

TEST_F(StandInMusicTest, EachRoomHoldsItsOwnKeyUnderItsTunes) {
    std::set<long> keys;
    for (int level = 0; level < MUSIC_LEVELS; ++level) {
        const TrackTune first = DescribeStandInTrack(level, 0);
        keys.insert(std::lround(first.root));
        for (int track = 0; track < TRACKS_PER_LEVEL; ++track) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(track));
            const TrackTune tune = DescribeStandInTrack(level, track);
            EXPECT_EQ(tune.root, first.root);
            const std::vector<std::uint8_t> samples = StandInTrackSamples(tune);
            // The drone an octave below the key stands out over a tone a minor third above it.
            EXPECT_GT(Power(samples, tune.root / 2.0),
                      10.0 * Power(samples, tune.root / 2.0 * 1.189));
        }
    }
    EXPECT_EQ(keys.size(), 8u);
}

} // namespace
