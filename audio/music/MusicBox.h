#pragma once
// The room music of a level. The scene builder makes one music box per level; on the main thread
// its states choose the next track, on the timer thread a chain of one-shot timers starts each
// track the moment the one before ends.
//
// The choice follows phases: track 1, track 2 four times, track 3 four times, then nine rounds of
// track 4 twice and one of tracks 5 to 7 at random, then track 4 twice more, and again from track
// 1. Track 8 is never chosen. A track whose data is not loaded holds the choice where it is until
// it is loaded.
//
// The music state (pending and playing track, the pending track's length, the armed timer and
// the playing copy) is one for the program and outlives the music boxes. Both threads read and
// write it under the music lock. The timer callback holds the music lock while it runs and takes
// the sound lock only when it is free at once, so it never waits for the main thread; the main
// thread kills the timer (which waits for a running callback) only after it let go of the music
// lock. The music volume is the shared atomic of MusicControl.h; 0 switches the music off.
//
// The timer thread never loads a track: a pending track that is not loaded when its time comes is
// dropped, and the main thread chooses again.
#include "framework/objects/ClassID.h"
#include "framework/random/IntegerEngine.h"
#include "framework/sound/SoundHandle.h"
#include "platform/timer/Timer.h"
#include "world/things/Agent.h"

#include <cstdint>
#include <memory>

class Sound;

inline constinit ClassID MUSIC_BOX_CLASS_ID;
// Part of the start-up step, after the BASE kinds and groups; registers once.
void RegisterMusicBoxClass();

// Where the music box's free functions find the current level: the game control's current scene.
// Until one is set (no game control), RequestTracks and ReleaseTracks do nothing.
using MusicLevelSource = int (*)();
void SetMusicLevelSource(MusicLevelSource source);

class MusicBox : public Agent {
public:
    static const ClassID& ClassId() { return MUSIC_BOX_CLASS_ID; }

    // The level is the game control's current scene, 0..7; any other is fatal "Invalid level
    // called for musicbox". Starts the level's motive and the timer chain.
    explicit MusicBox(int level);
    // Kills the timer; the playing track goes on until the music is stopped.
    ~MusicBox() override;

    // The motive's spawn: starts the choosing intent (StartTrackIntent).
    void MotiveSpawnHandler(Motive& motive) override;
    // The intent's spawn, every frame while it runs: chooses a track when none is pending
    // (TickIntent).
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;

    // Sets the pending track and its length, and moves the phase on; nothing when the music is
    // off or the track is not loaded.
    void ChooseNextTrack();
    int Phase() const { return phase; }

    // The timer callback.
    static void TimerProc(platform::TimerId id);
    // Starts the timer chain with a 1 ms timer.
    static void SetTimerCallback();
    // Kills the timer, stops the music copy whatever its state, forgets the pending and playing
    // tracks.
    static void StopMusic();
    // One request more on each track of the current level, loading it now.
    static void RequestTracks();
    // Stops the music and drops every request of each track of the current level, so that each
    // is freed; never below zero requests.
    static void ReleaseTracks();

    // The shared music state as it stands.
    struct Status {
        Sound* pending = nullptr;
        Sound* playing = nullptr;
        // The pending track's length in whole milliseconds.
        std::uint32_t delay = 1;
        platform::TimerId timer = 0;
        SoundHandle handle;
        // When the timer thread started the playing track (platform clock, ms).
        std::int64_t startedAt = 0;
    };
    static Status CurrentStatus();

private:
    std::int16_t room;
    std::unique_ptr<IntegerEngine> choice;
    std::int16_t phaseOneCount = 4;
    std::int16_t phaseTwoCount = 4;
    std::int16_t phaseThreeCount = 2;
    std::int16_t cycleCount = 10;
    std::int16_t phase = 0;
};
