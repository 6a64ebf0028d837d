/*
 * Mixes 8-bit voices into one stream in software and plays it through SDL, or lets it run on the
 * clock or on the caller's demand. SetFormat picks that source of progress and needs the primary
 * voice first; playing the primary voice then lets the others advance. Whoever pulls, the path is
 * RunActive, RunVoice and, when there is sound to make, MixRun, which adds to 32-bit sums that Mix
 * scales and clamps. One lock guards the voices and the output state, shared by the callers and
 * SDL's audio thread.
 */
#include "platform/sound/SoundCard.h"

#include "platform/clock/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

namespace {

// Gains are fixed point with 15 fraction bits; full volume is 1 << 15.
constexpr int GAIN_SHIFT = 15;
constexpr std::int32_t FULL_GAIN = 1 << GAIN_SHIFT;
// An 8-bit sample times a gain, shifted down by this, is a 16-bit sample.
constexpr int OUTPUT_SHIFT = GAIN_SHIFT - 8;
// Frames mixed in one step.
constexpr std::size_t STEP_FRAMES = 512;

// The attenuation is in hundredths of a decibel: 0 gives 32768 and -2000 gives a tenth of it,
// 3277. At SILENT_VOLUME and below the result is exactly 0, which MixRun uses to skip work.
std::int32_t Gain(int attenuation) {
    if (attenuation <= SILENT_VOLUME) return 0;
    return static_cast<std::int32_t>(
        std::lround(FULL_GAIN * std::pow(10.0, static_cast<double>(attenuation) / 2000.0)));
}

// The system's sound drivers the mixer may play through, quietly: without a sound card the ALSA
// library prints its failures on standard error, so ALSA (and sndio, which plays through ALSA
// without its own server) is tried only where a card exists, OSS only where its device does.
// SDL_AUDIODRIVER, when set, is the user's choice and is kept.
void ChooseSoundDriver() {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) return;
    std::error_code error;
    bool alsaCard = false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
        alsaCard = alsaCard || entry.path().filename().string().rfind("pcm", 0) == 0;
    const bool ossDevice = std::filesystem::exists("/dev/dsp", error);
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "disk" || name == "dummy") continue; // they play nothing a person hears
        if ((name == "alsa" || name == "sndio") && !alsaCard) continue;
        if (name == "dsp" && !ossDevice) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    // An empty list is a driver nobody has: the start fails and the card plays on its clock.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

// Once a process: the game plays on without a sound device, and says so in one line.
void SayThereIsNoSoundDevice() {
    static bool said = false;
    if (std::exchange(said, true)) return;
    std::fprintf(stderr, "no sound device: the sounds are mixed but not heard\n");
}

// What moves the voices on: nothing before a format is set, SDL's callback, the elapsed time in
// CatchUp, or only the caller's own requests.
enum class Pull { NONE, DEVICE, CLOCK, DEMAND };

// Samples are unsigned bytes with 128 as silence, interleaved for stereo, and may be shared by
// duplicates. position counts bytes and stays a multiple of channels. The primary voice has no
// samples and so must never enter active, as RunVoice reads them unchecked.
struct Voice {
    std::shared_ptr<const std::vector<std::uint8_t>> samples;
    int channels = 1;
    std::size_t position = 0;
    int volume = 0;
    int pan = 0;
    std::int32_t gainLeft = FULL_GAIN;
    std::int32_t gainRight = FULL_GAIN;
    std::int32_t gainMono = FULL_GAIN;
    bool inUse = false;
    bool primary = false;
    bool playing = false;
    bool loop = false;

    // Pan only weakens the far side: with volume -500 and pan 1000 the left gets -1500, a gain of
    // 5827, and the right keeps -500, a gain of 18427. The mono gain leaves pan out. Call it after
    // each change of volume or pan, as the mixer reads only the gains.
    void UpdateGains() {
        gainLeft = Gain(std::max(SILENT_VOLUME, volume - std::max(pan, 0)));
        gainRight = Gain(std::max(SILENT_VOLUME, volume + std::min(pan, 0)));
        gainMono = Gain(volume);
    }
};

} // namespace

