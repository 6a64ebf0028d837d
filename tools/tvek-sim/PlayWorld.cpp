/*
 * Stands up the shell a level expects, inside a scratch folder, and flies the level by script
 * until it ends or a limit is passed. The constructor builds the display, input, menu, settings,
 * record and control in turn, publishes most of them through global pointers, and builds the level
 * last; the destructor takes the level down first. The loop lets the pilot act, plays the frame
 * with its sound, prints the new events and only then looks for a reason to stop. The working
 * folder and the globals belong to the whole process, so one world should exist at a time.
 */
#include "tools/tvek-sim/PlayWorld.h"

#include "tools/tvek-sim/Scenario.h"

#include "audio/sound/SoundSystem.h"
#include "content/generator/TreeChecks.h"
#include "data/files/GameData.h"
#include "framework/objects/Scene.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "level/Director.h"
#include "platform/sound/SoundCard.h"
#include "platform/ui/Menu.h"
#include "program/LevelPilot.h"
#include "program/PlayLevel.h"
#include "render/display/D3DDrivers.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "shell/GameControl.h"
#include "shell/GameInfo.h"
#include "shell/GameSettings.h"
#include "shell/HighScores.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellResources.h"
#include "shell/UserInput.h"
#include "world/tick/TickHooks.h"

#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path MakeScratch(const fs::path& tree) {
    std::string pattern = (fs::temp_directory_path() / "tvek-play-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs the string's own buffer, and the
    // path is taken from it afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    const fs::path root = pattern;
    fs::create_directory(root / "Exe");
    // The link targets are made absolute because a relative target would be looked up from the
    // scratch folder, not from the folder the tool was started in.
    for (const char* folder : {"Data", "Control", "Assets"})
        fs::create_directory_symlink(fs::absolute(tree / folder), root / folder);
    return root;
}

constexpr int SAMPLES_PER_SECOND = 22050;
// Past the script's last step, the level has this long to end.
constexpr float GRACE_SECONDS = 60.0f;
// The hero's intro is over well within this.
constexpr float INTRO_SECONDS = 60.0f;
// No level is played longer.
constexpr float MOST_SECONDS = 3600.0f;

std::string GameTime(std::int64_t ms) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << static_cast<double>(ms) / 1000.0;
    return text.str();
}

const char* OutcomeName(std::int32_t outcome) {
    switch (outcome) {
    case LEVEL_WON:
        return "won";
    case LEVEL_LOST:
        return "lost";
    case LEVEL_LOST_TO_VOZIRIZA:
        return "lost to Voziriza";
    case LEVEL_LOST_TO_VUDADE:
        return "lost to Vudade";
    default:
        return "?";
    }
}

} // namespace

// The scratch folder is made in the initialiser list, while a relative tree path still resolves
// against the old working folder.
PlayWorld::PlayWorld(const fs::path& tree, int level, int frameMs_)
    : before(fs::current_path()), scratch(MakeScratch(tree)), track({}), frameMs(frameMs_) {
    fs::current_path(scratch / "Exe");
    // Never shown, whatever display there is.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    display = std::make_unique<DataDisplay>();
    EnumerateDisplayModes(Globals().directDraw.get());
    EnumerateD3DDrivers();
    // After the stand-in joystick, which UserInput looks for once.
    input = std::make_unique<UserInput>();
    gUserInput = input.get();
    menu = LoadGameMenu(MAIN_MENU);
    // Removed from the highest position down: taking 5 first would shift the items at 6 and 7.
    for (int position : {7, 6, 5})
        menu->RemoveByPosition(position);
    settings = std::make_unique<GameSettings>(menu.get());
    gGameSettings = settings.get();
    settings->SetHandicapEasy();
    record = std::make_unique<GameInfo>();
    currentGameInfo = record.get();
    control = std::make_unique<GameControl>();
    gGameControl = control.get();
    control->SetScene(level, 0);
    StartPlay();
    InstallLevelEndLink();
    UseFixedFrameTime(frameMs);
    // The level's build starts from these counts, and the end goes back to them.
    SaveRequestCounts();
    BuildLevel(*control);
}

