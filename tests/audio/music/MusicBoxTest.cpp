// The music box: the phases of its choice, the timer chain that starts each track as the one
// before ends, stopping and releasing, and the two threads never waiting on each other.
#include "audio/music/MusicBox.h"
#include "audio/music/MusicTracks.h"
#include "audio/sound/MonoSound.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "framework/sound/MusicControl.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"

#include "SoundFixture.h"

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Track i of a test level lasts 40 + 4 i ms: long enough for a frame to choose the next one,
// short enough for a quick chain.
std::uint32_t TrackMs(int track) {
    return 40 + 4 * static_cast<std::uint32_t>(track);
}
std::size_t TrackSamples(int track) {
    return TrackMs(track) * 22050 / 1000;
}

class MusicBoxTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        static const bool registered = [] {
            InitializeClassIDs();
            RegisterMusicBoxClass();
            return true;
        }();
        (void)registered;
        Start();
        SetMusicVolume(0.3f);
        platform::Srand(7);
        StartFrameTiming();
        scene = std::make_unique<Scene>();
    }
    void TearDown() override {
        MusicBox::StopMusic();
        ClearAllSounds(); // as the main loop does before the level's data goes
        scene.reset();
        for (int level : used) {
            ReleaseGroup(FIRST_MUSIC_GROUP + level);
            SyncGameData();
        }
        SetMusicLevelSource(nullptr);
        SetMusicVolume(0.3f);
        SoundFixture::TearDown();
    }

    // Writes the level's eight tracks and loads them with their group.
    void LoadLevel(int level) {
        for (int track = 0; track < TRACKS_PER_LEVEL; ++track)
            WriteSamples(MusicTrack(level, track).Name(), Flat(TrackSamples(track), 10 + track));
        RequestGroup(FIRST_MUSIC_GROUP + level);
        SyncGameData();
        used.push_back(level);
    }

    // One frame of the game for the music box: its state pass, then the clocks.
    void Frame(MusicBox& box) {
        box.States()->Dispatch(box, box.HandlerFlags());
        Sound::Tick();
        UpdateFrameTiming();
        AdvanceGameClock();
    }

    // The name of the pending track after each of `count` choices, the chain held still.
    static std::vector<std::string> Choices(MusicBox& box, int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            box.ChooseNextTrack();
            const MusicBox::Status status = MusicBox::CurrentStatus();
            names.push_back(status.pending ? status.pending->Name() : "none");
            MusicBox::StopMusic(); // forgets the pending track
        }
        return names;
    }

    std::unique_ptr<Scene> scene;
    std::vector<int> used;
};

TEST_F(MusicBoxTest, ALevelPlaysItsTracksInThePhasesOrderAndNeverTrackEight) {
    for (int level : {0, 5}) {
        SCOPED_TRACE(level);
        LoadLevel(level);
        auto* box = new MusicBox(level);
        MusicBox::StopMusic();
        const std::string code = MusicRoomCode(level);
        const auto track = [&](int n) { return code + "_mus0" + std::to_string(n); };
        const std::vector<std::string> names = Choices(*box, 40);
        // Track 1, track 2 four times, track 3 four times.
        std::vector<std::string> expected = {track(1)};
        for (int i = 0; i < 4; ++i)
            expected.push_back(track(2));
        for (int i = 0; i < 4; ++i)
            expected.push_back(track(3));
        std::vector<std::string> drawn;
        std::size_t at = 9;
        // Nine rounds of track 4 twice and one of 5 to 7, then track 4 twice, then track 1.
        for (int round = 0; round < 10; ++round) {
            expected.push_back(track(4));
            expected.push_back(track(4));
            at += 2;
            if (round < 9) {
                drawn.push_back(names[at]);
                expected.push_back(names[at]);
                ++at;
            }
        }
        expected.push_back(track(1));
        expected.push_back(track(2));
        EXPECT_EQ(names, expected);
        std::set<std::string> kinds(drawn.begin(), drawn.end());
        for (const std::string& name : drawn)
            EXPECT_TRUE(name == track(5) || name == track(6) || name == track(7)) << name;
        EXPECT_GE(kinds.size(), 2u) << "the random round always chose one track";
        for (const std::string& name : names)
            EXPECT_NE(name, track(8));
        delete box;
    }
}

