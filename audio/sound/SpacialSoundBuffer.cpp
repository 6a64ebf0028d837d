/*
 * Plays one mono wave as a left and a right voice and sets the delay between them by where each
 * voice starts in the silent lead. Both constructors end in PanAndPlace, which leaves the two
 * voices level at the end of that lead; SetPhaseShift then moves the farther one back.
 */
#include "audio/sound/SpacialSoundBuffer.h"

#include "audio/sound/SoundVolume.h"
#include "framework/core/FatalError.h"

#include <cmath>

SpacialSoundBuffer::SpacialSoundBuffer(const std::string& path) {
    buffer1 = LoadWaveIntoBuffer(path, 1, MAXIMUM_PHASE_SHIFT, length);
    buffer2 = Duplicate(buffer1);
    PanAndPlace();
}

SpacialSoundBuffer::SpacialSoundBuffer(const SpacialSoundBuffer& loaded) : SoundBuffer(loaded) {
    length = loaded.length;
    buffer1 = Duplicate(loaded.buffer1);
    buffer2 = Duplicate(loaded.buffer2);
    PanAndPlace();
}

SpacialSoundBuffer::~SpacialSoundBuffer() {
    ReleaseBuffers();
}

void SpacialSoundBuffer::PanAndPlace() {
    if (!card->SetPan(buffer1, platform::PAN_LEFT) || !card->SetPan(buffer2, platform::PAN_RIGHT))
        FatalError("IDirectSoundBuffer::SetPan() failed");
    card->SetPosition(buffer1, MAXIMUM_PHASE_SHIFT);
    card->SetPosition(buffer2, MAXIMUM_PHASE_SHIFT);
}

void SpacialSoundBuffer::SetPhaseShift(float leftDistance, float rightDistance) {
    // Written as a negated test so that a NaN distance fails too.
    if (!(leftDistance >= 0.0f && rightDistance >= 0.0f))
        FatalError("illegal distance parameter(s) in SetPhaseShift");
    const double time = (static_cast<double>(rightDistance) - leftDistance) * 5.0 / 34350.96;
    // Rounds to the nearest sample: distances 10 and 20 give 50 / 34350.96 s, about 32.1 samples,
    // so the right voice starts 32 samples earlier in the silence.
    const int shift = static_cast<int>(std::fabs(time) * 22050.0 + 0.5);
    if (shift > MAXIMUM_PHASE_SHIFT)
        Fatal("SetPhaseShift mics are too far apart: ", static_cast<double>(leftDistance), ", ",
              static_cast<double>(rightDistance));
    const int leftDelay = time < 0.0 ? shift : 0;
    const int rightDelay = time > 0.0 ? shift : 0;
    card->SetPosition(buffer1, static_cast<std::size_t>(MAXIMUM_PHASE_SHIFT - leftDelay));
    card->SetPosition(buffer2, static_cast<std::size_t>(MAXIMUM_PHASE_SHIFT - rightDelay));
}
