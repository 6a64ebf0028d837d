#pragma once
// What the game shell asks of the music box, and the music volume it shares with the music
// box's timer thread.
//
// StopMusic kills the music timer and stops the track; SetTimerCallback arms the timer again;
// RequestTracks and ReleaseTracks take or drop the current level's music tracks (music switched
// on or off). Until the music box installs itself with InstallMusicControl, TheMusicControl is a
// MusicRecorder, which only counts the calls.
//
// The volume is a power factor 0..1 (0.3 at start, 0 meaning music off), read by the timer
// thread while the main thread changes it: it is kept atomic.
#include <atomic>
#include <vector>

class MusicControl {
public:
    virtual ~MusicControl() = default;
    virtual void StopMusic() = 0;
    virtual void SetTimerCallback() = 0;
    virtual void RequestTracks() = 0;
    virtual void ReleaseTracks() = 0;
};

class MusicRecorder : public MusicControl {
public:
    enum class Call { STOP_MUSIC, SET_TIMER_CALLBACK, REQUEST_TRACKS, RELEASE_TRACKS };
    void StopMusic() override { log.push_back(Call::STOP_MUSIC); }
    void SetTimerCallback() override { log.push_back(Call::SET_TIMER_CALLBACK); }
    void RequestTracks() override { log.push_back(Call::REQUEST_TRACKS); }
    void ReleaseTracks() override { log.push_back(Call::RELEASE_TRACKS); }
    const std::vector<Call>& Log() const { return log; }
    void ClearLog() { log.clear(); }

private:
    std::vector<Call> log;
};

MusicControl& TheMusicControl();
// Null goes back to the process-wide recorder. The control must outlive its installation.
void InstallMusicControl(MusicControl* control);
// The recorder TheMusicControl gives while nothing else is installed.
MusicRecorder& TheMusicRecorder();

void SetMusicVolume(float volume);
float GetMusicVolume();
