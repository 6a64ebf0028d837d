/*
 * Fills exactly one of two buffers while holding the sound lock, the pair or the mono one, and
 * treats a second load as fatal.
 */
#include "audio/sound/SpacialSound.h"

#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/SpacialSoundBuffer.h"
#include "framework/core/FatalError.h"

void SpacialSound::Load() {
    SoundLock lock;
    if (mono || spacial) FatalError("Sound buffer already loaded");
    if (IsStereoSound())
        spacial = std::make_unique<SpacialSoundBuffer>(DataPath());
    else
        mono = std::make_unique<MonoSoundBuffer>(DataPath(), 1);
}
