#pragma once
// A sound loaded as one buffer.
#include "audio/sound/Sound.h"

class MonoSound : public Sound {
public:
    MonoSound(int group, const char* directory, const char* file, float power)
        : Sound(group, directory, file, power) {}
    MonoSound(int group, const char* directory, const char* file, VolumeSlot slot)
        : Sound(group, directory, file, slot) {}

    const char* ClassName() const override { return "MonoSound"; }
    void Load() override;
};
