/*
 * Turns a sound definition into playing copies. The public play methods check their arguments and
 * funnel into Play, which loads the data, works out the volume, duplicates the loaded buffer and
 * appends the copy to the playing list that later ticks walk. The power factor is either fixed or
 * filled in once from the volume table. Loaded buffers may be released only after their copies are
 * gone.
 */
#include "audio/sound/Sound.h"

#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/SoundVolume.h"
#include "audio/sound/SpacialSoundBuffer.h"
#include "framework/core/FatalError.h"
#include "platform/trace/Trace.h"

namespace {

bool IsFactor(float value) {
    return value >= 0.0f && value <= 1.0f;
}

} // namespace

Sound::Sound(int group, const char* directory, const char* file, float power_)
    : GameData(group, directory, file, file), power(power_) {
    if (!IsFactor(power)) FatalErrorWithValue("bad power factor in Sound definition:", power);
}

// A power of -1 marks the slot's factor as not read yet; a definition built before the table is
// loaded keeps it until ReadVolumeSlots.
Sound::Sound(int group, const char* directory, const char* file, VolumeSlot slot_)
    : GameData(group, directory, file, file), power(-1.0f), slot(slot_.index) {
    if (slot < 0 || slot >= VOLUME_SLOTS) FatalError("Array index out of range");
    if (IsVolumeTableLoaded()) PowerFactor();
}

void Sound::ReadVolumeSlots() {
    LoadVolumeTable();
    for (GameData* data = GameData::First(); data; data = data->Next())
        if (auto* sound = dynamic_cast<Sound*>(data)) sound->PowerFactor();
}

Sound::~Sound() {
    SoundLock lock;
    // Reset here while the lock is held; left to member destruction, the buffers would go after it
    // was released.
    mono.reset();
    spacial.reset();
}

float Sound::PowerFactor() {
    // Reads the table once per slot: an accepted value is 0 or more, so the test on power fails
    // from then on.
    if (slot >= 0 && power < 0.0f) {
        SoundLock lock;
        const float value = VolumeTable()[static_cast<std::size_t>(slot)];
        if (!IsFactor(value)) FatalErrorWithValue("bad power factor in Sound definition:", value);
        power = value;
    }
    return power;
}

void Sound::StopAllCopies() {
    SoundLock lock;
    if (mono) StopCopiesOf(*mono);
    if (spacial) StopCopiesOf(*spacial);
}

void Sound::Convert() {
    SoundLock lock;
    CopyArtistFile();
    // The temporary buffer makes a bad format fatal here, and its voice is released on return.
    const MonoSoundBuffer check(DataPath(), 1);
}

// Does not stop copies itself: the buffer's destructor is fatal while any exist, so StopAllCopies
// has to come first.
void Sound::Free() {
    SoundLock lock;
    if (mono && spacial) FatalError("both Sound buffers were loaded");
    if (!mono && !spacial) FatalError("no loaded data to free");
    mono.reset();
    spacial.reset();
}

SoundHandle Sound::PlayNow(int loop, float powerFactor) {
    if (!IsFactor(powerFactor)) FatalErrorWithValue("bad power factor to PlayNow:", powerFactor);
    return Play(Start::NOW, 0.0f, 0.0f, loop, powerFactor);
}

SoundHandle Sound::PlayAtTick(int loop, float powerFactor) {
    if (!IsFactor(powerFactor)) FatalErrorWithValue("bad power factor to PlayAtTick:", powerFactor);
    return Play(Start::AT_TICK, 0.0f, 0.0f, loop, powerFactor);
}

SoundHandle Sound::PlayNow(float leftDistance, float rightDistance, int loop, float powerFactor) {
    if (!(leftDistance >= 0.0f && rightDistance >= 0.0f))
        Fatal("bad distance parameter(s) to PlayNow: ", static_cast<double>(leftDistance), ' ',
              static_cast<double>(rightDistance));
    if (!IsFactor(powerFactor)) FatalErrorWithValue("bad power factor to PlayNow:", powerFactor);
    return Play(Start::PLACED, leftDistance, rightDistance, loop, powerFactor);
}

SoundHandle Sound::Play(Start start, float leftDistance, float rightDistance, int loop,
                        float powerFactor) {
    SoundLock lock;
    Demand();
    // Both factors lie in 0..1, so the product does too, as ComputeVolume demands: 0.5 times 0.5
    // gives 0.25, about 12 dB below full.
    const float effective = PowerFactor() * powerFactor;
    int left = 0;
    int right = 0;
    bool audible;
    // A placed mono sound uses the mean of its distances, so 40 and 80 are heard as 60.
    if (start != Start::PLACED)
        audible = ComputeVolume(effective, left, right);
    else if (spacial)
        audible = ComputeVolume(effective, leftDistance, rightDistance, left, right);
    else
        audible = ComputeVolume(effective, (leftDistance + rightDistance) * 0.5f, left, right);
    if (!audible) return SoundHandle();
    if (platform::TraceOn()) platform::Trace(std::string("sound ") + Name());

    SoundBuffer* copy;
    if (mono) {
        copy = new MonoSoundBuffer(*mono);
    } else if (spacial) {
        auto* pair = new SpacialSoundBuffer(*spacial);
        if (start == Start::PLACED) pair->SetPhaseShift(leftDistance, rightDistance);
        copy = pair;
    } else {
        FatalError("Sound data not loaded");
    }
    copy->ApplyVolume(left, right);
    // Set before Play, which reads the flag to decide whether the voices loop.
    copy->loop = loop;
    if (start == Start::NOW) {
        copy->Play();
        // Play leaves the status alone, and Tick is fatal on a copy still IDLE.
        copy->status = SoundBuffer::PLAYING;
    } else {
        copy->status = SoundBuffer::START_AT_TICK;
    }
    // From here the list owns the copy and deletes it.
    ThePlayingList().Append(copy);
    return HandleOf(copy);
}

float Sound::GetDuration() {
    SoundLock lock;
    Demand();
    const SoundBuffer* loaded = mono ? static_cast<const SoundBuffer*>(mono.get()) : spacial.get();
    if (!loaded) FatalError("GetDuration couldn't load sound");
    // One byte per sample at 22050 Hz: a length of 44100 gives 2.0 seconds.
    return static_cast<float>(loaded->Length()) / 22050.0f;
}
