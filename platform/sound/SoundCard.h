#pragma once
// The sound card: our own mixer, standing in for the card's sound buffers.
//
// A voice is one buffer of 8-bit unsigned PCM at 22050 Hz (128 is silence), one channel or two
// interleaved, with its own position (in bytes), loop flag, volume, pan and playing state. A
// duplicate shares the samples of the voice it was made from and copies its volume and pan; it has
// its own position and state, so starting a sound copies no samples. Samples never change after a
// voice is made.
//
// Volume is an attenuation in hundredths of a decibel, -10000..0: gain = 10^(volume / 2000), and
// -10000 is silence. Pan is -10000..10000: a positive pan attenuates the left side by its amount,
// a negative one the right side, so -10000 plays on the left only. A mono card ignores pan.
// A voice that reaches its end stops and goes back to position 0, unless it loops.
//
// The primary voice stands for the output: SetFormat chooses the output's channels (1 or 2; 2 only
// on a stereo card), bits (8 or 16) and rate (22050, the rate of every voice) and opens the device;
// playing the primary voice runs the output, stopping it pauses the output, its volume is the
// master volume, and destroying it closes the device. Nothing is heard, and no voice advances,
// while the output is paused.
//
// Output: with Output::DEVICE, SDL's audio thread pulls the mix from the device. When there is no
// device the card runs silent and never fails: voices advance with the clock, so sounds still
// end when they would have. With Output::ON_DEMAND nothing pulls: Render(frames) makes the next
// frames of the mix, so tests hear exact sample positions without a device.
//
// Every call takes the card's one lock, which the audio callback also takes: a call happens
// between two mixer steps, and PlayTogether starts both voices on the same sample.
//
// Calls on voices answer false (or 0) for an unknown voice or a value out of range, as the card's
// own calls report failures; they never stop the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct SoundCardSettings {
    enum class Output { DEVICE, ON_DEMAND };
    Output output = Output::DEVICE;
    // Report a card that can only play one channel.
    bool mono = false;
};

using VoiceId = std::uint32_t; // 0 is no voice

inline constexpr int SOUND_RATE = 22050;
inline constexpr int SILENT_VOLUME = -10000;
inline constexpr int PAN_LEFT = -10000;
inline constexpr int PAN_RIGHT = 10000;

class SoundCard {
public:
    explicit SoundCard(SoundCardSettings settings = {});
    ~SoundCard();
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;

    // What the card can do: an 8-bit output always, one channel always, two unless mono.
    bool SupportsStereo() const;
    bool SupportsMono() const { return true; }
    bool Supports8Bit() const { return true; }

    // 0 when a primary voice already exists.
    VoiceId CreatePrimaryVoice();
    // False without a primary voice or for a format the card cannot play.
    bool SetFormat(int channels, int bits, int rate);
    // The output's channels and bits once a format is set, else 0.
    int Channels() const;
    int Bits() const;
    // True when SDL opened a device for the output.
    bool HasDevice() const;

    // A voice over these samples (one or two interleaved channels); 0 for another channel count.
    VoiceId CreateVoice(std::vector<std::uint8_t> samples, int channels);
    VoiceId DuplicateVoice(VoiceId source);
    void DestroyVoice(VoiceId voice);

    bool SetVolume(VoiceId voice, int volume);
    bool SetPan(VoiceId voice, int pan);
    bool SetPosition(VoiceId voice, std::size_t position);
    int Volume(VoiceId voice) const;
    int Pan(VoiceId voice) const;
    std::size_t Position(VoiceId voice) const;
    std::size_t Size(VoiceId voice) const;

    // False when the voice plays already.
    bool Play(VoiceId voice, bool loop);
    bool PlayTogether(VoiceId first, VoiceId second, bool loop);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;

    // The next frames of the mix, interleaved by Channels(), 16-bit; silence while the output is
    // paused. For a card without a device thread (Output::ON_DEMAND).
    void Render(std::int16_t* out, std::size_t frames);
    std::vector<std::int16_t> Render(std::size_t frames);

    // The block the device's thread asks for, `length` bytes in the format the device was opened
    // with: the mix, or silence while the output is paused or the card's format is no longer the
    // device's (the output torn down, or set up again, before the old device is closed). The
    // device's own call; a test plays the device's part with it.
    void FillDeviceBlock(std::uint8_t* stream, std::size_t length);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace platform
