#pragma once
// What the game objects need of the sound system, and the one place they reach it through.
//
// PlayAtTick starts a sound plainly, PlayNow places it between the two listener points by its
// distances to them; both start at the next sound tick and return the new handle, or an empty one
// when the volume says there is nothing to hear. Loop is 0 or 1; the power factor must lie in
// 0..1 and the distances must not be negative, else the output stops the game. StopAtTick stops
// what a handle names (nothing for an empty or stale handle); IsPlaying is false for those.
// IsValid tells whether what a handle names still exists. Tick is the sound tick the simulation
// tick runs once per frame, after the scene is drawn: it starts what was queued since the last
// one and removes what ended or was stopped.
//
// Until the sound system is installed with InstallSoundOutput, TheSoundOutput is a SoundRecorder.
#include "framework/sound/PlayableSound.h"
#include "framework/sound/SoundHandle.h"

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    virtual SoundHandle PlayAtTick(PlayableSound& sound, int loop, float power) = 0;
    virtual SoundHandle PlayNow(PlayableSound& sound, float leftDistance, float rightDistance,
                                int loop, float power) = 0;
    virtual void StopAtTick(const SoundHandle& handle) = 0;
    virtual bool IsPlaying(const SoundHandle& handle) = 0;
    virtual bool IsValid(const SoundHandle& handle) = 0;
    virtual void Tick() = 0;
};

// The installed output; the process-wide SoundRecorder when none is.
SoundOutput& TheSoundOutput();
// Null goes back to the recorder. The output must outlive its installation.
void InstallSoundOutput(SoundOutput* output);