TEST_F(MusicBoxTest, ThePendingTrackComesWithItsOwnLength) {
    LoadLevel(2);
    auto* box = new MusicBox(2);
    MusicBox::StopMusic();
    for (int track : {0, 1}) { // 882 and 970 samples
        box->ChooseNextTrack();
        const MusicBox::Status status = MusicBox::CurrentStatus();
        EXPECT_EQ(status.pending, &MusicTrack(2, track));
        // The length in whole milliseconds, cut: 44 ms of samples are 43.99 ms.
        const float seconds = static_cast<float>(TrackSamples(track)) / 22050.0f;
        EXPECT_EQ(status.delay, static_cast<std::uint32_t>(seconds * 1000.0f));
        EXPECT_EQ(status.delay, TrackMs(track) - (track == 1 ? 1 : 0));
        MusicBox::StopMusic();
    }
    delete box;
}

TEST_F(MusicBoxTest, ATrackNotLoadedHoldsThePhaseUntilItIs) {
    LoadLevel(0);
    MonoSound& third = MusicTrack(0, 2);
    ASSERT_TRUE(third.Release());
    auto* box = new MusicBox(0);
    MusicBox::StopMusic();
    EXPECT_EQ(Choices(*box, 5)[4], "gr_mus02");
    ASSERT_EQ(box->Phase(), 2);
    for (int i = 0; i < 3; ++i) {
        box->ChooseNextTrack();
        EXPECT_EQ(MusicBox::CurrentStatus().pending, nullptr);
        EXPECT_EQ(box->Phase(), 2);
    }
    third.Request();
    EXPECT_EQ(Choices(*box, 1)[0], "gr_mus03");
    delete box;
}

TEST_F(MusicBoxTest, TheTimerChainStartsEachTrackAsTheOneBeforeEnds) {
    LoadLevel(1);
    auto* box = new MusicBox(1);
    std::vector<MusicBox::Status> starts;
    SoundHandle last;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (starts.size() < 10 && std::chrono::steady_clock::now() < until) {
        Frame(*box);
        const MusicBox::Status status = MusicBox::CurrentStatus();
        if (status.handle != last && status.playing) {
            starts.push_back(status);
            last = status.handle;
            EXPECT_TRUE(IsPlaying(status.handle));
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(starts.size(), 10u);
    const int expected[] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i].playing, &MusicTrack(1, expected[i])) << "start " << i;
        if (i == 0) continue;
        // The next start waits for the whole track before it, and not much more.
        const std::int64_t gap = starts[i].startedAt - starts[i - 1].startedAt;
        const std::int64_t length = TrackMs(expected[i - 1]) - 1; // the delay, in whole ms
        EXPECT_GE(gap, length) << "start " << i;
        EXPECT_LE(gap, length + 150) << "start " << i;
    }
    delete box;
}

// Under a fixed frame time the chain runs on the game's own clock: each track starts at the first
// frame whose present takes the clock past the end of the one before, however long the frames
// take on the wall clock. So the same frames start the same tracks at the same game times.
TEST_F(MusicBoxTest, UnderAFixedFrameTimeTheTracksStartOnTheGamesClock) {
    LoadLevel(1);
    const auto starts = [this](std::chrono::milliseconds pause) {
        MusicBox::StopMusic();
        platform::Srand(7); // the choices after the first cycle are drawn
        UseFixedFrameTime(20);
        StartFrameTiming();
        auto* box = new MusicBox(1);
        std::vector<std::pair<const Sound*, std::int64_t>> seen;
        SoundHandle last;
        for (int frame = 0; frame < 40; ++frame) {
            Frame(*box);
            PaceFrame();
            const MusicBox::Status status = MusicBox::CurrentStatus();
            if (status.playing && status.handle != last) {
                seen.emplace_back(status.playing, status.startedAt);
                last = status.handle;
            }
            std::this_thread::sleep_for(pause);
        }
        delete box;
        MusicBox::StopMusic();
        CapFrameRate();
        return seen;
    };
    const auto quick = starts(0ms);
    // On 20 ms frames: the first track at the first present, the 44 ms tracks after the 40 ms one
    // at the first present 40 ms later, then each at the first present 44 ms later.
    ASSERT_GE(quick.size(), 5u);
    const int expected[] = {0, 1, 1, 1, 1};
    const std::int64_t at[] = {20, 60, 120, 180, 240};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(quick[i].first, &MusicTrack(1, expected[i])) << "start " << i;
        EXPECT_EQ(quick[i].second, at[i]) << "start " << i;
    }
    EXPECT_EQ(starts(15ms), quick) << "frames slower on the wall clock start the same tracks";
}

