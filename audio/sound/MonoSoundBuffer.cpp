/*
 * Fills one voice from a wave file, or duplicates a loaded buffer's voice, and releases it on
 * destruction.
 */
#include "audio/sound/MonoSoundBuffer.h"

MonoSoundBuffer::MonoSoundBuffer(const std::string& path, int channels) {
    buffer1 = LoadWaveIntoBuffer(path, channels, 0, length);
}

MonoSoundBuffer::MonoSoundBuffer(const MonoSoundBuffer& loaded) : SoundBuffer(loaded) {
    length = loaded.length;
    buffer1 = Duplicate(loaded.buffer1);
}

MonoSoundBuffer::~MonoSoundBuffer() {
    ReleaseBuffers();
}
