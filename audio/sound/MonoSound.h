#pragma once
// A sound loaded as one buffer.
#include "audio/sound/Sound.h"

class MonoSound : public Sound {
public:
    using Sound::Sound;

    const char* ClassName() const override { return "MonoSound"; }
    void Load() override;
};
