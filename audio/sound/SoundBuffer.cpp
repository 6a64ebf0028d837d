/*
 * Manages the card's voices, the count of copies on each loaded buffer, and the table that
 * resolves handles. A buffer enters the table on construction with a new serial and leaves it on
 * destruction, so an old handle stops resolving even when its place is reused. Derived classes
 * create or duplicate the voices and must release them before the base destructor runs. Nothing
 * here takes the sound lock; that is left to the callers.
 */
#include "audio/sound/SoundBuffer.h"

#include "audio/sound/WaveFile.h"
#include "data/files/FileBeingRead.h"
#include "framework/core/FatalError.h"
#include "render/display/GlobalInterfaces.h"

#include <string>
#include <vector>

namespace {

// The live buffers by place: a place is reused once its buffer is gone, a serial never.
struct Live {
    std::uint64_t serial = 0;
    SoundBuffer* buffer = nullptr;
};

std::vector<Live>& LiveBuffers() {
    // Never destroyed, so buffers torn down during static destruction can still leave the table.
    static auto* table = new std::vector<Live>;
    return *table;
}

std::vector<std::uint32_t>& FreePlaces() {
    static auto* places = new std::vector<std::uint32_t>;
    return *places;
}

std::uint64_t lastSerial = 0;

std::uint32_t Enter(SoundBuffer* buffer, std::uint64_t serial) {
    std::vector<Live>& live = LiveBuffers();
    std::uint32_t place;
    if (FreePlaces().empty()) {
        place = static_cast<std::uint32_t>(live.size());
        // Growing the table may move its entries, so a pointer returned by Named holds only until
        // the next buffer enters.
        live.emplace_back();
    } else {
        place = FreePlaces().back();
        FreePlaces().pop_back();
    }
    live[place] = {serial, buffer};
    return place;
}

void Leave(std::uint32_t place) {
    LiveBuffers()[place] = Live();
    FreePlaces().push_back(place);
}

const Live* Named(const SoundHandle& handle) {
    const std::vector<Live>& live = LiveBuffers();
    if (handle.IsEmpty() || handle.buffer > live.size()) return nullptr;
    const Live& entry = live[handle.buffer - 1];
    // The serial settles the case of a reused place: a handle with buffer 1 and serial 5, whose
    // place now holds serial 9, gives null.
    return entry.buffer && entry.serial == handle.serial ? &entry : nullptr;
}

} // namespace

platform::SoundCard& DirectSound() {
    platform::SoundCard* card = Globals().directSound.get();
    if (!card) FatalError("Unable to access your sound card");
    return *card;
}

SoundBuffer::SoundBuffer() : card(&DirectSound()), serial(++lastSerial) {
    place = Enter(this, serial);
}

// Length and voices stay 0 here; the derived constructor fills them in. The status starts as IDLE,
// so whoever lists the copy must set it.
SoundBuffer::SoundBuffer(const SoundBuffer& loaded) : card(loaded.card), serial(++lastSerial) {
    // A copy of a copy is refused, so the count on the loaded buffer covers every copy that shares
    // its samples.
    if (loaded.source) FatalError("SoundBuffer was copied from another copy");
    loop = loaded.loop;
    // The loaded buffer is const to the caller, but its copy count has to change.
    source = const_cast<SoundBuffer*>(&loaded);
    ++source->copies;
    place = Enter(this, serial);
}

SoundBuffer::~SoundBuffer() {
    // Each copy keeps a pointer to this buffer and lowers its count when it goes, so deleting the
    // original first would leave that pointer dangling.
    if (copies != 0) Fatal("an original SoundBuffer with ", copies, " existing copies was deleted");
    if (source) --source->copies;
    Leave(place);
    // The derived destructor has already run, so a voice still set here was never released.
    if (buffer1 || buffer2) FatalError("sound buffers were not destroyed");
}

