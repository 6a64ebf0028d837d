#pragma once
// The sound output of a program without a sound system: it checks the arguments as the sound
// system does, hands out a fresh handle for every sound started and keeps a log of the calls.
// A recorded sound counts as playing, and its handle as valid, until it is stopped.
#include "framework/sound/SoundOutput.h"

#include <vector>

class SoundRecorder : public SoundOutput {
public:
    enum class Call { PLAY_AT_TICK, PLAY_NOW, STOP_AT_TICK, TICK };

    struct Entry {
        Call call;
        const PlayableSound* sound; // null for a stop or a tick
        int loop;
        float power;
        float leftDistance;
        float rightDistance;
        SoundHandle handle;
    };

    SoundHandle PlayAtTick(PlayableSound& sound, int loop, float power) override;
    SoundHandle PlayNow(PlayableSound& sound, float leftDistance, float rightDistance, int loop,
                        float power) override;
    void StopAtTick(const SoundHandle& handle) override;
    bool IsPlaying(const SoundHandle& handle) override;
    bool IsValid(const SoundHandle& handle) override { return IsPlaying(handle); }
    // Only logged: a recorded sound plays until it is stopped.
    void Tick() override;

    const std::vector<Entry>& Log() const { return log; }
    void ClearLog() { log.clear(); }

    // The recorder TheSoundOutput gives while nothing else is installed.
    static SoundRecorder& Default();

private:
    SoundHandle Start();

    std::vector<Entry> log;
    std::vector<SoundHandle> playing;
    std::uint32_t nextSerial = 1;
};