// Everything behind the card, at a fixed heap address because SDL's callback keeps a pointer to
// it. Except for Callback, its methods take no lock and expect the caller to hold it.
struct SoundCard::State {
    SoundCardSettings settings;
    mutable std::mutex lock;
    std::vector<Voice> voices; // a voice's id is its index + 1
    std::vector<VoiceId> freeIds;
    std::vector<VoiceId> active; // the playing voices, in the order they started
    VoiceId primary = 0;
    int channels = 0;
    int bits = 0;
    Pull pull = Pull::NONE;
    SDL_AudioDeviceID device = 0;
    // The format of the device's stream, from its opening until the next: the card's own format
    // changes before the device is closed, while its thread may still ask for a block.
    int streamChannels = 0;
    int streamBits = 0;
    bool audioStarted = false;
    bool outputRunning = false;
    std::int32_t masterGain = FULL_GAIN;
    std::int64_t clockStart = 0;
    std::int64_t clockFrames = 0;

    // Null for 0, an id out of range or a destroyed voice. The pointer lasts only until NewVoice,
    // which may move the voices.
    Voice* Find(VoiceId id) {
        if (id == 0 || id > voices.size() || !voices[id - 1].inUse) return nullptr;
        return &voices[id - 1];
    }
    const Voice* Find(VoiceId id) const { return const_cast<State*>(this)->Find(id); }

    // Takes the id freed last before growing the list, so ids are reused and a kept id of a
    // destroyed voice may come to name another.
    VoiceId NewVoice() {
        if (!freeIds.empty()) {
            const VoiceId id = freeIds.back();
            freeIds.pop_back();
            voices[id - 1] = Voice();
            voices[id - 1].inUse = true;
            return id;
        }
        voices.emplace_back();
        voices.back().inUse = true;
        return static_cast<VoiceId>(voices.size());
    }

    // The voice must not be playing: a second entry in active would run it twice per block.
    void Start(VoiceId id, Voice& voice, bool loop) {
        voice.playing = true;
        voice.loop = loop;
        active.push_back(id);
    }

    void Halt(VoiceId id, Voice& voice) {
        voice.playing = false;
        std::erase(active, id);
    }

    // Runs one voice for up to `frames` frames: mixed into acc when there is one, else only
    // advanced. A voice that ends stops and goes back to its start.
    template <bool MIX>
    void RunVoice(Voice& voice, std::int32_t* acc, std::size_t frames) {
        const std::uint8_t* data = voice.samples->data();
        const std::size_t frameBytes = static_cast<std::size_t>(voice.channels);
        // A cut-off last frame is left out: 5 bytes of stereo count as 4.
        const std::size_t size = voice.samples->size() / frameBytes * frameBytes;
        std::size_t done = 0;
        while (done < frames && voice.playing) {
            // Without this a looping voice with no whole frame would spin here forever.
            if (size == 0) {
                voice.playing = false;
                break;
            }
            // Each pass runs to the end of the samples or of the request. A looping mono voice of
            // 300 samples at 200, asked for 512 frames, runs 100, 300 and 112 and ends at position
            // 112.
            const std::size_t n = std::min((size - voice.position) / frameBytes, frames - done);
            if constexpr (MIX)
                MixRun(voice, data + voice.position,
                       acc + done * static_cast<std::size_t>(channels), n);
            voice.position += n * frameBytes;
            done += n;
            if (voice.position >= size) {
                voice.position = 0;
                if (!voice.loop) voice.playing = false;
            }
        }
    }

