#pragma once
// A sound asset: a wave file in the data directory ("<file>_<file>.wav") and a power factor in
// 0..1, either fixed or taken from a slot of the volume table. Its kind decides how the file is
// loaded (MonoSound, SpacialSound). Playing never plays the loaded buffer: every play makes a
// playing copy, puts it in the playing list and hands back a handle on it; a sound too faint to
// hear makes nothing and gives the empty handle.
//
// Every operation holds the sound lock while it runs.
#include "data/files/GameData.h"
#include "framework/sound/PlayableSound.h"
#include "framework/sound/SoundHandle.h"

#include "audio/sound/VolumeTable.h"

#include <memory>

class MonoSoundBuffer;
class SpacialSoundBuffer;

class Sound : public GameData, public PlayableSound {
public:
    // A data group, the directory and file name of the wave file, and the power factor or the
    // slot of the volume table that holds it.
    Sound(int group, const char* directory, const char* file, float power);
    Sound(int group, const char* directory, const char* file, VolumeSlot slot);
    ~Sound() override;

    const char* SourceExtension() const override { return ".wav"; }
    const char* DataExtension() const override { return ".wav"; }
    // Copies the artist's file into the data directory and loads it once as a check.
    void Convert() override;
    void Free() override;

    // Starts a copy at once, heard from the nearest distance.
    SoundHandle PlayNow(int loop, float powerFactor);
    // The same, started by the next Sound::Tick.
    SoundHandle PlayAtTick(int loop, float powerFactor);
    // A copy placed by its distances to the two listener points, started by the next Sound::Tick.
    SoundHandle PlayNow(float leftDistance, float rightDistance, int loop, float powerFactor);
    // The loaded length in seconds (a pair's lead of silence included); loads the sound first.
    float GetDuration();

    // The definition's factor. A slot's is read from the volume table at construction once the
    // table is read, else when the table is (ReadVolumeSlots); fatal when it is out of 0..1.
    float PowerFactor();

    // At start-up, before any sound plays: reads the volume table and gives every definition
    // made so far the factor of its slot, so that a missing or bad table stops the game at once.
    static void ReadVolumeSlots();

    // Deletes every copy of this sound in the playing list (playing, paused or queued), so that
    // its data may be freed.
    void StopAllCopies();
    bool IsLoadedMono() const { return mono != nullptr; }
    bool IsLoadedSpacial() const { return spacial != nullptr; }

    // Once per simulation tick, after the scene is drawn: starts the copies queued since the last
    // tick, removes those that ended or were stopped.
    static void Tick();

protected:
    std::unique_ptr<MonoSoundBuffer> mono;
    std::unique_ptr<SpacialSoundBuffer> spacial;

private:
    enum class Start { NOW, AT_TICK, PLACED };
    SoundHandle Play(Start start, float leftDistance, float rightDistance, int loop,
                     float powerFactor);

    float power = 0.0f;
    int slot = -1;
};
