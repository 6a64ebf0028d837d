#pragma once
// One voice holding a wave file's samples; or, as a playing copy, a duplicate of a loaded one.
#include "audio/sound/SoundBuffer.h"

class MonoSoundBuffer : public SoundBuffer {
public:
    // Loads a wave file that must have the given number of channels.
    MonoSoundBuffer(const std::string& path, int channels);
    // A playing copy of a loaded buffer.
    MonoSoundBuffer(const MonoSoundBuffer& loaded);
    ~MonoSoundBuffer() override;
};