    // Adds n frames to the sums without clearing them. A sample at full gain adds at most 128 *
    // 32768, or 2^22, so the 32-bit sums hold 512 such voices.
    void MixRun(const Voice& voice, const std::uint8_t* in, std::int32_t* acc,
                std::size_t n) const {
        if (channels == 1) {
            const std::int32_t g = voice.gainMono;
            if (g == 0) return;
            if (voice.channels == 1) {
                for (std::size_t i = 0; i < n; ++i)
                    acc[i] += (in[i] - 128) * g;
            } else {
                // The two sides are added before halving, so the mono result is their average: 228
                // and 178 give (100 + 50) * g / 2.
                for (std::size_t i = 0; i < n; ++i)
                    acc[i] += ((in[2 * i] - 128) + (in[2 * i + 1] - 128)) * g / 2;
            }
            return;
        }
        const std::int32_t gl = voice.gainLeft;
        const std::int32_t gr = voice.gainRight;
        if (gl == 0 && gr == 0) return;
        if (voice.channels == 1) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::int32_t s = in[i] - 128;
                acc[2 * i] += s * gl;
                acc[2 * i + 1] += s * gr;
            }
        } else {
            for (std::size_t i = 0; i < 2 * n; i += 2) {
                acc[i] += (in[i] - 128) * gl;
                acc[i + 1] += (in[i + 1] - 128) * gr;
            }
        }
    }

    template <bool MIX>
    void RunActive(std::int32_t* acc, std::size_t frames) {
        for (VoiceId id : active)
            RunVoice<MIX>(voices[id - 1], acc, frames);
        std::erase_if(active, [&](VoiceId id) { return !voices[id - 1].playing; });
    }

    void Mix(std::int16_t* out, std::size_t frames) {
        const std::size_t width = static_cast<std::size_t>(channels);
        // While the output is stopped this writes silence and the voices stand still.
        if (!outputRunning) {
            std::fill(out, out + frames * width, std::int16_t{0});
            return;
        }
        std::int32_t acc[STEP_FRAMES * 2];
        while (frames > 0) {
            const std::size_t n = std::min(frames, STEP_FRAMES);
            std::fill(acc, acc + n * width, 0);
            RunActive<true>(acc, n);
            for (std::size_t i = 0; i < n * width; ++i) {
                // At full gain a byte of 228 is 100 * 32768 >> 7, or 25600; a master gain of 3277
                // brings that to 2560. The product needs 64 bits. Two such voices at full master
                // gain sum to 51200 and are clamped to 32767.
                std::int64_t v = acc[i] >> OUTPUT_SHIFT;
                if (masterGain != FULL_GAIN) v = v * masterGain >> GAIN_SHIFT;
                out[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
            }
            out += n * width;
            frames -= n;
        }
    }

    // Without a device the voices follow the clock, so that sounds end on time.
    void CatchUp() {
        if (pull != Pull::CLOCK || !outputRunning) return;
        // Counting from clockStart keeps rounding from adding up: were the rate 22050, 10 ms would
        // give 220 frames and 20 ms 441, so the second call would run 221.
        const std::int64_t due = (Milliseconds() - clockStart) * SOUND_RATE / 1000 - clockFrames;
        if (due <= 0) return;
        RunActive<false>(nullptr, static_cast<std::size_t>(due));
        clockFrames += due;
    }

    void RestartClock() {
        clockStart = Milliseconds();
        clockFrames = 0;
    }

    // A block of the device's stream: the mix when the card plays in the stream's format, else
    // silence (the output paused, or torn down or set up again while the device still runs).
    void FillStream(std::uint8_t* stream, std::size_t length) {
        const std::size_t bytes = streamBits == 8 ? 1 : 2;
        if (!outputRunning || channels != streamChannels || bits != streamBits || channels == 0) {
            // 8-bit streams are unsigned, so their silence is 128.
            std::fill(stream, stream + length, static_cast<std::uint8_t>(bytes == 1 ? 128 : 0));
            return;
        }
        const std::size_t width = static_cast<std::size_t>(channels);
        std::size_t frames = length / (bytes * width);
        std::int16_t mix[STEP_FRAMES * 2];
        while (frames > 0) {
            const std::size_t n = std::min(frames, STEP_FRAMES);
            Mix(mix, n);
            if (bytes == 2) {
                SDL_memcpy(stream, mix, n * width * 2);
            } else {
                for (std::size_t i = 0; i < n * width; ++i)
                    stream[i] = static_cast<Uint8>((mix[i] >> 8) + 128);
            }
            stream += n * width * bytes;
            frames -= n;
        }
    }

    static void Callback(void* user, Uint8* stream, int length) {
        State& self = *static_cast<State*>(user);
        std::lock_guard guard(self.lock);
        self.FillStream(stream, static_cast<std::size_t>(length));
    }
};

SoundCard::SoundCard(SoundCardSettings settings) : state(std::make_unique<State>()) {
    state->settings = settings;
}

