#pragma once
// A sound buffer: one voice of the sound card (two for a left-and-right pair), its playing status
// and its place in the playing list. A loaded buffer holds a sound's samples; a playing copy is
// made from a loaded buffer by duplicating its voices, so it shares the samples and has its own
// position, volume and state. A loaded buffer counts its copies and must outlive them.
//
// Every buffer takes a serial from a 64-bit counter that never repeats, and a place in the table
// of live buffers; a SoundHandle names that place and that serial, so whether a handle is still
// good is decided by the table alone, never by reading a buffer that may be gone.
//
// A buffer keeps the card it was made on, which must outlive it: the exit path shuts the sound
// system down before it releases the card.
#include "framework/core/DoubleLink.h"
#include "framework/sound/SoundHandle.h"
#include "platform/sound/SoundCard.h"

#include <cstdint>
#include <string>

class SoundBuffer {
public:
    // The playing status; only the last four occur in the playing list.
    enum Status : std::int32_t { IDLE = 0, PLAYING, PAUSED, START_AT_TICK, STOP_AT_TICK };

    virtual ~SoundBuffer();
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Hundredths of a decibel, -10000..0; a single buffer ignores the right one.
    void ApplyVolume(int left, int right);
    bool IsPlaying() const;
    // From the current position, looping when the loop flag is 1; fatal when it plays already.
    void Play();
    // The position stays.
    void Stop();

    std::int32_t Length() const { return length; }
    std::uint64_t Serial() const { return serial; }
    bool IsCopy() const { return source != nullptr; }
    // For a copy, the loaded buffer it was made from; null for a loaded buffer.
    const SoundBuffer* Source() const { return source; }
    std::int32_t Copies() const { return copies; }
    platform::VoiceId Buffer1() const { return buffer1; }
    platform::VoiceId Buffer2() const { return buffer2; }
    platform::SoundCard& Card() const { return *card; }

    Status status = IDLE;
    std::int32_t loop = 0;
    DoubleLink<SoundBuffer> link;

protected:
    // Fresh fields, on the card of the game's DirectSound interface.
    SoundBuffer();
    // A playing copy of a loaded buffer; the kind duplicates the voices.
    SoundBuffer(const SoundBuffer& loaded);
    // Every kind releases its voices in its destructor.
    void ReleaseBuffers();
    // Duplicates one of the loaded buffer's voices.
    platform::VoiceId Duplicate(platform::VoiceId voice) const;

    platform::SoundCard* card;
    platform::VoiceId buffer1 = 0;
    platform::VoiceId buffer2 = 0;
    std::int32_t length = 0;

private:
    std::uint64_t serial;
    std::uint32_t place;
    SoundBuffer* source = nullptr;
    std::int32_t copies = 0;

    friend SoundHandle HandleOf(const SoundBuffer* copy);
};

// A handle on a playing copy; fatal "null buffer to SoundHandle" without one.
SoundHandle HandleOf(const SoundBuffer* copy);
// True while the copy the handle names exists and carries the handle's serial.
bool IsValidHandle(const SoundHandle& handle);
// The copy the handle names, or null when the handle is not valid.
SoundBuffer* BufferOf(const SoundHandle& handle);

// The card the game's DirectSound interface stands for; fatal "Unable to access your sound card"
// before it exists.
platform::SoundCard& DirectSound();

// Reads a wave file that must be 8-bit 22050 Hz PCM with the given channels into a new voice,
// behind `lead` bytes of silence; its size goes into length.
platform::VoiceId LoadWaveIntoBuffer(const std::string& path, int channels, int lead,
                                     std::int32_t& length);