TEST_F(MusicBoxTest, AStaleTimerDoesNothing) {
    LoadLevel(3);
    auto* box = new MusicBox(3);
    MusicBox::StopMusic();
    box->ChooseNextTrack();
    MusicBox::TimerProc(0x7fffffff);
    const MusicBox::Status status = MusicBox::CurrentStatus();
    EXPECT_EQ(status.pending, &MusicTrack(3, 0));
    EXPECT_EQ(status.playing, nullptr);
    EXPECT_EQ(status.timer, 0u);
    EXPECT_EQ(ThePlayingList().Count(), 0);
    delete box;
}

TEST_F(MusicBoxTest, TheTimerThreadSkipsATrackThatIsNoLongerLoaded) {
    LoadLevel(4);
    auto* box = new MusicBox(4);
    MusicBox::StopMusic();
    box->ChooseNextTrack();
    MonoSound& first = MusicTrack(4, 0);
    ASSERT_TRUE(first.Release());
    ASSERT_FALSE(first.IsLoaded());
    MusicBox::SetTimerCallback();
    // The timer is due at once; a loaded machine may take a while to run its thread.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (MusicBox::CurrentStatus().pending && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(30ms); // and nothing else comes of it
    const MusicBox::Status status = MusicBox::CurrentStatus();
    EXPECT_FALSE(first.IsLoaded()) << "the timer thread loaded a track";
    EXPECT_EQ(status.pending, nullptr);
    EXPECT_EQ(status.playing, nullptr);
    EXPECT_EQ(ThePlayingList().Count(), 0);
    EXPECT_NE(status.timer, 0u) << "the chain goes on, waiting for the next choice";
    delete box;
    first.Request();
}

TEST_F(MusicBoxTest, StoppingTheMusicStopsItsCopyPlayingPausedOrQueued) {
    LoadLevel(6);
    auto* box = new MusicBox(6);
    for (int pause : {0, 1}) {
        SCOPED_TRACE(pause);
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!MusicBox::CurrentStatus().playing && std::chrono::steady_clock::now() < until) {
            Frame(*box);
            std::this_thread::sleep_for(1ms);
        }
        const SoundHandle handle = MusicBox::CurrentStatus().handle;
        ASSERT_TRUE(handle.IsValid());
        if (pause) PauseAllSounds(); // the copy is paused, so not playing
        EXPECT_EQ(IsPlaying(handle), !pause);
        MusicBox::StopMusic();
        EXPECT_FALSE(handle.IsValid()) << "a resume would bring the old track back";
        EXPECT_EQ(ThePlayingList().Count(), 0);
        const MusicBox::Status status = MusicBox::CurrentStatus();
        EXPECT_EQ(status.timer, 0u);
        EXPECT_EQ(status.pending, nullptr);
        EXPECT_EQ(status.playing, nullptr);
        ResumeAllSounds();
        MusicBox::SetTimerCallback();
    }
    delete box;
}

int currentLevel = 0;

