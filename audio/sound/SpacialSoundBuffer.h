#pragma once
// A positional sound: one mono wave file in two voices over the same samples, the first panned
// hard left, the second hard right. Both start behind a lead of silence as long as the largest
// delay between the ears, so the farther ear is delayed by starting it inside the lead: no second
// set of samples and no mixing of our own.
#include "audio/sound/SoundBuffer.h"

class SpacialSoundBuffer : public SoundBuffer {
public:
    // Loads a one-channel wave file as a left-and-right pair.
    explicit SpacialSoundBuffer(const std::string& path);
    // A playing copy of a loaded pair.
    SpacialSoundBuffer(const SpacialSoundBuffer& loaded);
    ~SpacialSoundBuffer() override;

    // Delays the ear that is farther from the sound (distances in world units): sound covers
    // 34350.96 units a second here, and the ears may be at most 205 samples apart.
    void SetPhaseShift(float leftDistance, float rightDistance);

private:
    void PanAndPlace();
};
