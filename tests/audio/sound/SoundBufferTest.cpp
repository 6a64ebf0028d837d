/*
 * Loads short flat waves into sound buffers and checks, through the card's own readings, how
 * copies are panned, positioned, attenuated and played. A loaded buffer serves as the original,
 * and the copies made from it are what the tests position and play; the original counts them and
 * must outlive them. Misuse ends the program with a message, so those cases run as death tests in
 * a child process and leave the parent's buffers and card as they were.
 */
#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/PrimarySoundBuffer.h"
#include "audio/sound/SoundVolume.h"
#include "audio/sound/SpacialSoundBuffer.h"

#include "SoundFixture.h"

namespace {

using SoundBufferTest = SoundFixture;

const char* const PATH = "..\\Data\\b_b.wav";

TEST_F(SoundBufferTest, APairHasALeadOfSilenceAndItsEarsPannedApart) {
    Start();
    WriteSamples("b", Flat(100, 10));
    const SpacialSoundBuffer loaded(PATH);
    EXPECT_EQ(loaded.Length(), 100 + MAXIMUM_PHASE_SHIFT);
    const SpacialSoundBuffer copy(loaded);
    EXPECT_EQ(loaded.Copies(), 1);
    EXPECT_TRUE(copy.IsCopy());
    EXPECT_EQ(copy.Length(), 305);
    EXPECT_EQ(Card().Pan(copy.Buffer1()), platform::PAN_LEFT);
    EXPECT_EQ(Card().Pan(copy.Buffer2()), platform::PAN_RIGHT);
    // The lead is 305 - 100 = 205 samples, so both ears start right at the sound, with no silence
    // before it.
    EXPECT_EQ(Card().Position(copy.Buffer1()), 205u);
    EXPECT_EQ(Card().Position(copy.Buffer2()), 205u);
    EXPECT_NE(copy.Serial(), loaded.Serial());
}

TEST_F(SoundBufferTest, TheFartherEarStartsInsideTheLead) {
    Start();
    WriteSamples("b", Flat(100, 10));
    const SpacialSoundBuffer loaded(PATH);
    const struct {
        float left, right;
        // The farther ear starts earlier, inside the silence, and so is heard later: 30 units more
        // give 96 samples, 205 - 96 = 109. Only the difference counts, so equal distances leave
        // both at 205.
        std::size_t leftStart, rightStart;
    } cases[] = {
        {30.0f, 30.0f, 205, 205},
        {30.0f, 60.0f, 205, 205 - 96},
        {10.0f, 0.0f, 205 - 32, 205},
        {0.0f, 64.0f, 205, 0}, // the largest delay there is room for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.right);
        // A fresh copy per case keeps one case's start positions out of the next.
        SpacialSoundBuffer copy(loaded);
        copy.SetPhaseShift(c.left, c.right);
        EXPECT_EQ(Card().Position(copy.Buffer1()), c.leftStart);
        EXPECT_EQ(Card().Position(copy.Buffer2()), c.rightStart);
    }
    SpacialSoundBuffer copy(loaded);
    // Just past the 64 units that use up the whole lead.
    EXPECT_EXIT(copy.SetPhaseShift(0.0f, 64.1f), testing::ExitedWithCode(1),
                FATAL + "SetPhaseShift mics are too far apart: 0, 64.1\n$");
    EXPECT_EXIT(copy.SetPhaseShift(-1.0f, 5.0f), testing::ExitedWithCode(1),
                FATAL + "illegal distance parameter\\(s\\) in SetPhaseShift\n$");
}

TEST_F(SoundBufferTest, CopiesAndTheirRules) {
    Start();
    WriteSamples("b", Flat(50, 10));
    auto* loaded = new MonoSoundBuffer(PATH, 1);
    auto* copy = new MonoSoundBuffer(*loaded);
    EXPECT_EXIT(MonoSoundBuffer{*copy}, testing::ExitedWithCode(1),
                FATAL + "SoundBuffer was copied from another copy\n$");
    EXPECT_EXIT(delete loaded, testing::ExitedWithCode(1),
                FATAL + "an original SoundBuffer with 1 existing copies was deleted\n$");
    // Attenuations run from -10000 to 0, so 1 and -10001 each fall just outside.
    EXPECT_EXIT(copy->ApplyVolume(-100, 1), testing::ExitedWithCode(1),
                FATAL + "bad attenuation\\(s\\) to ApplyVolume\n$");
    EXPECT_EXIT(copy->ApplyVolume(-10001, 0), testing::ExitedWithCode(1),
                FATAL + "bad attenuation\\(s\\) to ApplyVolume\n$");
    copy->ApplyVolume(-2000, 0);
    EXPECT_EQ(Card().Volume(copy->Buffer1()), -2000);
    copy->Play();
    EXPECT_TRUE(copy->IsPlaying());
    // The second Play ends only the child; here the copy is still playing and can be stopped.
    EXPECT_EXIT(copy->Play(), testing::ExitedWithCode(1), FATAL + "Sound is already playing\n$");
    copy->Stop();
    EXPECT_FALSE(copy->IsPlaying());
    // The copy goes first, since deleting an original that still has copies is fatal.
    delete copy;
    EXPECT_EQ(loaded->Copies(), 0);
    delete loaded;
}

TEST_F(SoundBufferTest, ThePrimaryBufferAndTheCard) {
    // Must come before Start, while there is no card to open.
    EXPECT_EXIT(MonoSoundBuffer(PATH, 1), testing::ExitedWithCode(1),
                FATAL + "Unable to access your sound card\n$");
    Start();
    EXPECT_EQ(Card().Channels(), 2);
    EXPECT_EQ(Card().Bits(), 8);
    EXPECT_TRUE(IsStereoSound());
    EXPECT_EXIT(PrimarySoundBuffer(2, 8, 22050), testing::ExitedWithCode(1),
                FATAL + "Unable to create DirectSound primary buffer\n$");
    // With the first primary buffer gone, creating another succeeds and the three channels are
    // refused at the format step instead.
    ShutdownSoundSystem();
    started = false;
    EXPECT_EQ(Card().Channels(), 0);
    EXPECT_EXIT(PrimarySoundBuffer(3, 8, 22050), testing::ExitedWithCode(1),
                FATAL + "Error setting format of primary sound buffer to 3 channels, 8-bit, and "
                        "22050 Hz\n$");
}

} // namespace
