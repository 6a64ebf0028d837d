/*
 * Runs the hero in a scratch Exe folder with the shell's objects, the loaded asset groups, fixed
 * frame timing and a scene with a camera and a light. The constructor changes the process's
 * current folder and the destructor changes it back, so paths relative to the old folder do not
 * hold while a world lives. The caller adds the hero with AddHero and then drives Tick, since the
 * constructor runs none.
 */
#include "testkit/worlds/HeroWorld.h"

#include "audio/sound/SoundSystem.h"
#include "characters/Camera.h"
#include "characters/HouseCharacters.h"
#include "characters/Tolvek.h"
#include "data/files/GameData.h"
#include "effects/PassingEffects.h"
#include "effects/ProjectilesAndPickUps.h"
#include "framework/objects/Scene.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "level/LevelClasses.h"
#include "platform/sound/SoundCard.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "robobugs/RoboBugClasses.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "shell/control/GameControl.h"
#include "shell/records/GameInfo.h"
#include "shell/settings/GameSettings.h"
#include "testkit/standins/GameClasses.h"
#include "world/lights/Light.h"
#include "world/tick/SimulationTick.h"
#include "world/tick/TickHooks.h"

#include <string>

namespace fs = std::filesystem;

namespace {

void RegisterClasses() {
    static const bool registered = [] {
        RegisterCameraClass();
        RegisterLightClass();
        RegisterRoomClasses();
        RegisterPlayClasses();
        RegisterPassingEffectClasses();
        RegisterProjectileAndPickUpClasses();
        return true;
    }();
    (void)registered;
}

fs::path MakeScratch(const fs::path& tree) {
    const fs::path root = NewScratchFolder("tvek-hero");
    fs::create_directory(root / "Exe");
    // The targets are made absolute because a relative link is resolved from the folder it lies
    // in, not from the current one.
    for (const char* folder : {"Data", "Control", "Assets"})
        fs::create_directory_symlink(fs::absolute(tree / folder), root / folder);
    return root;
}

constexpr int SAMPLES_PER_SECOND = 22050;

} // namespace

HeroWorld::HeroWorld(const fs::path& tree, const HeroWorldOptions& options,
                     std::vector<InputStep> steps)
    : before(fs::current_path()), scratch(MakeScratch(tree)), track(std::move(steps)),
      frameMs(options.frameMs) {
    RegisterClasses();
    // The parameter blocks below are read relative to Exe, so this comes before them.
    fs::current_path(scratch.Path() / "Exe");
    // Never shown, whatever display there is.
    shell.MakeDisplay("dummy");
    LoadCameraParameters();
    LoadTolvekParameters();
    LoadPassingEffectParameters();
    LoadProjectileAndPickUpParameters();

    shell.MakeShell();
    switch (options.handicap) {
    case Handicap::EASY:
        shell.settings->SetHandicapEasy();
        break;
    case Handicap::MEDIUM:
        shell.settings->SetHandicapMedium();
        break;
    case Handicap::HARD:
        shell.settings->SetHandicapHard();
        break;
    }
    shell.control->SetScene(options.level, 0);
    // Used as an index into the record's arrays, so the level must be one they hold.
    const auto at = static_cast<std::size_t>(options.level);
    shell.record->numberOfCurrentLives[at] = options.lives;
    shell.record->numberOfCurrentZings[at] = options.zings;
    shell.record->numberOfCurrentZaps[at] = options.zaps;

    // Kept in a member so that the destructor releases the same groups that were requested here.
    groups = {2, 3, 5, 18, 32};
    if (options.room) groups.push_back(RoomKindOf(options.level).table.Group());
    for (int group : groups)
        RequestGroup(group);
    SyncGameData();

    UseFixedFrameTime(frameMs);
    StartFrameTiming();
    scene = std::make_unique<Scene>();
    new Light(Position(), Orientation(Direction(0.4f, -1.0f, 0.6f)));
    if (options.room) PlaceRoomWithFurniture(RoomKindOf(options.level));
    camera = new Camera(Position(0.0f, 100.0f, 0.0f), Orientation());
}

HeroWorld::~HeroWorld() {
    Globals().window->ReleaseViewport();
    scene.reset();
    ClearAllSounds();
    // Puts back default hooks, so none set during this world stays for the next.
    TheTickHooks() = TickHooks();
    for (int group : groups)
        ReleaseGroup(group);
    SyncGameData();
    // The settings write their file into the scratch folder.
    shell.Release();
    CapFrameRate();
    // After the shell's release, whose file would otherwise land in the caller's folder.
    fs::current_path(before);
}

Tolvek& HeroWorld::AddHero(const Position& where, const Orientation& facing) {
    // Not deleted here; the hero goes with the scene.
    return *new Tolvek(where, facing);
}

void HeroWorld::Tick() {
    PerformSimulationTick();
    // A frame of 33 ms makes 727 samples, the fraction being dropped.
    Globals().directSound->Render(static_cast<std::size_t>(frameMs) * SAMPLES_PER_SECOND / 1000);
}