// The level goes first, while the shell objects it reads still exist. After that each global
// pointer is cleared before its object is destroyed, so nothing run by a destructor can find a
// half-destroyed object through it.
PlayWorld::~PlayWorld() {
    ReleaseLevel();
    ClearAllSounds();
    RestoreRequestCounts();
    SyncGameData();
    TheTickHooks() = TickHooks();
    Links().levelEnd = nullptr;
    gGameControl = nullptr;
    control.reset();
    currentGameInfo = nullptr;
    record.reset();
    delete gHighScoreBoard;
    gHighScoreBoard = nullptr;
    // The settings write their file into the scratch folder.
    gGameSettings = nullptr;
    // Has to come before the working folder changes back, or the file would land in the caller's
    // folder.
    settings.reset();
    menu.reset();
    gUserInput = nullptr;
    input.reset();
    FreeDisplayModes();
    display.reset();
    CapFrameRate();
    // Leaves the scratch folder before deleting it. remove_all deletes the three links and not
    // what they point to, and the error code keeps a failed delete from throwing out of the
    // destructor.
    fs::current_path(before);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

void PlayWorld::Tick() {
    PlayOneFrame();
    // Whole samples only: a 16 ms frame gives 16 * 22050 / 1000 = 352, with the 0.8 dropped.
    Globals().directSound->Render(static_cast<std::size_t>(frameMs) * SAMPLES_PER_SECOND / 1000);
}

void RunPlayScenario(const SimOptions& options, std::ostream& out) {
    const int level = options.level;
    LevelScript script;
    try {
        script = ReadLevelScript(options.script);
    } catch (const LevelScriptError& e) {
        TheScenarioVerdict() = {2, std::string("tvek-sim: ") + e.what()};
        return;
    }
    // Read before the world is built, since its constructor moves the working folder.
    const fs::path tree = fs::current_path().parent_path();
    PlayWorld world(tree, level, options.frameMs);
    LevelPilot pilot(std::move(script), world.Track());
    std::size_t printed = 0;
    std::string reason;
    float finishedAt = -1.0f;
    // A negative outcome means the level is still undecided.
    while (pilot.Outcome() < 0) {
        // The pilot goes before the tick so that its input is in the track for the frame about to
        // be played.
        pilot.Frame();
        world.Tick();
        // Printed ahead of the checks below, so the events of the frame that stops the run still
        // appear.
        for (; printed < pilot.Events().size(); ++printed) {
            const LevelPilot::Event& e = pilot.Events()[printed];
            out << GameTime(e.atMs) << ' ';
            if (e.kind == LevelPilot::Event::LETTER)
                out << "letter " << e.number << '\n';
            else if (e.kind == LevelPilot::Event::WAVE)
                out << "wave " << e.number << '\n';
            else
                out << "outcome " << OutcomeName(e.number) << '\n';
        }
        const float now = gameClock.Seconds();
        if (!pilot.Failure().empty()) {
            reason = pilot.Failure();
            break;
        }
        if (!pilot.Begun() && now > INTRO_SECONDS) {
            reason = "no hero to fly after " + GameTime(gameClock.Milliseconds()) + " s";
            break;
        }
        // Keeps the first time the script was seen finished; -1 stands for not yet. A script done
        // at 42 s gives the level until just past 102 s.
        if (pilot.Finished() && finishedAt < 0.0f) finishedAt = now;
        if (finishedAt >= 0.0f && now - finishedAt > GRACE_SECONDS) {
            reason = "the script ended and the level did not within 60 s";
            break;
        }
        if (now > MOST_SECONDS) {
            reason = "the level lasted an hour";
            break;
        }
    }
    const std::string at = GameTime(gameClock.Milliseconds());
    // Asked before the reason is used, so a win in the same frame as a failed step still counts as
    // a win.
    if (pilot.Outcome() == LEVEL_WON) {
        out << "level " << level << " won at " << at << " s\n";
        return;
    }
    // Still empty only when the loop ended through the outcome itself, which is then some kind of
    // loss.
    if (reason.empty()) reason = OutcomeName(pilot.Outcome());
    out << "level " << level << " not won at " << at << " s\n";
    TheScenarioVerdict() = {3, "tvek-sim: level " + std::to_string(level) + " not won at " + at +
                                   " s: " + reason};
}
