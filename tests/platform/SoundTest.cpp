/*
 * Checks the sound card's software mixer: volume, pan, looping, clipping, shared samples, pausing
 * and the refusal of bad requests. Most tests use a card that mixes only when Render is called, so
 * each output sample can be worked out by hand. Such a card needs a primary voice, then a format,
 * then the primary playing, before other voices are heard. Three later tests use the default
 * settings instead: one where no device opens and a replaced clock moves the sounds, and two with
 * SDL's dummy driver, where a device's thread pulls the mix.
 */
#include "platform/clock/Clock.h"
#include "platform/sound/SoundCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdlib>
#include <thread>

using namespace platform;

namespace {

constexpr SoundCardSettings ON_DEMAND{SoundCardSettings::Output::ON_DEMAND, false};

// A card without a device, its output running in the given channels.
struct Card {
    // The order matters: SetFormat is refused until a primary voice exists, and the output is
    // silent until that voice plays. EXPECT is used because ASSERT contains a return with a value
    // type that a constructor cannot have.
    explicit Card(int channels = 2, SoundCardSettings settings = ON_DEMAND) : card(settings) {
        primary = card.CreatePrimaryVoice();
        EXPECT_TRUE(card.SetFormat(channels, 8, SOUND_RATE));
        EXPECT_TRUE(card.Play(primary, true));
    }
    SoundCard card;
    VoiceId primary;
};

// A sound of `length` samples holding `level` above silence.
std::vector<std::uint8_t> Flat(std::size_t length, int level) {
    // Samples are unsigned bytes with silence at 128, so level may run from -128 to 127.
    return std::vector<std::uint8_t>(length, static_cast<std::uint8_t>(128 + level));
}

TEST(SoundTest, VolumeAndPanAreAttenuationsInHundredthsOfADecibel) {
    // 64 above silence at full volume is 64 << 8 in the 16-bit mix.
    const struct {
        // The gain is 10^(v/2000), and the pan is a further attenuation of the side it turns away
        // from. For volume -2000 and pan -1000 the left is 16384 * 0.1 = 1638, and the right, at
        // -3000 in all, is 16384 * 0.0316 = 518. Fractions are dropped.
        int volume, pan;
        std::int16_t left, right;
    } cases[] = {
        {0, 0, 16384, 16384},      {-2000, 0, 1638, 1638},   {-602, 0, 8192, 8192},
        {0, PAN_LEFT, 16384, 0},   {0, PAN_RIGHT, 0, 16384}, {0, 2000, 1638, 16384},
        {-2000, -1000, 1638, 518}, {SILENT_VOLUME, 0, 0, 0}, {-9999, PAN_LEFT, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        Card stereo;
        const VoiceId voice = stereo.card.CreateVoice(Flat(100, 64), 1);
        ASSERT_TRUE(stereo.card.SetVolume(voice, c.volume));
        ASSERT_TRUE(stereo.card.SetPan(voice, c.pan));
        ASSERT_TRUE(stereo.card.Play(voice, false));
        // One frame holds a sample for each channel, the left one first.
        const std::vector<std::int16_t> out = stereo.card.Render(1);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
    }
}

TEST(SoundTest, VoicesAddUpAndTheMixIsClipped) {
    Card stereo;
    std::vector<VoiceId> voices;
    for (int i = 0; i < 3; ++i) {
        voices.push_back(stereo.card.CreateVoice(Flat(10, 127), 1));
        ASSERT_TRUE(stereo.card.Play(voices.back(), false));
    }
    // Three voices of 127 << 8 add up to 97536, which is held at the 16-bit limit instead of
    // wrapping round.
    EXPECT_EQ(stereo.card.Render(1)[0], 32767);
    stereo.card.Stop(voices[0]);
    stereo.card.Stop(voices[1]);
    ASSERT_TRUE(stereo.card.SetVolume(voices[2], -2000));
    const VoiceId low = stereo.card.CreateVoice(Flat(10, -100), 1);
    ASSERT_TRUE(stereo.card.Play(low, false));
    // The quiet voice gives 32512 * 0.1 = 3251 and the low one -100 << 8 = -25600, so the mix is
    // -22349.
    EXPECT_EQ(stereo.card.Render(1)[0], 3251 - 25600);
}

TEST(SoundTest, ADuplicateSharesTheSamplesAndKeepsItsOwnPlace) {
    Card mono(1);
    std::vector<std::uint8_t> ramp(200);
    // Each sample equals its own index, so an output value tells which position was played.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::uint8_t>(i);
    const VoiceId original = mono.card.CreateVoice(ramp, 1);
    ASSERT_TRUE(mono.card.SetVolume(original, -2000));
    const VoiceId copy = mono.card.DuplicateVoice(original);
    ASSERT_NE(copy, 0u);
    // The copy starts with the volume the original has at that moment; from then on the two are
    // set apart.
    EXPECT_EQ(mono.card.Volume(copy), -2000);
    ASSERT_TRUE(mono.card.SetVolume(copy, 0));
    ASSERT_TRUE(mono.card.SetPosition(copy, 150));
    ASSERT_TRUE(mono.card.Play(copy, false));
    const std::vector<std::int16_t> out = mono.card.Render(60);
    EXPECT_EQ(out[0], (150 - 128) << 8);
    // From 150 there are 50 samples left, so output 49 is the last one, sample 199.
    EXPECT_EQ(out[49], (199 - 128) << 8);
    EXPECT_EQ(out[50], 0); // it ended
    EXPECT_FALSE(mono.card.IsPlaying(copy));
    // A voice that has run out goes back to its start, unlike a stopped one.
    EXPECT_EQ(mono.card.Position(copy), 0u);
    EXPECT_EQ(mono.card.Position(original), 0u);
    // The original is untouched and still plays from its own start.
    mono.card.DestroyVoice(copy);
    ASSERT_TRUE(mono.card.SetVolume(original, 0));
    ASSERT_TRUE(mono.card.Play(original, false));
    // The copy is destroyed by now, and the samples it shared are still there for the original:
    // sample 0 is the lowest value, -32768.
    EXPECT_EQ(mono.card.Render(1)[0], -128 << 8);
}

TEST(SoundTest, ALoopWrapsAndAStopKeepsThePosition) {
    Card mono(1);
    const VoiceId voice = mono.card.CreateVoice({128 + 1, 128 + 2, 128 + 3}, 1);
    ASSERT_TRUE(mono.card.Play(voice, true));
    EXPECT_FALSE(mono.card.Play(voice, true)); // already playing
    const std::vector<std::int16_t> out = mono.card.Render(7);
    EXPECT_EQ(out, (std::vector<std::int16_t>{256, 512, 768, 256, 512, 768, 256}));
    mono.card.Stop(voice);
    // Seven samples of a three-sample loop end two full rounds and one step into the third.
    EXPECT_EQ(mono.card.Position(voice), 1u);
    EXPECT_EQ(mono.card.Render(1)[0], 0);
    ASSERT_TRUE(mono.card.Play(voice, false));
    // Playing resumes at position 1, so samples 2 and 3 are left, and without the loop silence
    // follows.
    EXPECT_EQ(mono.card.Render(3), (std::vector<std::int16_t>{512, 768, 0}));
}

TEST(SoundTest, APairStartsOnTheSameSample) {
    Card stereo;
    const VoiceId left = stereo.card.CreateVoice(Flat(8, 10), 1);
    const VoiceId right = stereo.card.DuplicateVoice(left);
    ASSERT_TRUE(stereo.card.SetPan(left, PAN_LEFT));
    ASSERT_TRUE(stereo.card.SetPan(right, PAN_RIGHT));
    // The right voice starts at 3 of 8 samples and so has 5 to play, which shows that each voice
    // keeps its own position within the pair.
    ASSERT_TRUE(stereo.card.SetPosition(right, 3));
    ASSERT_TRUE(stereo.card.PlayTogether(left, right, false));
    const std::vector<std::int16_t> out = stereo.card.Render(8);
    for (std::size_t frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(out[2 * frame], 2560) << frame;
        // The pan puts each voice on one side only, so a late start of either would show as a zero
        // in frame 0.
        EXPECT_EQ(out[2 * frame + 1], frame < 5 ? 2560 : 0) << frame;
    }
}

TEST(SoundTest, StereoVoicesAndAMonoCard) {
    SoundCard monoCard({SoundCardSettings::Output::ON_DEMAND, true});
    EXPECT_FALSE(monoCard.SupportsStereo());
    EXPECT_FALSE(monoCard.SetFormat(1, 8, SOUND_RATE)); // no primary yet
    ASSERT_NE(monoCard.CreatePrimaryVoice(), 0u);
    // A card has one primary at most; voice 0 is the answer for none.
    EXPECT_EQ(monoCard.CreatePrimaryVoice(), 0u);
    // Refused in turn are two channels on a mono card, another rate and a sample size of 12 bits.
    EXPECT_FALSE(monoCard.SetFormat(2, 8, SOUND_RATE));
    EXPECT_FALSE(monoCard.SetFormat(1, 8, 44100));
    EXPECT_FALSE(monoCard.SetFormat(1, 12, SOUND_RATE));

    Card mono(1, {SoundCardSettings::Output::ON_DEMAND, true});
    const VoiceId panned = mono.card.CreateVoice(Flat(4, 10), 1);
    ASSERT_TRUE(mono.card.SetPan(panned, PAN_LEFT)); // ignored on one channel
    const VoiceId both = mono.card.CreateVoice({128 + 20, 128 + 40}, 2);
    ASSERT_TRUE(mono.card.Play(panned, false));
    ASSERT_TRUE(mono.card.Play(both, false));
    // On one channel a stereo frame becomes the mean of its two samples, (20 + 40) / 2 = 30, to
    // which the mono voice adds its 10.
    EXPECT_EQ(mono.card.Render(1)[0], (10 + 30) << 8);

    Card stereo;
    const VoiceId two = stereo.card.CreateVoice({128 + 20, 128 + 40, 128 + 1, 128 + 2}, 2);
    EXPECT_EQ(stereo.card.CreateVoice({1, 2, 3}, 3), 0u);
    // Positions count samples over all channels, so a two-channel voice can only be set to even
    // ones.
    EXPECT_FALSE(stereo.card.SetPosition(two, 1)); // inside a frame
    ASSERT_TRUE(stereo.card.Play(two, false));
    // Four samples are two frames, and the third frame is silent.
    EXPECT_EQ(stereo.card.Render(3), (std::vector<std::int16_t>{20 << 8, 40 << 8, 256, 512, 0, 0}));
}

TEST(SoundTest, APausedOutputIsSilentAndHoldsEveryVoice) {
    Card mono(1);
    const VoiceId voice = mono.card.CreateVoice(Flat(10, 5), 1);
    ASSERT_TRUE(mono.card.Play(voice, false));
    // Stopping the primary pauses the whole output: rendering still gives the asked length, all
    // zeros, and the other voices do not move.
    mono.card.Stop(mono.primary);
    EXPECT_EQ(mono.card.Render(20), std::vector<std::int16_t>(20, 0));
    EXPECT_TRUE(mono.card.IsPlaying(voice));
    EXPECT_EQ(mono.card.Position(voice), 0u);
    ASSERT_TRUE(mono.card.SetVolume(mono.primary, -2000)); // the master volume
    ASSERT_TRUE(mono.card.Play(mono.primary, true));
    // The voice alone gives 5 << 8 = 1280, and the master volume of -2000 takes a tenth of it.
    EXPECT_EQ(mono.card.Render(1)[0], 128);
    mono.card.DestroyVoice(mono.primary);
    // Without its primary the card has no output format, so there is nothing to render, not even
    // silence.
    EXPECT_EQ(mono.card.Channels(), 0);
    EXPECT_TRUE(mono.card.Render(5).empty());
}

TEST(SoundTest, RefusalsAreAnswersNotFailures) {
    Card stereo;
    const VoiceId voice = stereo.card.CreateVoice(Flat(10, 5), 1);
    // The calls run in order while the array is filled, before any answer is checked. The position
    // case is the first one past the end: 10 samples have the places 0 to 9.
    const struct {
        const char* what;
        bool answer;
    } cases[] = {
        {"volume above 0", stereo.card.SetVolume(voice, 1)},
        {"volume below silence", stereo.card.SetVolume(voice, -10001)},
        {"pan beyond the right", stereo.card.SetPan(voice, 10001)},
        {"position past the end", stereo.card.SetPosition(voice, 10)},
        {"unknown voice", stereo.card.Play(voice + 100, false)},
        {"voice 0", stereo.card.SetVolume(0, 0)},
        {"pan of the primary", stereo.card.SetPan(stereo.primary, 0)},
        {"a pair of one voice", stereo.card.PlayTogether(voice, voice, false)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.answer) << c.what;
    EXPECT_EQ(stereo.card.DuplicateVoice(stereo.primary), 0u);
    stereo.card.DestroyVoice(voice);
    // A destroyed voice's number stays harmless to ask about: it is not playing and has size 0.
    EXPECT_FALSE(stereo.card.IsPlaying(voice));
    EXPECT_EQ(stereo.card.Size(voice), 0u);
}

// Kept outside the test so that the clock's lambda can read it without a capture.
std::int64_t fakeNow = 0;

TEST(SoundTest, WithoutADeviceTheCardIsSilentAndSoundsEndOnTime) {
    // SDL finds no driver of this name, so no device can be opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SetClockSource([] { return fakeNow; });
    {
        Card stereo(2, {});
        EXPECT_FALSE(stereo.card.HasDevice());
        const VoiceId voice = stereo.card.CreateVoice(Flat(2205, 5), 1); // 100 ms
        ASSERT_TRUE(stereo.card.Play(voice, false));
        fakeNow += 60;
        EXPECT_TRUE(stereo.card.IsPlaying(voice));
        // 2205 samples last 100 ms, so 60 ms of the replaced clock are 1323 samples.
        EXPECT_EQ(stereo.card.Position(voice), 1323u);
        fakeNow += 40;
        EXPECT_FALSE(stereo.card.IsPlaying(voice));
    }
    SetClockSource(nullptr);
    // Tests that run later in this process get the dummy driver, not the unknown name.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SoundTest, ADevicePullsTheMixByItself) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Card stereo(2, {});
    ASSERT_TRUE(stereo.card.HasDevice());
    const VoiceId voice = stereo.card.CreateVoice(Flat(441, 5), 1); // 20 ms
    ASSERT_TRUE(stereo.card.Play(voice, false));
    // Real time passes here, since the device's thread does the pulling; the deadline turns a
    // device that never pulls into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (stereo.card.IsPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(stereo.card.IsPlaying(voice));
}

} // namespace

namespace {

// The device's thread may ask for a block after the card has torn its output down and before the
// device is closed: it gets silence in the device's format, never an unmixed buffer.
TEST(SoundTest, TheDeviceHearsSilenceOnceTheOutputIsTornDown) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        // Built by hand, because Card fixes the sample size at 8 bits.
        SoundCard card{SoundCardSettings{}};
        const VoiceId primary = card.CreatePrimaryVoice();
        ASSERT_TRUE(card.SetFormat(2, bits, SOUND_RATE));
        ASSERT_TRUE(card.HasDevice());
        ASSERT_TRUE(card.Play(primary, true));
        const VoiceId voice = card.CreateVoice(Flat(2205, 100), 1);
        // Looped, since the device's own thread consumes samples as well and could otherwise end
        // the sound before the check.
        ASSERT_TRUE(card.Play(voice, true));
        const std::uint8_t silence = bits == 8 ? 128 : 0;
        // The filler differs from both silence bytes, so a part of the block that was not written
        // cannot pass for silence.
        std::vector<std::uint8_t> block(2048, 0x55);
        // Called here directly, in the place of the device's thread.
        card.FillDeviceBlock(block.data(), block.size());
        EXPECT_NE(std::count(block.begin(), block.end(), silence), 2048) << "the sound is heard";

        card.DestroyVoice(primary); // the output goes: what ShutdownSoundSystem does
        std::fill(block.begin(), block.end(), 0x55);
        card.FillDeviceBlock(block.data(), block.size());
        EXPECT_EQ(std::count(block.begin(), block.end(), silence), 2048);
    }
}

} // namespace
