/*
 * Sends sound calls to the installed output, or to a recorder built on first use, and lets a
 * handle ask that same output whether it is valid. In the recorder a play call checks its
 * arguments, takes a handle from Start and logs it, while a stop removes the handle from playing,
 * the list that IsPlaying searches.
 */
#include "framework/sound/SoundRecorder.h"

#include "framework/core/FatalError.h"

#include <algorithm>

namespace {

SoundOutput* installed = nullptr;

} // namespace

SoundOutput& TheSoundOutput() {
    return installed ? *installed : SoundRecorder::Default();
}

void InstallSoundOutput(SoundOutput* output) {
    installed = output;
}

bool SoundHandle::IsValid() const {
    return TheSoundOutput().IsValid(*this);
}

SoundRecorder& SoundRecorder::Default() {
    static SoundRecorder recorder;
    return recorder;
}

// nextSerial starts at 1, so the first sound gets {1, 1}; buffer 0 is left to mark the empty
// handle.
SoundHandle SoundRecorder::Start() {
    // Every sound gets a buffer of its own here, so buffer and serial are one number.
    const SoundHandle handle{nextSerial, nextSerial};
    ++nextSerial;
    playing.push_back(handle);
    return handle;
}

SoundHandle SoundRecorder::PlayAtTick(PlayableSound& sound, int loop, float power) {
    if (power < 0.0f || power > 1.0f) FatalErrorWithValue("bad power factor to PlayAtTick:", power);
    const SoundHandle handle = Start();
    log.push_back({Call::PLAY_AT_TICK, &sound, loop, power, 0.0f, 0.0f, handle});
    return handle;
}

SoundHandle SoundRecorder::PlayNow(PlayableSound& sound, float leftDistance, float rightDistance,
                                   int loop, float power) {
    if (leftDistance < 0.0f || rightDistance < 0.0f)
        Fatal("bad distance parameter(s) to PlayNow: ", static_cast<double>(leftDistance), ' ',
              static_cast<double>(rightDistance));
    if (power < 0.0f || power > 1.0f) FatalErrorWithValue("bad power factor to PlayNow:", power);
    const SoundHandle handle = Start();
    log.push_back({Call::PLAY_NOW, &sound, loop, power, leftDistance, rightDistance, handle});
    return handle;
}

void SoundRecorder::StopAtTick(const SoundHandle& handle) {
    // The stop is logged even for an empty or stale handle; the erase then finds nothing and
    // leaves playing as it is.
    log.push_back({Call::STOP_AT_TICK, nullptr, 0, 0.0f, 0.0f, 0.0f, handle});
    std::erase(playing, handle);
}

bool SoundRecorder::IsPlaying(const SoundHandle& handle) {
    return !handle.IsEmpty() && std::ranges::find(playing, handle) != playing.end();
}

void SoundRecorder::Tick() {
    log.push_back({Call::TICK, nullptr, 0, 0.0f, 0.0f, 0.0f, SoundHandle()});
}