TEST_F(MusicBoxTest, ReleasingDropsEveryRequestButNeverGoesBelowNone) {
    LoadLevel(7);
    currentLevel = 7;
    MusicBox::ReleaseTracks(); // no game control yet: nothing
    EXPECT_TRUE(MusicTrack(7, 0).IsLoaded());
    SetMusicLevelSource([] { return currentLevel; });
    MusicTrack(7, 1).Request();
    MusicTrack(7, 1).Request(); // three requests
    ASSERT_TRUE(MusicTrack(7, 2).Release());
    MusicTrack(7, 2).ForceLoad();            // loaded with no request at all
    ASSERT_TRUE(MusicTrack(7, 3).Release()); // neither requested nor loaded
    MusicBox::ReleaseTracks();
    for (int track = 0; track < TRACKS_PER_LEVEL; ++track) {
        SCOPED_TRACE(track);
        EXPECT_FALSE(MusicTrack(7, track).IsLoaded());
        EXPECT_EQ(MusicTrack(7, track).UserRequests(), 0);
    }
    MusicBox::RequestTracks();
    for (int track = 0; track < TRACKS_PER_LEVEL; ++track) {
        EXPECT_TRUE(MusicTrack(7, track).IsLoaded());
        EXPECT_EQ(MusicTrack(7, track).UserRequests(), 1);
    }
}

// On the mixer's own clock (the card mixes only when asked): a track change leaves the copy before
// it with less than a mixing step to play; a pause keeps it; the music switched off in the dialog
// then frees the tracks, and every copy goes with them.
TEST_F(MusicBoxTest, MusicOffAfterATrackChangeDuringAPauseTakesEveryCopy) {
    LoadLevel(5);
    currentLevel = 5;
    SetMusicLevelSource([] { return currentLevel; });
    auto* box = new MusicBox(5);
    std::vector<SoundHandle> starts;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (starts.size() < 2 && std::chrono::steady_clock::now() < until) {
        Frame(*box);
        const MusicBox::Status status = MusicBox::CurrentStatus();
        if (status.playing && (starts.empty() || status.handle != starts.back()))
            starts.push_back(status.handle);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_TRUE(starts[0].IsValid());
    // The old copy is 40 ms long: 500 samples, under one mixing step of 24 ms, are left of it.
    Card().Render(TrackSamples(0) - 500);
    ASSERT_TRUE(IsPlaying(starts[0]));
    PauseAllSounds();
    SetMusicVolume(0.0f);
    MusicBox::ReleaseTracks();
    EXPECT_FALSE(starts[0].IsValid());
    EXPECT_EQ(ThePlayingList().Count(), 0);
    for (int track = 0; track < TRACKS_PER_LEVEL; ++track)
        EXPECT_FALSE(MusicTrack(5, track).IsLoaded()) << track;
    ResumeAllSounds();
    delete box;
    used.clear(); // the tracks are freed already
}

TEST_F(MusicBoxTest, WithTheMusicOffTheGroupIsFreedAndTheChainEnds) {
    LoadLevel(2);
    SetMusicVolume(0.0f);
    auto* box = new MusicBox(2);
    EXPECT_FALSE(MusicTrack(2, 0).IsLoaded());
    for (int i = 0; i < 10; ++i) {
        Frame(*box);
        std::this_thread::sleep_for(3ms);
    }
    const MusicBox::Status status = MusicBox::CurrentStatus();
    EXPECT_EQ(status.pending, nullptr);
    EXPECT_EQ(status.timer, 0u);
    delete box;
    used.clear(); // the group is released already
}

TEST_F(MusicBoxTest, StoppingUnderTheSoundLockNeverDeadlocks) {
    LoadLevel(5);
    auto* box = new MusicBox(5);
    // The main thread holds the sound lock while it stops the music and so waits for a running
    // callback; the callback holds the music lock and only tries the sound lock.
    auto run = std::async(std::launch::async, [box] {
        for (int i = 0; i < 400; ++i) {
            box->ChooseNextTrack();
            MusicBox::SetTimerCallback();
            std::this_thread::sleep_for(std::chrono::microseconds(i % 3 * 500));
            {
                const SoundLock held;
                MusicBox::StopMusic();
            }
        }
    });
    if (run.wait_for(60s) != std::future_status::ready) {
        ADD_FAILURE() << "deadlock between the music lock and the sound lock";
        std::_Exit(1);
    }
    EXPECT_EQ(MusicBox::CurrentStatus().timer, 0u);
    delete box;
}

TEST_F(MusicBoxTest, ALevelOutsideTheEightIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the timer thread runs
    EXPECT_EXIT(MusicBox box(8), testing::ExitedWithCode(1),
                FATAL + "Invalid level called for musicbox");
}

} // namespace