SoundCard::~SoundCard() {
    // Closing the device waits for a running callback, so it must come before state is freed, and
    // without the lock that callback needs.
    if (state->device) SDL_CloseAudioDevice(state->device);
    if (state->audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundCard::SupportsStereo() const {
    return !state->settings.mono;
}

// Returns 0 while another primary voice lives. The new one stands for the output itself: its
// volume sets the master gain and playing it starts the mixing.
VoiceId SoundCard::CreatePrimaryVoice() {
    std::lock_guard guard(state->lock);
    if (state->primary) return 0;
    state->primary = state->NewVoice();
    state->voices[state->primary - 1].primary = true;
    return state->primary;
}

// A refused format changes nothing. An accepted one succeeds even without a device, and the voices
// then follow the clock. Calling it again replaces the device, and the voices keep their places.
bool SoundCard::SetFormat(int channels, int bits, int rate) {
    SDL_AudioDeviceID old = 0;
    {
        std::lock_guard guard(state->lock);
        if (!state->primary) return false;
        if (channels != 1 && !(channels == 2 && SupportsStereo())) return false;
        if ((bits != 8 && bits != 16) || rate != SOUND_RATE) return false;
        state->CatchUp();
        old = state->device;
        state->device = 0;
        state->channels = channels;
        state->bits = bits;
        state->pull = state->settings.output == SoundCardSettings::Output::ON_DEMAND ? Pull::DEMAND
                                                                                     : Pull::CLOCK;
        state->RestartClock();
    }
    // The device is opened and closed outside the card's lock: its thread takes that lock.
    if (old) SDL_CloseAudioDevice(old);
    if (state->pull != Pull::CLOCK) return true;
    if (!state->audioStarted) {
        ChooseSoundDriver();
        state->audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!state->audioStarted) {
        SayThereIsNoSoundDevice();
        return true;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 512;
    want.callback = &State::Callback;
    want.userdata = state.get();
    SDL_AudioSpec have{};
    // With no changes allowed SDL converts if the hardware differs, so the callback gets the
    // format asked for. The device opens paused, which leaves time to record the stream's format
    // before the first block.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SayThereIsNoSoundDevice();
        return true;
    }
    {
        std::lock_guard guard(state->lock);
        state->streamChannels = channels;
        state->streamBits = bits;
    }
    // The device runs from now on; while the output is paused the callback mixes silence.
    SDL_PauseAudioDevice(device, 0);
    std::lock_guard guard(state->lock);
    state->device = device;
    state->pull = Pull::DEVICE;
    return true;
}

int SoundCard::Channels() const {
    std::lock_guard guard(state->lock);
    return state->channels;
}

int SoundCard::Bits() const {
    std::lock_guard guard(state->lock);
    return state->bits;
}

bool SoundCard::HasDevice() const {
    std::lock_guard guard(state->lock);
    return state->device != 0;
}

// Only the channel count is checked; a voice with empty samples is accepted and stops as soon as
// it is run.
VoiceId SoundCard::CreateVoice(std::vector<std::uint8_t> samples, int channels) {
    if (channels != 1 && channels != 2) return 0;
    std::lock_guard guard(state->lock);
    const VoiceId id = state->NewVoice();
    Voice& voice = state->voices[id - 1];
    voice.samples = std::make_shared<const std::vector<std::uint8_t>>(std::move(samples));
    voice.channels = channels;
    return id;
}

// The copy shares the samples and takes volume and pan, but starts stopped, at position 0.
VoiceId SoundCard::DuplicateVoice(VoiceId source) {
    std::lock_guard guard(state->lock);
    const Voice* original = state->Find(source);
    if (!original || original->primary) return 0;
    // A copy, because NewVoice may move the voices and leave original dangling.
    const Voice copy = *original;
    const VoiceId id = state->NewVoice();
    Voice& voice = state->voices[id - 1];
    voice.samples = copy.samples;
    voice.channels = copy.channels;
    voice.volume = copy.volume;
    voice.pan = copy.pan;
    voice.UpdateGains();
    return id;
}

void SoundCard::DestroyVoice(VoiceId id) {
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard guard(state->lock);
        Voice* voice = state->Find(id);
        if (!voice) return;
        state->CatchUp();
        if (voice->playing) state->Halt(id, *voice);
        *voice = Voice();
        state->freeIds.push_back(id);
        // Without the primary voice there is no output or format. Other playing voices stay in
        // active and stand still until a new primary voice, format and Play.
        if (id == state->primary) {
            state->primary = 0;
            state->outputRunning = false;
            state->masterGain = FULL_GAIN;
            state->channels = 0;
            state->bits = 0;
            state->pull = Pull::NONE;
            device = state->device;
            state->device = 0;
        }
    }
    // Under the lock this could hang: closing waits for the callback, and the callback waits for
    // the lock.
    if (device) SDL_CloseAudioDevice(device);
}

bool SoundCard::SetVolume(VoiceId id, int volume) {
    std::lock_guard guard(state->lock);
    Voice* voice = state->Find(id);
    if (!voice || volume < SILENT_VOLUME || volume > 0) return false;
    state->CatchUp();
    voice->volume = volume;
    voice->UpdateGains();
    if (voice->primary) state->masterGain = voice->gainMono;
    return true;
}

bool SoundCard::SetPan(VoiceId id, int pan) {
    std::lock_guard guard(state->lock);
    Voice* voice = state->Find(id);
    if (!voice || voice->primary || pan < PAN_LEFT || pan > PAN_RIGHT) return false;
    state->CatchUp();
    voice->pan = pan;
    voice->UpdateGains();
    return true;
}

bool SoundCard::SetPosition(VoiceId id, std::size_t position) {
    std::lock_guard guard(state->lock);
    Voice* voice = state->Find(id);
    if (!voice || voice->primary) return false;
    const std::size_t frameBytes = static_cast<std::size_t>(voice->channels);
    // Refuses a position between the sides of a stereo frame, and every position, even 0, when
    // there are no samples.
    if (position >= voice->samples->size() || position % frameBytes != 0) return false;
    // Frames already due belong to the old position; run later, they would push the new one
    // forward.
    state->CatchUp();
    voice->position = position;
    return true;
}

int SoundCard::Volume(VoiceId id) const {
    std::lock_guard guard(state->lock);
    const Voice* voice = state->Find(id);
    return voice ? voice->volume : 0;
}

int SoundCard::Pan(VoiceId id) const {
    std::lock_guard guard(state->lock);
    const Voice* voice = state->Find(id);
    return voice ? voice->pan : 0;
}

std::size_t SoundCard::Position(VoiceId id) const {
    std::lock_guard guard(state->lock);
    state->CatchUp();
    const Voice* voice = state->Find(id);
    return voice ? voice->position : 0;
}

std::size_t SoundCard::Size(VoiceId id) const {
    std::lock_guard guard(state->lock);
    const Voice* voice = state->Find(id);
    return voice && voice->samples ? voice->samples->size() : 0;
}

bool SoundCard::Play(VoiceId id, bool loop) {
    std::lock_guard guard(state->lock);
    Voice* voice = state->Find(id);
    if (!voice || voice->playing) return false;
    // Runs what fell due before the start, so the new voice is not charged with it.
    state->CatchUp();
    // The primary voice stays out of active. The restarted clock leaves out the time the output
    // stood still.
    if (voice->primary) {
        voice->playing = true;
        voice->loop = loop;
        state->outputRunning = true;
        state->RestartClock();
        return true;
    }
    state->Start(id, *voice, loop);
    return true;
}

// Both voices start under one lock, so no block can be mixed between them and they begin on the
// same frame. Nothing starts unless both can.
bool SoundCard::PlayTogether(VoiceId first, VoiceId second, bool loop) {
    std::lock_guard guard(state->lock);
    Voice* a = state->Find(first);
    Voice* b = state->Find(second);
    if (!a || !b || a == b || a->primary || b->primary || a->playing || b->playing) return false;
    state->CatchUp();
    state->Start(first, *a, loop);
    state->Start(second, *b, loop);
    return true;
}

// The position is kept, so a later Play goes on from there. Stopping the primary voice freezes the
// others without clearing their playing state.
void SoundCard::Stop(VoiceId id) {
    std::lock_guard guard(state->lock);
    Voice* voice = state->Find(id);
    if (!voice || !voice->playing) return;
    state->CatchUp();
    if (voice->primary) {
        voice->playing = false;
        state->outputRunning = false;
        return;
    }
    state->Halt(id, *voice);
}

bool SoundCard::IsPlaying(VoiceId id) const {
    std::lock_guard guard(state->lock);
    state->CatchUp();
    const Voice* voice = state->Find(id);
    return voice && voice->playing;
}

void SoundCard::FillDeviceBlock(std::uint8_t* stream, std::size_t length) {
    std::lock_guard guard(state->lock);
    state->FillStream(stream, length);
}

// out needs room for frames times channels samples; without a format it is left untouched. The
// voices advance as they do for a device.
void SoundCard::Render(std::int16_t* out, std::size_t frames) {
    std::lock_guard guard(state->lock);
    if (state->channels == 0) return;
    state->Mix(out, frames);
}

std::vector<std::int16_t> SoundCard::Render(std::size_t frames) {
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(std::max(Channels(), 0)));
    Render(out.data(), frames);
    return out;
}

} // namespace platform
