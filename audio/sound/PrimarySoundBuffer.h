#pragma once
// The card's output: its format, its master volume, and whether it runs.
#include "audio/sound/SoundBuffer.h"

class PrimarySoundBuffer : public SoundBuffer {
public:
    PrimarySoundBuffer(int channels, int bits, int rate);
    ~PrimarySoundBuffer() override;
};
