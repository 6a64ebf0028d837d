// The room music of a level: the level's music box in a scene, its state pass once a frame, the
// timer thread starting each track as the one before ends. Prints the tracks in the order they
// start. The tracks are the level's stand-in tunes cut to 60 ms and a little more per track, so
// that a run of forty tracks takes a few seconds; the order is the music box's own.
#include "audio/music/MusicBox.h"
#include "audio/music/MusicTracks.h"
#include "audio/sound/MonoSound.h"
#include "audio/sound/SoundSystem.h"
#include "content/music/StandInMusic.h"
#include "content/sounds/StandInWave.h"
#include "data/files/GameData.h"
#include "framework/objects/Scene.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "platform/files/Files.h"
#include "render/display/GlobalInterfaces.h"
#include "toolkit/ScratchTree.h"
#include "tools/tvek-sim/Scenario.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr int SAMPLES_PER_MS = 22050 / 1000;

} // namespace

void RunMusicScenario(const SimOptions& options, std::ostream& out) {
    const tool::ScratchTree tree("tvek-sim-music-");
    const int level = options.level;
    for (int track = 0; track < TRACKS_PER_LEVEL; ++track) {
        std::vector<std::uint8_t> samples = StandInTrackSamples(DescribeStandInTrack(level, track));
        samples.resize(static_cast<std::size_t>((60 + 5 * track) * SAMPLES_PER_MS));
        const std::vector<std::uint8_t> wave = WaveFileBytes(samples);
        const MonoSound& sound = MusicTrack(level, track);
        platform::WriteFileAtomic(sound.DataPath(), wave.data(), wave.size());
    }
    Globals().directSound = std::make_unique<platform::SoundCard>(
        platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND, false});
    InitSoundSystem();
    RequestGroup(FIRST_MUSIC_GROUP + level);
    SyncGameData();
    StartFrameTiming();
    auto scene = std::make_unique<Scene>();
    auto* box = new MusicBox(level);

    SoundHandle last;
    int started = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10 + options.count);
    while (started < options.count && std::chrono::steady_clock::now() < until) {
        box->States()->Dispatch(*box, box->HandlerFlags());
        Sound::Tick();
        UpdateFrameTiming();
        AdvanceGameClock();
        const MusicBox::Status status = MusicBox::CurrentStatus();
        if (status.playing && status.handle != last) {
            last = status.handle;
            out << "track " << ++started << ' ' << status.playing->Name() << '\n';
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (started < options.count) out << "stopped after " << started << " tracks: out of time\n";

    MusicBox::StopMusic();
    ClearAllSounds();
    scene.reset();
    ReleaseGroup(FIRST_MUSIC_GROUP + level);
    SyncGameData();
    ShutdownSoundSystem();
    Globals().directSound.reset();
}
