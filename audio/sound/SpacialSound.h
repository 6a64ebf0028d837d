#pragma once
// A sound loaded as a left-and-right pair on a stereo card, so that it can be placed between the
// listener points; on a mono card it loads as one buffer and is placed by volume alone.
#include "audio/sound/Sound.h"

class SpacialSound : public Sound {
public:
    SpacialSound(int group, const char* directory, const char* file, float power)
        : Sound(group, directory, file, power) {}
    SpacialSound(int group, const char* directory, const char* file, VolumeSlot slot)
        : Sound(group, directory, file, slot) {}

    const char* ClassName() const override { return "SpacialSound"; }
    void Load() override;
};
