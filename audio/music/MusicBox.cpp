#include "audio/music/MusicBox.h"

#include "audio/music/MusicTracks.h"
#include "audio/sound/MonoSound.h"
#include "audio/sound/SoundSystem.h"
#include "data/files/GameData.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/sound/MusicControl.h"
#include "framework/states/CharacterStates.h"
#include "platform/clock/Clock.h"
#include "world/groups/GroupClassIDs.h"

#include <mutex>

namespace {

// One motive per level, never ending; the choosing intent runs 0.4 s and is started again.
const MotiveState LEVEL_MOTIVES[MUSIC_LEVELS] = {
    MotiveState(0, 0.0f), MotiveState(1, 0.0f), MotiveState(2, 0.0f), MotiveState(3, 0.0f),
    MotiveState(4, 0.0f), MotiveState(5, 0.0f), MotiveState(6, 0.0f), MotiveState(7, 0.0f)};
const IntentState CHOOSE_TRACK(0, 0.4f);

std::mutex& MusicLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Touched only under the music lock.
MusicBox::Status& Music() {
    static auto* state = new MusicBox::Status;
    return *state;
}

MusicLevelSource levelSource = nullptr;

platform::TimerId Arm(std::uint32_t delayMs) {
    const platform::TimerId id = platform::SetOneShotTimer(delayMs, MusicBox::TimerProc);
    if (id == 0) FatalError("timeSetEvent failed in MusicBox::SetTimerCallback");
    return id;
}

// Takes the timer out of the shared state under the music lock, then kills it without the lock,
// since killing waits for a running callback, which takes the lock.
void KillMusicTimer() {
    platform::TimerId id;
    {
        std::lock_guard lock(MusicLock());
        id = Music().timer;
        Music().timer = 0;
    }
    platform::KillTimer(id);
}

// Under the sound lock: the data is there and stays until the lock is let go, since freeing a
// sound takes the lock too.
bool IsPlayable(Sound& track) {
    return track.IsLoaded() && (track.IsLoadedMono() || track.IsLoadedSpacial());
}

class MusicBoxControl : public MusicControl {
public:
    void StopMusic() override { MusicBox::StopMusic(); }
    void SetTimerCallback() override { MusicBox::SetTimerCallback(); }
    void RequestTracks() override { MusicBox::RequestTracks(); }
    void ReleaseTracks() override { MusicBox::ReleaseTracks(); }
};

MusicBoxControl control;

} // namespace

void RegisterMusicBoxClass() {
    static const bool registered = [] {
        RegisterGroups();
        MUSIC_BOX_CLASS_ID.Register("MusicBox", ITEM);
        return true;
    }();
    (void)registered;
}

void SetMusicLevelSource(MusicLevelSource source) {
    levelSource = source;
}

MusicBox::MusicBox(int level) : room(static_cast<std::int16_t>(level)) {
    RegisterMusicBoxClass();
    Place(Position(666.0f, 666.0f, 666.0f),
          Orientation(Direction(0.0f, -1.0f, 0.0f), Direction(0.0f, 0.0f, -1.0f)));
    choice = std::make_unique<IntegerEngine>(4, 6, 0.0f, 0);
    phase = 0;
    {
        std::lock_guard lock(MusicLock());
        Music().timer = 0;
        Music().pending = nullptr;
        Music().playing = nullptr;
        Music().delay = 1;
    }
    if (level < 0 || level >= MUSIC_LEVELS) FatalError("Invalid level called for musicbox");
    InstallMusicControl(&control);
    if (GetMusicVolume() == 0.0f) {
        ReleaseGroup(FIRST_MUSIC_GROUP + level);
        SyncGameData();
    }
    SetItemClass(MUSIC_BOX_CLASS_ID, HandlerFlagsOf<MusicBox>());
    States()->NewMotive(LEVEL_MOTIVES[level]);
    {
        std::lock_guard lock(MusicLock());
        Music().timer = Arm(1);
    }
    EndConstruction();
}

MusicBox::~MusicBox() {
    KillMusicTimer();
}

