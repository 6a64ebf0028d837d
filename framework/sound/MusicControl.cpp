/*
 * Routes music requests to the installed control, or else to the recorder, and keeps the volume.
 */
#include "framework/sound/MusicControl.h"

namespace {

MusicControl* installed = nullptr;
std::atomic<float> musicVolume{0.3f};

} // namespace

MusicRecorder& TheMusicRecorder() {
    // Never deleted, so the recorder can still be called during static destruction at exit.
    static auto* recorder = new MusicRecorder;
    return *recorder;
}

MusicControl& TheMusicControl() {
    return installed ? *installed : TheMusicRecorder();
}

void InstallMusicControl(MusicControl* control) {
    installed = control;
}

void SetMusicVolume(float volume) {
    musicVolume.store(volume, std::memory_order_relaxed);
}

float GetMusicVolume() {
    return musicVolume.load(std::memory_order_relaxed);
}