void SoundBuffer::ReleaseBuffers() {
    if (buffer1) card->DestroyVoice(buffer1);
    if (buffer2) card->DestroyVoice(buffer2);
    // Zero marks the voices as gone, which the base destructor checks.
    buffer1 = buffer2 = 0;
}

platform::VoiceId SoundBuffer::Duplicate(platform::VoiceId voice) const {
    const platform::VoiceId copy = card->DuplicateVoice(voice);
    if (!copy) FatalError("DirectSound::DuplicateSoundBuffer() failed");
    return copy;
}

void SoundBuffer::ApplyVolume(int left, int right) {
    if (left < -10000 || left > 0 || right < -10000 || right > 0)
        FatalError("bad attenuation(s) to ApplyVolume");
    if (!card->SetVolume(buffer1, left)) FatalError("can't set DirectSound buffer1 volume");
    if (buffer2 && !card->SetVolume(buffer2, right))
        FatalError("can't set DirectSound buffer2 volume");
}

bool SoundBuffer::IsPlaying() const {
    // A pair counts as playing until both voices have ended.
    return card->IsPlaying(buffer1) || (buffer2 && card->IsPlaying(buffer2));
}

void SoundBuffer::Play() {
    if (IsPlaying()) FatalError("Sound is already playing");
    // Only the value 1 loops; any other plays once. The status is not touched, so the caller
    // updates it.
    const bool looping = loop == 1;
    if (!buffer2) {
        if (!card->Play(buffer1, looping)) FatalError("Play SoundBuffer failed");
        return;
    }
    // Both ears start on the same sample, which keeps the delay of the farther one.
    card->PlayTogether(buffer1, buffer2, looping);
}

void SoundBuffer::Stop() {
    card->Stop(buffer1);
    if (buffer2) card->Stop(buffer2);
}

SoundHandle HandleOf(const SoundBuffer* copy) {
    if (!copy) FatalError("null buffer to SoundHandle");
    // Place 0 is handed out as 1; Named takes the 1 off again.
    return SoundHandle{copy->place + 1, copy->serial};
}

bool IsValidHandle(const SoundHandle& handle) {
    return Named(handle) != nullptr;
}

SoundBuffer* BufferOf(const SoundHandle& handle) {
    const Live* entry = Named(handle);
    return entry ? entry->buffer : nullptr;
}

platform::VoiceId LoadWaveIntoBuffer(const std::string& path, int channels, int lead,
                                     std::int32_t& length) {
    WaveFile file;
    WaveFormat format;
    RiffChunk riff;
    // Once it is open, a fault names the file and how far its reading got.
    const FileBeingRead named(path, [&file] {
        if (!file.open) return std::string();
        return "stopped at byte " + std::to_string(file.position) + " of " +
               std::to_string(file.bytes.size());
    });
    OpenWaveFile(path, file, format, riff);
    if (format.formatTag != WAVE_FORMAT_PCM) Fatal(path, ' ', "is not PCM format");
    if (format.samplesPerSec != platform::SOUND_RATE) Fatal(path, ' ', "has incorrect sample rate");
    if (format.bitsPerSample != 8) Fatal(path, ' ', "has incorrect sample size");
    if (format.channels != channels)
        Fatal(path, ' ', "should have", ' ', channels, ' ', "channels but has", ' ',
              format.channels);

    RiffChunk data;
    StartWaveDataRead(file, data, riff);
    // Unsigned 8-bit samples rest at 128, so the lead is silent; zeros would be a full negative
    // swing.
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(lead), 128);
    ReadWaveData(file, samples, data);
    // Taken before the samples are moved away. It includes the lead: 205 bytes of lead and 1000 of
    // data give 1205.
    length = static_cast<std::int32_t>(samples.size());
    platform::SoundCard& card = DirectSound();
    const platform::VoiceId voice = card.CreateVoice(std::move(samples), channels);
    if (!voice) FatalError("Failed to create a DirectSound secondary buffer");
    card.SetPosition(voice, 0);
    CloseWaveFile(file);
    return voice;
}
