#pragma once
// The sound system: the card's output, the playing list, the sound lock, and the operations on
// playing copies.
//
// Playing list: every playing copy, oldest first; it owns them, and a copy leaves it only to be
// deleted. A copy in the list is playing, paused, waiting to start at the next tick or waiting to
// stop at it; any other status there is fatal.
//
// The sound lock: every sound operation holds it while it runs; it is re-entrant for the thread
// that holds it. The music timer thread takes it only when it is free at once and otherwise tries
// again later, so the playing list, the copies and the card are never touched by two threads at a
// time.
//
// Once started, the sound system is the SoundOutput the game's things play through.
#include "audio/sound/SoundBuffer.h"
#include "framework/core/DoubleList.h"

#include <mutex>

class SoundLock {
public:
    SoundLock();
    // Held only when the lock was free at once (or held by this thread already).
    explicit SoundLock(std::try_to_lock_t);
    ~SoundLock();
    SoundLock(const SoundLock&) = delete;
    SoundLock& operator=(const SoundLock&) = delete;

    bool Held() const { return held; }

private:
    bool held;
};

using PlayingList = DoubleList<SoundBuffer, &SoundBuffer::link>;
PlayingList& ThePlayingList();

// Starts the output on the game's card: stereo when the card can, else mono, always 8-bit at
// 22050 Hz; then installs the sound system as the things' sound output.
void InitSoundSystem();
// Deletes every copy, stops the output and gives the things back the recorder.
void ShutdownSoundSystem();
// True when the output has two channels, so positional sounds load as pairs.
bool IsStereoSound();

// Pausing stops every playing copy where it stands and holds back the queued ones; resuming plays
// them from there. Clearing deletes every copy.
void PauseAllSounds();
void ResumeAllSounds();
void ClearAllSounds();
// Deletes every copy made from the loaded buffer, whatever its status; its data may then go.
void StopCopiesOf(const SoundBuffer& loaded);

// Nothing for an empty or stale handle. StopAtTick removes a copy that is not heard yet at once
// and lets the next tick stop a playing one; StopNow deletes the copy at once.
void StopAtTick(const SoundHandle& handle);
void StopNow(const SoundHandle& handle);
// True while the copy exists and the card plays it; a copy waiting for its tick, or paused, is
// not playing.
bool IsPlaying(const SoundHandle& handle);
