#pragma once
// A sound loaded as a left-and-right pair on a stereo card, so that it can be placed between the
// listener points; on a mono card it loads as one buffer and is placed by volume alone.
#include "audio/sound/Sound.h"

class SpacialSound : public Sound {
public:
    using Sound::Sound;

    const char* ClassName() const override { return "SpacialSound"; }
    void Load() override;
};
