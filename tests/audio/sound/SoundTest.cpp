/*
 * Exercises the path from a sound definition through its loaded data to the copies that play.
 * Definitions are built on wave files the fixture writes, their plays return handles, and the
 * tests follow those handles through ticks, pauses, resumes and stops. Rendering frames on the
 * card moves playing time on, so a test sets exactly when a copy ends. The playing list is shared
 * state, so tests that still have copies at their end clear or stop them. Fatal errors are checked
 * with EXPECT_EXIT, whose child process dies in place of the test and leaves the parent's sounds
 * as they were.
 */
#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"

#include "SoundFixture.h"

#include <thread>

namespace {

using SoundTest = SoundFixture;
using Status = SoundBuffer::Status;

// The first frame at which the channel (0 left, 1 right) is not silent, or -1.
int FirstSound(const std::vector<std::int16_t>& mix, int channel, int channels = 2) {
    // The mix is interleaved, so a channel's samples lie `channels` apart, starting at the
    // channel's own number. Dividing the index gives the frame: in stereo, index 193 is the right
    // sample of frame 96.
    for (std::size_t i = static_cast<std::size_t>(channel); i < mix.size();
         i += static_cast<std::size_t>(channels))
        if (mix[i] != 0) return static_cast<int>(i) / channels;
    return -1;
}

// A stale handle has no buffer and reads as IDLE here, so a comparison with another status fails
// cleanly instead of dereferencing null.
Status StatusOf(const SoundHandle& handle) {
    const SoundBuffer* copy = BufferOf(handle);
    return copy ? copy->status : Status::IDLE;
}

TEST_F(SoundTest, ADefinitionNamesItsFilesAndChecksItsFactor) {
    MonoSound loser(9, "rooms", "loser", 1.0f);
    EXPECT_EQ(loser.DataPath(), "..\\Data\\loser_loser.wav");
    EXPECT_EQ(loser.SourcePath(), "..\\Assets\\rooms\\loser.wav");
    EXPECT_STREQ(loser.ClassName(), "MonoSound");
    EXPECT_STREQ(SpacialSound(9, "rooms", "x", 0.0f).ClassName(), "SpacialSound");
    // The power factor must lie within 0 to 1, and the constructor itself refuses it; no sound
    // system has been started here.
    EXPECT_EXIT(MonoSound(9, "rooms", "bad", 1.5f), testing::ExitedWithCode(1),
                FATAL + "bad power factor in Sound definition: 1.5\n$");
    EXPECT_EXIT(MonoSound(9, "rooms", "bad", -0.5f), testing::ExitedWithCode(1),
                FATAL + "bad power factor in Sound definition: -0.5\n$");
    // Slot 92 is past the end of the volume table, so it fails on the index. Slot 91 is a real
    // slot, used in the next test for a bad value.
    EXPECT_EXIT(MonoSound(9, "rooms", "bad", VolumeSlot{92}), testing::ExitedWithCode(1),
                FATAL + "Array index out of range\n$");
}

TEST_F(SoundTest, FactorsComeFromTheVolumeTableReadOnce) {
    Start();
    WriteSamples("s", Flat(100, 10));
    MonoSound half(9, "d", "s", VolumeSlot{50});
    MonoSound silent(9, "d", "s", VolumeSlot{0});
    MonoSound full(9, "d", "s", 1.0f);
    EXPECT_EQ(half.PowerFactor(), 0.5f);
    const SoundHandle handle = half.PlayNow(0, 1.0f);
    // Volumes are in hundredths of a decibel: 2000 x log10(0.5) is -602.06, truncated to -602. A
    // factor of 1 gives 0, the loudest.
    EXPECT_EQ(Card().Volume(BufferOf(handle)->Buffer1()), -602);
    EXPECT_EQ(Card().Volume(BufferOf(full.PlayNow(0, 1.0f))->Buffer1()), 0);
    EXPECT_TRUE(silent.PlayNow(0, 1.0f).IsEmpty()); // a slot of 0 silences its sounds

    // The file now says 0.9 for every slot, but the table was already read for the first
    // definitions. The new definition must still get 0.5 from the table in memory.
    VolumeTableRecord loud;
    loud.fill(0.9f);
    WriteVolumeTable(loud);
    MonoSound later(9, "d", "s", VolumeSlot{50});
    EXPECT_EQ(later.PowerFactor(), 0.5f);

    // Once the table is read, a definition takes its slot's factor as it is made, so a bad one
    // stops the program there and not at its first play.
    ASSERT_TRUE(IsVolumeTableLoaded());
    EXPECT_EXIT(MonoSound(9, "d", "s", VolumeSlot{91}), testing::ExitedWithCode(1),
                FATAL + "bad power factor in Sound definition: 1.5\n$");
    ClearAllSounds();
}

// The factor is checked again at each play, apart from the definition's own check, and the message
// names the call that was given the bad value.
TEST_F(SoundTest, PlayArgumentsAreChecked) {
    Start();
    WriteSamples("s", Flat(10, 10));
    MonoSound sound(9, "d", "s", 1.0f);
    EXPECT_EXIT(sound.PlayNow(0, 1.5f), testing::ExitedWithCode(1),
                FATAL + "bad power factor to PlayNow: 1.5\n$");
    EXPECT_EXIT(sound.PlayAtTick(1, -0.5f), testing::ExitedWithCode(1),
                FATAL + "bad power factor to PlayAtTick: -0.5\n$");
    // One negative distance is enough to refuse the pair, and the message prints both. The factor
    // of 0.5 is valid, so only the distance can be at fault.
    EXPECT_EXIT(sound.PlayNow(-1.0f, 2.0f, 0, 0.5f), testing::ExitedWithCode(1),
                FATAL + "bad distance parameter\\(s\\) to PlayNow: -1 2\n$");
    EXPECT_EXIT(sound.PlayNow(1.0f, 2.0f, 0, 2.0f), testing::ExitedWithCode(1),
                FATAL + "bad power factor to PlayNow: 2\n$");
    EXPECT_EXIT(HandleOf(nullptr), testing::ExitedWithCode(1),
                FATAL + "null buffer to SoundHandle\n$");
}

// A play too faint to hear returns an empty handle and adds nothing to the playing list, so
// callers must expect an empty handle from a valid call.
TEST_F(SoundTest, AFaintSoundMakesNoCopy) {
    Start();
    WriteSamples("s", Flat(10, 10));
    MonoSound sound(9, "d", "s", 1.0f);
    SpacialSound placed(9, "d", "s", 1.0f);
    EXPECT_TRUE(sound.PlayNow(0, 0.0f).IsEmpty());
    // The limit is -3000. A factor of 0.03 gives 2000 x log10(0.03), about -3045, which is below
    // it.
    EXPECT_TRUE(sound.PlayAtTick(0, 0.03f).IsEmpty());
    // Full power does not help at this distance: 30 / 3000 is a hundredth, which gives -4000.
    EXPECT_TRUE(placed.PlayNow(3000.0f, 3000.0f, 0, 1.0f).IsEmpty());
    EXPECT_EQ(ThePlayingList().Count(), 0);
    EXPECT_FALSE(sound.PlayAtTick(0, 0.0316f).IsEmpty()); // -3000 is still heard
    EXPECT_EQ(ThePlayingList().Count(), 1);
    ClearAllSounds();
}

TEST_F(SoundTest, ACopyGoesThroughItsStatuses) {
    Start();
    // No frame is rendered in this test, so no copy reaches its end and every change of status
    // comes from a call or a tick.
    WriteSamples("s", Flat(22050, 10));
    MonoSound sound(9, "d", "s", 1.0f);

    // PlayAtTick only queues the copy. It counts as playing from the next Sound::Tick, whereas
    // PlayNow starts at once.
    const SoundHandle queued = sound.PlayAtTick(0, 1.0f);
    EXPECT_EQ(StatusOf(queued), Status::START_AT_TICK);
    EXPECT_FALSE(IsPlaying(queued));
    Sound::Tick();
    EXPECT_EQ(StatusOf(queued), Status::PLAYING);
    EXPECT_TRUE(IsPlaying(queued));

    const SoundHandle now = sound.PlayNow(0, 1.0f);
    EXPECT_EQ(StatusOf(now), Status::PLAYING);
    const SoundHandle waiting = sound.PlayAtTick(0, 1.0f);
    const SoundHandle leaving = sound.PlayNow(0, 1.0f);
    // A playing copy is only marked here and keeps its place until the next tick, or until a pause
    // removes it as below.
    StopAtTick(leaving);
    EXPECT_EQ(StatusOf(leaving), Status::STOP_AT_TICK);

    PauseAllSounds();
    EXPECT_EQ(StatusOf(queued), Status::PAUSED);
    EXPECT_FALSE(IsPlaying(queued)); // a paused copy is not playing
    EXPECT_EQ(StatusOf(waiting), Status::PAUSED);
    EXPECT_FALSE(leaving.IsValid()); // a copy waiting to stop goes at the pause
    Sound::Tick();
    EXPECT_EQ(StatusOf(queued), Status::PAUSED);
    // Resuming starts the copy that was still queued at the pause as well. It goes straight to
    // PLAYING and does not wait for another tick.
    ResumeAllSounds();
    EXPECT_EQ(StatusOf(queued), Status::PLAYING);
    EXPECT_EQ(StatusOf(waiting), Status::PLAYING);
    EXPECT_TRUE(IsPlaying(waiting));

    StopAtTick(now);
    EXPECT_TRUE(now.IsValid());
    Sound::Tick();
    EXPECT_FALSE(now.IsValid());

    // A copy that is still queued has made no sound, so StopAtTick removes it immediately instead
    // of marking it for the tick.
    const SoundHandle neverHeard = sound.PlayAtTick(0, 1.0f);
    StopAtTick(neverHeard);
    EXPECT_FALSE(neverHeard.IsValid());
    PauseAllSounds();
    StopAtTick(queued); // paused: gone at once
    EXPECT_FALSE(queued.IsValid());
    StopNow(waiting);
    EXPECT_FALSE(waiting.IsValid());
    EXPECT_EQ(ThePlayingList().Count(), 0);

    // One playing copy and one queued looping copy: clearing must remove both kinds.
    sound.PlayNow(0, 1.0f);
    sound.PlayAtTick(1, 1.0f);
    ClearAllSounds();
    EXPECT_EQ(ThePlayingList().Count(), 0);
}

// The first argument of PlayNow chooses looping. The sound has 100 samples, so rendering 150
// frames runs past the end of the single plays while the looping copy goes round again.
TEST_F(SoundTest, EndedCopiesLeaveAtTheTickLoopingOnesStay) {
    Start();
    WriteSamples("s", Flat(100, 10));
    MonoSound sound(9, "d", "s", 1.0f);
    const SoundHandle once = sound.PlayNow(0, 1.0f);
    const SoundHandle looping = sound.PlayNow(1, 1.0f);
    const SoundHandle endsBeforeThePause = sound.PlayNow(0, 1.0f);
    Card().Render(150);
    EXPECT_FALSE(IsPlaying(once));
    // Reaching the end stops the sound but does not free the copy. The handle stays valid until
    // the tick removes it.
    EXPECT_TRUE(once.IsValid());
    Sound::Tick();
    EXPECT_FALSE(once.IsValid());
    EXPECT_TRUE(IsPlaying(looping));
    EXPECT_FALSE(endsBeforeThePause.IsValid());

    // A copy that ended between a tick and the pause is not started again by resuming.
    const SoundHandle ended = sound.PlayNow(0, 1.0f);
    Card().Render(150);
    PauseAllSounds();
    EXPECT_FALSE(ended.IsValid());
    ResumeAllSounds();
    // The one copy left is the looping one from the first part.
    EXPECT_EQ(ThePlayingList().Count(), 1);
    ClearAllSounds();
}

// Pausing a queued copy must not lose its start: the tick during the pause leaves it alone, and
// resuming plays it from the first sample.
TEST_F(SoundTest, QueuedPausedAndResumedPlaysFromItsStart) {
    Start();
    // Eight-bit samples are unsigned with silence at 128. A step of 1 above it becomes 256 in the
    // 16-bit mix, so these four samples come out as 256, 512, 768 and 1024, each one twice for the
    // two channels.
    WriteSamples("s", {128 + 1, 128 + 2, 128 + 3, 128 + 4});
    MonoSound sound(9, "d", "s", 1.0f);
    const SoundHandle handle = sound.PlayAtTick(0, 1.0f);
    PauseAllSounds();
    Sound::Tick();
    EXPECT_EQ(Card().Render(2), std::vector<std::int16_t>(4, 0));
    ResumeAllSounds();
    EXPECT_TRUE(IsPlaying(handle));
    EXPECT_EQ(Card().Render(2), (std::vector<std::int16_t>{256, 256, 512, 512}));
    // Paused in the middle, it goes on from where it stood.
    PauseAllSounds();
    ResumeAllSounds();
    // Two samples were left, so the third frame is silence and the next tick can remove the ended
    // copy.
    EXPECT_EQ(Card().Render(3), (std::vector<std::int16_t>{768, 768, 1024, 1024, 0, 0}));
    Sound::Tick();
    EXPECT_EQ(ThePlayingList().Count(), 0);
}

// A handle pairs a place with a serial. Places are used again, so only the serial tells an old
// handle from the copy that now has its place.
TEST_F(SoundTest, AStaleHandleStaysStaleAfterManyCopies) {
    Start();
    WriteSamples("s", Flat(100, 10));
    MonoSound sound(9, "d", "s", 1.0f);
    const SoundHandle stale = sound.PlayNow(0, 1.0f);
    StopNow(stale);
    const SoundHandle next = sound.PlayNow(0, 1.0f);
    EXPECT_EQ(next.buffer, stale.buffer); // the same place, another serial
    EXPECT_FALSE(stale.IsValid());
    EXPECT_EQ(BufferOf(stale), nullptr);
    // Stopping through a stale handle does nothing. If it acted on the place alone, it would stop
    // the new copy there.
    StopAtTick(stale);
    StopNow(stale);
    EXPECT_EQ(StatusOf(next), Status::PLAYING);
    EXPECT_FALSE(IsPlaying(stale));
    // Many copies are made and stopped, looping and single in turn, to show that no later serial
    // revives the stale handle while `next` keeps playing untouched.
    for (int i = 0; i < 1000; ++i) {
        const SoundHandle another = sound.PlayAtTick(i % 2, 1.0f);
        EXPECT_FALSE(stale.IsValid());
        StopNow(another);
    }
    EXPECT_TRUE(next.IsValid());
    StopNow(next);
}

// The ear that is 30 units farther hears the sound 96 frames later and at half the volume. With
// 100 samples, the left channel sounds in frames 0 to 99 and the right in frames 96 to 195.
TEST_F(SoundTest, APairsFartherEarStartsLaterInTheMix) {
    Start();
    WriteSamples("p", Flat(100, 10));
    SpacialSound sound(9, "d", "p", 1.0f);
    // Although this is PlayNow, a placed pair waits for the tick, as the silent frames below show.
    const SoundHandle handle = sound.PlayNow(30.0f, 60.0f, 0, 1.0f);
    EXPECT_TRUE(sound.IsLoadedSpacial());
    EXPECT_EQ(Card().Render(10), std::vector<std::int16_t>(20, 0)); // not before the tick
    Sound::Tick();
    const std::vector<std::int16_t> mix = Card().Render(400);
    EXPECT_EQ(FirstSound(mix, 0), 0);
    EXPECT_EQ(FirstSound(mix, 1), 96);
    // The sample value 10 is scaled by 256 to 2560 at full volume.
    EXPECT_EQ(mix[0], 2560);          // 30 units: full volume
    EXPECT_EQ(mix[2 * 96 + 1], 1280); // 60 units: -602, half
    EXPECT_EQ(mix[2 * 99], 2560);
    EXPECT_EQ(mix[2 * 100], 0);
    EXPECT_EQ(mix[2 * 195 + 1], 1280);
    EXPECT_EQ(mix[2 * 196 + 1], 0);
    EXPECT_FALSE(IsPlaying(handle));
    // Heard without a place, both ears start together at the same volume.
    sound.PlayNow(0, 1.0f);
    // Without distances there is no wait for a tick: the very first frame already sounds in both
    // channels.
    const std::vector<std::int16_t> plain = Card().Render(1);
    EXPECT_EQ(plain, (std::vector<std::int16_t>{2560, 2560}));
    ClearAllSounds();
}

// With one channel there are no separate ears. The distances 30 and 90 give a mean of 60, which
// halves 2560 to 1280, and the sound is loaded as mono.
TEST_F(SoundTest, OnAMonoCardAPlacedSoundUsesTheMeanDistance) {
    Start(true);
    EXPECT_FALSE(IsStereoSound());
    EXPECT_EQ(Card().Channels(), 1);
    WriteSamples("p", Flat(100, 10));
    SpacialSound sound(9, "d", "p", 1.0f);
    sound.PlayNow(30.0f, 90.0f, 0, 1.0f);
    EXPECT_TRUE(sound.IsLoadedMono());
    Sound::Tick();
    // One value per frame here, so the index is the frame number and frame 100 is the first after
    // the 100 samples.
    const std::vector<std::int16_t> mix = Card().Render(101);
    EXPECT_EQ(mix[0], 1280); // heard from 60: -602
    EXPECT_EQ(mix[99], 1280);
    EXPECT_EQ(mix[100], 0);
    EXPECT_FLOAT_EQ(sound.GetDuration(), 100.0f / 22050.0f);
    ClearAllSounds();
}

TEST_F(SoundTest, LoadingFreeingAndDuration) {
    Start();
    WriteSamples("s", Flat(2205, 10));
    MonoSound mono(9, "d", "s", 1.0f);
    SpacialSound pair(9, "d", "s", 1.0f);
    EXPECT_FALSE(mono.IsLoaded());
    EXPECT_FLOAT_EQ(mono.GetDuration(), 0.1f); // loaded on demand
    EXPECT_TRUE(mono.IsLoaded());
    // On a stereo card the pair's duration counts 205 frames more than its file holds; the mono
    // sound's is the file's length alone.
    EXPECT_FLOAT_EQ(pair.GetDuration(), (2205.0f + 205.0f) / 22050.0f);
    EXPECT_EXIT(mono.Load(), testing::ExitedWithCode(1), FATAL + "MonoSound already loaded\n$");
    EXPECT_EXIT(pair.Load(), testing::ExitedWithCode(1), FATAL + "Sound buffer already loaded\n$");
    // A live copy depends on the original's data, so freeing the original is fatal until the copy
    // has been stopped.
    const SoundHandle handle = pair.PlayNow(0, 1.0f);
    EXPECT_EXIT(pair.ForceFree(), testing::ExitedWithCode(1),
                FATAL + "an original SoundBuffer with 1 existing copies was deleted\n$");
    StopNow(handle);
    EXPECT_TRUE(pair.ForceFree());
    EXPECT_EXIT(pair.Free(), testing::ExitedWithCode(1), FATAL + "no loaded data to free\n$");
    // A sound whose group is loaded plays without loading again.
    RequestGroup(9);
    SyncGameData();
    EXPECT_TRUE(pair.IsLoaded());
    ReleaseGroup(9);
    SyncGameData();
    // This sound was loaded on demand by GetDuration and not freed since, yet releasing its group
    // and syncing unloads it too.
    EXPECT_FALSE(mono.IsLoaded());
}

TEST_F(SoundTest, ConversionCopiesTheArtistsFileAndChecksIt) {
    Start();
    MonoSound sound(9, "d", "c", 1.0f);
    TempTree::Write(*tree / "Assets/d/c.wav", WaveFileBytes(Flat(30, 10)));
    // Conversion copies the file byte for byte and leaves the sound unloaded.
    sound.Convert();
    EXPECT_EQ(TempTree::Read(*tree / "Data/c_c.wav"), WaveFileBytes(Flat(30, 10)));
    EXPECT_FALSE(sound.IsLoaded());
    // The file is 44 bytes of headers and 30 samples, 74 in all. The rate is refused at byte 36,
    // after the RIFF header (12) and the format chunk (24), before the data chunk is read.
    TempTree::Write(*tree / "Assets/d/c.wav", WaveFileBytes(Flat(30, 10), 1, 11025));
    EXPECT_EXIT(sound.Convert(), testing::ExitedWithCode(1),
                FATAL +
                    Literally("..\\Data\\c_c.wav has incorrect sample rate\n"
                              "damaged ../Data/c_c.wav: stopped at byte 36 of 74\n") +
                    "$");
}

TEST_F(SoundTest, AStatusOutsideTheListsFourIsFatal) {
    Start();
    WriteSamples("s", Flat(100, 10));
    MonoSound sound(9, "d", "s", 1.0f);
    const SoundHandle handle = sound.PlayNow(0, 1.0f);
    // The copy is still on the playing list, so every function that walks the list or takes the
    // handle meets a status it has no case for.
    BufferOf(handle)->status = Status::IDLE;
    // The operations are plain function pointers, so their lambdas cannot capture the handle and
    // get it as an argument instead.
    const struct {
        const char* message;
        void (*operation)(const SoundHandle&);
    } cases[] = {
        {"buffer with bad status in Sound::Tick", [](const SoundHandle&) { Sound::Tick(); }},
        {"buffer with bad status in PauseAllSounds", [](const SoundHandle&) { PauseAllSounds(); }},
        {"buffer with bad status in ResumeAllSounds",
         [](const SoundHandle&) { ResumeAllSounds(); }},
        {"buffer with bad status in ClearAllSounds", [](const SoundHandle&) { ClearAllSounds(); }},
        {"buffer with bad status in ClearAllSounds",
         [](const SoundHandle&) { ShutdownSoundSystem(); }},
        {"buffer with bad status in StopAtTick", [](const SoundHandle& h) { StopAtTick(h); }},
        {"buffer with default status was stopped", [](const SoundHandle& h) { StopNow(h); }},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(c.operation(handle), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
    // The parent's copy is still IDLE, because the cases died in child processes. Without a valid
    // status the clearing below would be fatal as well.
    BufferOf(handle)->status = Status::PLAYING;
    ClearAllSounds();
}

TEST_F(SoundTest, TheSoundLockIsReentrantAndRefusesOtherThreads) {
    SoundLock outer;
    SoundLock inner(std::try_to_lock);
    EXPECT_TRUE(inner.Held());
    // Starts true, so the check passes only if the other thread really ran and was refused. The
    // join comes before the read.
    bool elsewhere = true;
    std::thread([&] { elsewhere = SoundLock(std::try_to_lock).Held(); }).join();
    EXPECT_FALSE(elsewhere);
}

} // namespace
