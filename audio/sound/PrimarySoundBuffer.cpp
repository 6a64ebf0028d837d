/*
 * Opens the card's primary voice, sets its output format, and releases the voice on destruction; a
 * refused voice or format is fatal.
 */
#include "audio/sound/PrimarySoundBuffer.h"

#include "framework/core/FatalError.h"

PrimarySoundBuffer::PrimarySoundBuffer(int channels, int bits, int rate) {
    buffer1 = card->CreatePrimaryVoice();
    if (!buffer1) FatalError("Unable to create DirectSound primary buffer");
    if (!card->SetFormat(channels, bits, rate))
        Fatal("Error setting format of primary sound buffer to ", channels, " channels, ", bits,
              "-bit, and ", rate, " Hz");
}

PrimarySoundBuffer::~PrimarySoundBuffer() {
    ReleaseBuffers();
}
