#include "testkit/worlds/LevelWorld.h"

#include "audio/music/MusicBox.h"
#include "audio/sound/SoundSystem.h"
#include "data/files/GameData.h"
#include "framework/objects/Scene.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "level/SceneBuilders.h"
#include "platform/sound/SoundCard.h"
#include "program/PlayLevel.h"
#include "program/Seams.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/settings/GameSettings.h"
#include "toolkit/CommandLine.h"
#include "world/tick/SimulationTick.h"
#include "world/tick/TickHooks.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The groups every level returns to, as the game loads them at start-up.
constexpr int BASE_GROUPS[] = {0, 9, 2, 3, 4, 5, 6, 7, 8};

constexpr int SAMPLES_PER_SECOND = 22050;

bool IsBaseGroup(int group) {
    for (int base : BASE_GROUPS)
        if (group == base) return true;
    return false;
}

// Exe of its own; Data and Control are the tree's; ControlFiles holds links to the tree's files
// with the options' files written in their place.
fs::path MakeScratch(const fs::path& tree, const LevelWorldOptions& options) {
    const fs::path root = NewScratchFolder("tvek-level");
    fs::create_directory(root / "Exe");
    for (const char* folder : {"Data", "Control"})
        fs::create_directory_symlink(fs::absolute(tree / folder), root / folder);
    const fs::path files = root / "Assets" / "ControlFiles";
    fs::create_directories(files);
    const fs::path treeFiles = fs::absolute(tree / "Assets" / "ControlFiles");
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(treeFiles, missing))
        fs::create_symlink(entry.path(), files / entry.path().filename());
    for (const auto& [name, text] : options.controlFiles) {
        const fs::path file = files / (name + ".txt");
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << text;
    }
    return root;
}

} // namespace

LevelWorld::LevelWorld(const fs::path& tree, const LevelWorldOptions& options,
                       std::vector<InputStep> steps)
    : before(fs::current_path()), scratch(MakeScratch(tree, options)), track(std::move(steps)),
      frameMs(options.frameMs) {
    RegisterSceneClasses();
    static const bool filled =
        (FillHeroSeams(), FillHouseSeams(), FillLevelSeams(), FillZoneSeams(), true);
    (void)filled;
    fs::current_path(scratch.Path() / "Exe");
    // Never shown, whatever display there is.
    shell.MakeDisplay(options.videoDriver);
    {
        // Outside an install tree this is where the world first fails.
        const tool::FileContext context("tvek-sim", "reading the parameter blocks in",
                                        "..\\Control");
        LoadSceneParameters();
    }
    FillFoodSeams();
    FillDirectorSeams();

    shell.MakeShell();
    shell.settings->SetHandicapEasy();
    // The level's play step.
    const Script& script = shell.control->ScriptOf(options.level);
    std::uint16_t play = 0;
    while (play < script.Size() && script.Get(play).state != GAME_PLAY)
        ++play;
    shell.control->SetScene(options.level, play);

    for (int group : BASE_GROUPS)
        RequestGroup(group);
    SyncGameData();
    SaveRequestCounts();
    UseFixedFrameTime(frameMs);
}

LevelWorld::~LevelWorld() {
    ReleaseLevel();
    MusicBox::StopMusic();
    ClearAllSounds();
    TheTickHooks() = TickHooks();
    // Back to the base counts, then the base groups released. An asset a level's object made on
    // first use after the base groups were requested (a texture set of group 0) was never asked
    // for by them, so it is left alone.
    RestoreRequestCounts();
    for (GameData* x = GameData::First(); x; x = x->Next())
        if (IsBaseGroup(x->Group()) && x->UserRequests() > 0) RemoveUserRequest(*x);
    SyncGameData();
    // The settings write their file into the scratch folder.
    shell.Release();
    CapFrameRate();
    fs::current_path(before);
}

void LevelWorld::Build() {
    BuildLevel(*shell.control);
}

void LevelWorld::Clear() {
    ReleaseLevel();
    MusicBox::StopMusic();
    ClearAllSounds();
    RestoreRequestCounts();
    SyncGameData();
}

void LevelWorld::Tick() {
    PerformSimulationTick();
    Globals().directSound->Render(static_cast<std::size_t>(frameMs) * SAMPLES_PER_SECOND / 1000);
}