void MusicBox::MotiveSpawnHandler(Motive&) {
    States()->NewIntent(CHOOSE_TRACK);
}

void MusicBox::IntentSpawnHandler(Intent&, const Motive&) {
    bool pending;
    {
        std::lock_guard lock(MusicLock());
        pending = Music().pending != nullptr;
    }
    if (!pending) ChooseNextTrack();
}

void MusicBox::ChooseNextTrack() {
    if (GetMusicVolume() == 0.0f) {
        std::lock_guard lock(MusicLock());
        Music().pending = nullptr;
        return;
    }
    const int number = phase == 4 ? choice->Value() : phase;
    MonoSound& track = MusicTrack(room, number);
    if (!track.IsLoaded()) return;
    const auto delay = static_cast<std::uint32_t>(track.GetDuration() * 1000.0f);
    {
        std::lock_guard lock(MusicLock());
        Music().pending = &track;
        Music().delay = delay;
    }
    switch (phase) {
    case 0:
        phase = 1;
        break;
    case 1:
        if (--phaseOneCount == 0) {
            phaseOneCount = 4;
            phase = 2;
        }
        break;
    case 2:
        if (--phaseTwoCount == 0) {
            phaseTwoCount = 4;
            phase = 3;
        }
        break;
    case 3:
        if (--phaseThreeCount == 0) {
            phaseThreeCount = 2;
            if (--cycleCount == 0) {
                cycleCount = 10;
                phase = 0;
            } else {
                phase = 4;
            }
        }
        break;
    default:
        phase = 3;
        break;
    }
}

void MusicBox::TimerProc(platform::TimerId id) {
    std::lock_guard lock(MusicLock());
    MusicBox::Status& music = Music();
    if (id != music.timer) return; // replaced or killed
    music.timer = 0;
    const float volume = GetMusicVolume();
    if (music.pending) {
        const SoundLock sound(std::try_to_lock);
        if (sound.Held()) {
            if (IsPlayable(*music.pending)) {
                // Taken before the timer is armed: the next start is then at least the delay
                // later on this clock too.
                music.startedAt = platform::Milliseconds();
                music.timer = Arm(music.delay);
                music.handle = music.pending->PlayNow(0, volume);
                music.playing = music.pending;
                music.pending = nullptr;
                return;
            }
            music.pending = nullptr;
        }
    }
    if (volume != 0.0f) music.timer = Arm(1);
}

void MusicBox::SetTimerCallback() {
    std::lock_guard lock(MusicLock());
    Music().timer = Arm(1);
}

void MusicBox::StopMusic() {
    KillMusicTimer();
    std::lock_guard lock(MusicLock());
    MusicBox::Status& music = Music();
    // Playing, paused or waiting for its tick: the copy goes, so that no resume brings it back.
    if (music.playing) StopNow(music.handle);
    music.handle = SoundHandle();
    music.pending = nullptr;
    music.playing = nullptr;
}

void MusicBox::RequestTracks() {
    if (!levelSource) return;
    const int level = levelSource();
    for (int i = 0; i < TRACKS_PER_LEVEL; ++i)
        MusicTrack(level, i).Request();
}

void MusicBox::ReleaseTracks() {
    if (!levelSource) return;
    const int level = levelSource();
    StopMusic();
    for (int i = 0; i < TRACKS_PER_LEVEL; ++i) {
        MonoSound& track = MusicTrack(level, i);
        // The music handle names only the newest copy: at a track change the one before may
        // still be heard for a mixing step, and a pause keeps it. Every copy goes before its
        // data.
        track.StopAllCopies();
        while (track.UserRequests() > 0)
            if (track.Release()) break;
        // Loaded on demand, with no request to drop.
        if (track.IsLoaded() && track.UserRequests() == 0 && track.LoadRequests() == 0)
            track.ForceFree();
    }
}

MusicBox::Status MusicBox::CurrentStatus() {
    std::lock_guard lock(MusicLock());
    const MusicBox::Status& music = Music();
    return {music.pending, music.playing, music.delay, music.timer, music.handle, music.startedAt};
}
