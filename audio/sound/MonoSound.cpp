/*
 * Loads the data file as a single one-channel buffer, fatal when one is already held.
 */
#include "audio/sound/MonoSound.h"

#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/SoundSystem.h"
#include "framework/core/FatalError.h"

void MonoSound::Load() {
    SoundLock lock;
    if (mono) FatalError("MonoSound already loaded");
    mono = std::make_unique<MonoSoundBuffer>(DataPath(), 1);
}
