/*
 * Runs the playing copies over time and connects the game to the card's output. Sound appends
 * copies to the list; Tick starts the queued ones and deletes those that ended or were marked,
 * while the pause, resume, clear and stop functions change the status or delete directly.
 * Operations on the list and the card run under one re-entrant lock, so they may call each other.
 * InitSoundSystem has to run before things can play through the installed output, and
 * ShutdownSoundSystem takes that output away before it deletes the copies.
 */
#include "audio/sound/SoundSystem.h"

#include "audio/sound/PrimarySoundBuffer.h"
#include "audio/sound/Sound.h"
#include "framework/core/FatalError.h"
#include "framework/sound/SoundOutput.h"

#include <memory>

namespace {

std::recursive_mutex& Mutex() {
    // Recursive because locked operations nest, as when ShutdownSoundSystem calls ClearAllSounds;
    // a plain mutex would deadlock there.
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

std::unique_ptr<PrimarySoundBuffer> primary;
bool stereo = false;

// The four statuses a copy may have in the playing list.
bool IsListed(SoundBuffer::Status status) {
    return status >= SoundBuffer::PLAYING && status <= SoundBuffer::STOP_AT_TICK;
}

void Discard(SoundBuffer* copy) {
    // Unlinked first, because the link is a member of the copy. Handles on the copy go stale with
    // the delete.
    ThePlayingList().Remove(copy);
    delete copy;
}

// Visits every copy from head to tail; the next one is found before the visit may delete it.
template <class Visit>
void EachCopy(Visit visit) {
    // A visit may delete only the copy it is given; deleting the following one would leave the
    // walk on a dangling pointer.
    for (SoundBuffer* copy = ThePlayingList().Head(); copy;) {
        SoundBuffer* next = PlayingList::Next(copy);
        visit(copy);
        copy = next;
    }
}

// The things reach the sound system through the framework's seam.
class SoundSystemOutput : public SoundOutput {
public:
    SoundHandle PlayAtTick(PlayableSound& sound, int loop, float power) override {
        return AsSound(sound).PlayAtTick(loop, power);
    }
    SoundHandle PlayNow(PlayableSound& sound, float leftDistance, float rightDistance, int loop,
                        float power) override {
        return AsSound(sound).PlayNow(leftDistance, rightDistance, loop, power);
    }
    // The leading :: reaches the free function; without it the method would call itself.
    void StopAtTick(const SoundHandle& handle) override { ::StopAtTick(handle); }
    bool IsPlaying(const SoundHandle& handle) override { return ::IsPlaying(handle); }
    bool IsValid(const SoundHandle& handle) override {
        // Needed because IsValidHandle reads the table of live buffers without locking.
        SoundLock lock;
        return IsValidHandle(handle);
    }
    void Tick() override { Sound::Tick(); }

private:
    static Sound& AsSound(PlayableSound& sound) {
        auto* asset = dynamic_cast<Sound*>(&sound);
        if (!asset) FatalError("a sound played through the sound system is not a Sound");
        return *asset;
    }
};

SoundSystemOutput output;

} // namespace

SoundLock::SoundLock() : held(true) {
    Mutex().lock();
}

// May come back without the lock, so the caller has to test Held before touching sound state; the
// destructor unlocks only what was taken.
SoundLock::SoundLock(std::try_to_lock_t) : held(Mutex().try_lock()) {}

SoundLock::~SoundLock() {
    if (held) Mutex().unlock();
}

PlayingList& ThePlayingList() {
    static auto* list = new PlayingList;
    return *list;
}

void InitSoundSystem() {
    SoundLock lock;
    platform::SoundCard& card = DirectSound();
    int channels;
    if (card.SupportsStereo())
        channels = 2;
    else if (card.SupportsMono())
        channels = 1;
    else
        FatalError("Could not determine the number of channels your sound card supports");
    if (!card.Supports8Bit()) FatalError("Sound card does not support 8-bit sound");
    primary = std::make_unique<PrimarySoundBuffer>(channels, 8, platform::SOUND_RATE);
    stereo = channels == 2;
    // Set before Play, so that the output keeps running until it is stopped.
    primary->loop = 1;
    primary->ApplyVolume(0, 0);
    primary->Play();
    // Installed last, when the output already runs.
    InstallSoundOutput(&output);
}

void ShutdownSoundSystem() {
    SoundLock lock;
    // Taken away first, so no further sound reaches the list through it while the copies are
    // deleted.
    InstallSoundOutput(nullptr);
    ClearAllSounds();
    // The pointer is null when the system was never started.
    if (primary) primary->Stop();
    primary.reset();
    stereo = false;
}

bool IsStereoSound() {
    return stereo;
}

void Sound::Tick() {
    SoundLock lock;
    EachCopy([](SoundBuffer* copy) {
        switch (copy->status) {
        case SoundBuffer::PLAYING:
            // A looping copy plays until it is stopped.
            if (!copy->IsPlaying()) Discard(copy);
            break;
        case SoundBuffer::PAUSED:
            break;
        case SoundBuffer::START_AT_TICK:
            // Play does not change the status; left at START_AT_TICK, the copy would be played
            // again at the next tick, which is fatal while it still sounds.
            copy->Play();
            copy->status = SoundBuffer::PLAYING;
            break;
        case SoundBuffer::STOP_AT_TICK:
            Discard(copy);
            break;
        default:
            FatalError("buffer with bad status in Sound::Tick");
        }
    });
}

void PauseAllSounds() {
    SoundLock lock;
    EachCopy([](SoundBuffer* copy) {
        switch (copy->status) {
        case SoundBuffer::PAUSED:
            break;
        case SoundBuffer::STOP_AT_TICK:
            // Marking it PAUSED instead would lose the stop request, and resuming would play it
            // on.
            Discard(copy);
            break;
        case SoundBuffer::START_AT_TICK:
            // It was never started, so there is no voice to stop; ResumeAllSounds then plays it
            // directly instead of waiting for a tick.
            copy->status = SoundBuffer::PAUSED;
            break;
        case SoundBuffer::PLAYING:
            // A copy that ended since the last tick would start again on resuming.
            if (!copy->IsPlaying()) {
                Discard(copy);
                break;
            }
            copy->Stop();
            copy->status = SoundBuffer::PAUSED;
            break;
        default:
            FatalError("buffer with bad status in PauseAllSounds");
        }
    });
}

void ResumeAllSounds() {
    SoundLock lock;
    EachCopy([](SoundBuffer* copy) {
        if (!IsListed(copy->status)) FatalError("buffer with bad status in ResumeAllSounds");
        // A copy queued during the pause is not PAUSED and is left for Tick to start.
        if (copy->status != SoundBuffer::PAUSED) return;
        copy->Play();
        copy->status = SoundBuffer::PLAYING;
    });
}

void ClearAllSounds() {
    SoundLock lock;
    EachCopy([](SoundBuffer* copy) {
        if (!IsListed(copy->status)) FatalError("buffer with bad status in ClearAllSounds");
        Discard(copy);
    });
}

void StopCopiesOf(const SoundBuffer& loaded) {
    SoundLock lock;
    EachCopy([&](SoundBuffer* copy) {
        // Once these are gone the loaded buffer's copy count is 0, which its destructor requires.
        if (copy->Source() == &loaded) Discard(copy);
    });
}

void StopAtTick(const SoundHandle& handle) {
    SoundLock lock;
    SoundBuffer* copy = BufferOf(handle);
    if (!copy) return;
    switch (copy->status) {
    // Neither kind is sounding, so no tick is needed; the handle is stale on return.
    case SoundBuffer::PAUSED:
    case SoundBuffer::START_AT_TICK:
        Discard(copy);
        break;
    case SoundBuffer::PLAYING:
    case SoundBuffer::STOP_AT_TICK:
        // A repeated call leaves the mark as it is, and the copy stays in the list until the tick.
        copy->status = SoundBuffer::STOP_AT_TICK;
        break;
    default:
        FatalError("buffer with bad status in StopAtTick");
    }
}

void StopNow(const SoundHandle& handle) {
    SoundLock lock;
    SoundBuffer* copy = BufferOf(handle);
    if (!copy) return;
    // A copy is IDLE only before it is listed, so this status means the handle was used too early.
    if (copy->status == SoundBuffer::IDLE) FatalError("buffer with default status was stopped");
    Discard(copy);
}

bool IsPlaying(const SoundHandle& handle) {
    SoundLock lock;
    const SoundBuffer* copy = BufferOf(handle);
    // Asks the card, not the status: a copy that ended but still awaits Tick gives false although
    // its handle is valid, and one marked to stop gives true while it sounds.
    return copy && copy->IsPlaying();
}
