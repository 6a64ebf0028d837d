/*
 * Drives the game's own shell classes from a command line and prints or draws what they hold. Each
 * verb checks its arguments first, then puts the objects it needs into the globals, such as
 * gHighScoreBoard, currentGameInfo and gGameControl, before it uses the classes. The script walk
 * plays the player's part, answering each state until the script stops. The two dumps parse a file
 * held in memory and print it. The screen verb needs the most set up, in a fixed order: paths,
 * display, input, menu, settings, window, record and control, and only then a drawing whose pixels
 * are read back.
 */
#include "tools/tvek-shell/GameVerbs.h"

#include "tools/tvek-shell/ShellWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "data/files/InstallPaths.h"
#include "platform/files/Files.h"
#include "platform/surfaces/PngFile.h"
#include "platform/surfaces/Windows1252.h"
#include "platform/ui/UserInterface.h"
#include "render/display/D3DDrivers.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellResources.h"
#include "shell/control/GameControl.h"
#include "shell/input/UserInput.h"
#include "shell/records/GameInfo.h"
#include "shell/records/HighScores.h"
#include "shell/screens/StartScreen.h"
#include "shell/screens/StaticScreen.h"
#include "shell/settings/GameSettings.h"

namespace {

// The state number is the index into the table, so the order of the names has to follow the
// numbers of the GAME_ states.
const char* StateName(int state) {
    static const char* const NAMES[] = {"uninitialised",
                                        "play",
                                        "paused",
                                        "movie",
                                        "restart movie (drawn at random)",
                                        "loss movie \"g_alb\"",
                                        "loss movie \"g_gnat\"",
                                        "level score",
                                        "level high scores",
                                        "game high scores",
                                        "game finished: save, back to the garage's prolog",
                                        "quit",
                                        "next level: save",
                                        "movie queue",
                                        "title screen",
                                        "level map"};
    // The bound belongs to the table's 16 entries: a name added at the end stays "unknown" until
    // 15 is raised with it.
    return state >= 0 && state <= 15 ? NAMES[state] : "unknown";
}

// A game record that is never saved: the walk and the screens only show it.
void MakeRecord(const std::string& name) {
    // The record has to exist before its buffer is filled. snprintf cuts a name that is too long
    // and still ends it with a zero.
    currentGameInfo = new GameInfo;
    std::snprintf(currentGameInfo->NameBuffer(), GAME_NAME_SIZE, "%s", name.c_str());
}

} // namespace

// Asks the control for its state, prints it, does what that state waits for and asks again. No
// movie or level runs: each is answered at once by the call that ends it.
int ScriptWalk(const tool::CommandLine& line, tool::ArgumentReader& args) {
    // -1 means "not given". The check after the loop relies on it, so the options may come in
    // either order, and of several outcomes the last one counts.
    long long scene = -1, outcome = -1;
    while (!args.Done()) {
        const std::string_view word = args.Next();
        if (word == "--scene") {
            const auto value = args.Integer(word, 0, 7);
            if (!value) return tool::EXIT_USAGE;
            scene = *value;
        } else if (word == "--win") {
            outcome = LEVEL_WON;
        } else if (word == "--lose") {
            // K is used directly as the outcome code handed to CompleteLevel, so 1 to 3 have to
            // stay in step with the LEVEL_LOST constants.
            const auto value = args.Integer(word, 1, 3);
            if (!value) return tool::EXIT_USAGE;
            outcome = *value;
        } else {
            return line.Mistake("unknown argument '" + std::string(word) + "'");
        }
    }
    if (scene < 0 || outcome < 0)
        return line.Mistake("script-walk needs --scene N and --win or --lose K");
    // High scores of this walk stay in memory: nothing is read or written.
    gHighScoreBoard = new HighScoreBoard;
    gHighScoreBoard->LoadBytes({});
    MakeRecord("walk.sav");
    // Stands in for a level that was really played: whoever asks for the level's end gets a valid
    // report with a time of 60. It is set before the control exists, so no step of the walk can
    // come too early for it.
    Links().levelEnd = [] {
        LevelEndReport report;
        report.directorValid = report.heroValid = true;
        report.levelTime = 60.0f;
        return report;
    };
    GameControl control;
    // The global points at a local object, so both ways out of the walk below set it back to null
    // before the control is destroyed.
    gGameControl = &control;
    control.SetScene(static_cast<std::int32_t>(scene), scene == 0 ? 2 : 0);
    // Only the first play gets the asked outcome. With --lose 3 the first play prints "lost to
    // Vudade", and if the script comes back to the level, the next one prints "won"; otherwise the
    // same loss would be repeated.
    bool played = false;
    // The limit turns a script that never reaches a stopping state into a failure instead of an
    // endless loop.
    for (int turn = 0; turn < 100; ++turn) {
        const int state = control.GameState();
        std::printf("scene %d step %d: state %d %s", control.CurrentScene(), control.Step(), state,
                    StateName(state));
        // The name is tested because it may be null, which %s must not be given.
        if ((state == GAME_MOVIE || state == GAME_MOVIE_QUEUE) && control.MovieName())
            std::printf(" \"%s\"", control.MovieName());
        std::printf("\n");
        switch (state) {
        case GAME_MOVIE:
        case GAME_RESTART_MOVIE:
        case GAME_VUDADE_LOSS_MOVIE:
        case GAME_VOZIRIZA_LOSS_MOVIE:
            control.Advance();
            break;
        case GAME_LEVEL_MAP:
            control.ShowLevelMap();
            break;
        case GAME_PLAY:
            // This choice mirrors the one passed to CompleteLevel below; change both together. The
            // last branch can only be 3, since --lose accepts nothing else.
            std::printf("  the level ends: %s\n", played || outcome == LEVEL_WON ? "won"
                                                  : outcome == LEVEL_LOST        ? "lost"
                                                  : outcome == LEVEL_LOST_TO_VOZIRIZA
                                                      ? "lost to Voziriza"
                                                      : "lost to Vudade");
            // No level is loaded here, so the flag is set by hand before the level is completed.
            control.SetLevelBuilt(true);
            control.CompleteLevel(played ? LEVEL_WON : static_cast<std::int32_t>(outcome));
            played = true;
            break;
        case GAME_CASH_OUT:
            control.CloseCashOutScreen();
            break;
        case GAME_LEVEL_HIGH_SCORES:
        case GAME_CUMULATIVE_HIGH_SCORES:
            control.CloseHighScoreScreen();
            break;
        // A state without a case of its own ends the walk as a success. GAME_MOVIE_QUEUE is one:
        // its movie is printed above, and then the walk stops.
        default:
            gGameControl = nullptr;
            return 0;
        }
    }
    gGameControl = nullptr;
    return line.Failure("the script did not end");
}

// The file is parsed by GameInfo::Read itself, so a refusal prints the reason that method gives.
int SavDump(const tool::CommandLine& line, tool::ArgumentReader& args) {
    if (args.Left() != 1) return line.Mistake("sav-dump needs one FILE");
    const std::string path(args.Next());
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(path, bytes)) return line.Failure("cannot read " + path);
    gHighScoreBoard = new HighScoreBoard; // no "hiscore" is read for a record made here
    gHighScoreBoard->LoadBytes({});
    GameInfo info;
    std::string fault;
    if (!info.Read(bytes, fault)) return line.Failure(path + ": " + fault);
    std::printf("%zu bytes\ngameName \"%s\"\ncurrentLevel %d\nlastLevelAchieved %d\n"
                "gameFinished %d\n",
                bytes.size(), info.Name(), info.currentLevel, info.lastLevelAchieved,
                info.gameFinished);
    // These six fields share one type, so a single loop prints them. The pointers lead into info,
    // which outlives the table.
    const std::pair<const char*, const LevelCounts*> counts[] = {
        {"numberOfCurrentLives", &info.numberOfCurrentLives},
        {"numberOfCurrentZings", &info.numberOfCurrentZings},
        {"numberOfCurrentZaps", &info.numberOfCurrentZaps},
        {"numberOfLivesLost", &info.numberOfLivesLost},
        {"numberOfZingsGained", &info.numberOfZingsGained},
        {"numberOfZapsGained", &info.numberOfZapsGained}};
    for (const auto& [name, values] : counts) {
        std::printf("%s", name);
        for (std::int32_t value : *values)
            std::printf(" %d", value);
        std::printf("\n");
    }
    std::printf("timeOfLevelCompletion");
    for (float time : info.timeOfLevelCompletion)
        std::printf(" %g", static_cast<double>(time));
    std::printf("\nnumberOfRobobugsDefeated");
    for (std::int32_t value : info.numberOfRobobugsDefeated)
        std::printf(" %d", value);
    std::printf("\n");
    return 0;
}

// The tables lie one after another in the file. One reader is passed through the whole loop, and
// each ReadTable goes on where the last one stopped, so the index must run upwards without gaps.
int HiscoreDump(const tool::CommandLine& line, tool::ArgumentReader& args) {
    if (args.Left() != 1) return line.Mistake("hiscore-dump needs one FILE");
    const std::string path(args.Next());
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(path, bytes)) return line.Failure("cannot read " + path);
    // Read as the game reads it, unsound entries dropped; never written back.
    ScoreFileReader file(bytes);
    for (int index = 0; index < HIGH_SCORE_TABLES; ++index) {
        HighScores table;
        table.ReadTable(file);
        // Repair comes before Count and the listing, so the printed number is that of the entries
        // kept.
        table.Repair();
        std::printf("table %d (%s): %d entries\n", index,
                    index == CUMULATIVE_TABLE ? "whole game" : "level", table.Count());
        // Ranks count from 0 and are printed from 1. The first rank without an entry ends the
        // list.
        for (std::uint16_t rank = 0; rank < TABLE_ENTRIES; ++rank) {
            const Score* s = table.EntryOfRank(rank);
            if (!s) break;
            std::printf("  %d. \"%s\" level %d time %s (%g s) robobugs %u lives lost %u zaps %u "
                        "zings %u\n",
                        rank + 1, platform::Windows1252ToUtf8(s->name.get()).c_str(), s->level,
                        ScoreTimeText(s->completionTime).c_str(),
                        static_cast<double>(s->completionTime), s->robobugsDefeated, s->livesLost,
                        s->zapsGained, s->zingsGained);
        }
    }
    std::printf("%zu bytes\n", bytes.size());
    // This can be judged only after the last table: bytes left over count as damage as much as a
    // torn read. The exit code stays 0 either way, so a calling script has to look at the text.
    if (file.Torn() || !file.AtEnd())
        std::printf("damaged: the game starts with empty tables and keeps the file as %s\n",
                    DAMAGED_HIGH_SCORE_FILE);
    return 0;
}

// Arguments and the --sav file are dealt with before any window opens, so a mistyped call costs
// nothing. Later failures return normally, while success leaves through _Exit.
int ScreenShot(const tool::CommandLine& line, tool::ArgumentReader& args) {
    if (args.Done()) return line.Mistake("screen needs a NAME");
    const std::string name(args.Next());
    std::string screenshot, sav;
    ScreenSize size = 1;
    while (!args.Done()) {
        const std::string_view word = args.Next();
        if (word == "--screenshot" || word == "--sav" || word == "--size") {
            const auto value = args.Value(word);
            if (!value) return tool::EXIT_USAGE;
            if (word == "--screenshot") screenshot = *value;
            if (word == "--sav") sav = *value;
            if (word == "--size") {
                if (*value != "640x480" && *value != "320x240")
                    return line.Mistake("--size is 640x480 or 320x240, not '" +
                                        std::string(*value) + "'");
                // The sizes are codes, not pixels: 1 stands for 640x480, also the default, and 3
                // for 320x240.
                size = *value == "640x480" ? 1 : 3;
            }
        } else {
            return line.Mistake("unknown argument '" + std::string(word) + "'");
        }
    }
    // title, mapN, cashoutN, highscores (the whole game) or highscoresN, aboutN.
    std::string kind = name;
    // The name is split at its first digit: "map3" gives "map" and 3, while "highscores" keeps -1.
    // For "map9" the number is out of range, so the kind is cleared and the name is refused below.
    int number = -1;
    if (const std::size_t digit = name.find_first_of("0123456789"); digit != std::string::npos) {
        kind = name.substr(0, digit);
        const auto parsed = tool::ParseInteger(name.substr(digit), 0, 7);
        if (!parsed) kind.clear();
        number = parsed ? static_cast<int>(*parsed) : -1;
    }
    const bool known = (kind == "title" && number < 0) || (kind == "map" && number >= 0) ||
                       (kind == "cashout" && number >= 0) || kind == "highscores" ||
                       (kind == "about" && number >= 0 && number <= 3);
    if (!known)
        return line.Mistake("no screen '" + name +
                            "' (title, map0-7, cashout0-7, highscores, highscores0-7, about0-3)");
    if (screenshot.empty()) return line.Mistake("screen needs --screenshot FILE.png");
    // SDL reads this variable when its video starts, so it must be set before the window opens. A
    // display or a driver chosen by the user is left alone.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);

    // The tree's Exe becomes the current directory: the picture goes where it was asked for.
    screenshot = std::filesystem::absolute(screenshot).string();
    std::vector<std::uint8_t> savBytes;
    // Read before the current directory changes, so a relative path still means the folder the
    // user called from.
    if (!sav.empty() && !platform::ReadFile(sav, savBytes))
        return line.Failure("cannot read " + sav);
    // The game's tree, as the game finds it; its "hiscore" is read, and nothing is written.
    FindInstallPaths();
    Globals().directDraw = std::make_unique<platform::DisplayDevice>();
    EnumerateDisplayModes(Globals().directDraw.get());
    EnumerateD3DDrivers();
    gUserInput = new UserInput;
    // Static, because the settings and the window receive the bare pointer and the menu must not
    // go away when this function returns on a failure.
    static std::unique_ptr<platform::Menu> menu = LoadGameMenu(MAIN_MENU);
    // Highest position first, since removing an item moves the later ones up. Starting with 5
    // would bring the old 7 to position 6, and the next removal would take it instead of the old
    // 6.
    for (int position : {7, 6, 5})
        menu->RemoveByPosition(position);
    gGameSettings = new GameSettings(menu.get());
    ShellWindow shell = OpenShellWindow(size, menu.get());
    if (!shell.ui) return line.Failure("cannot draw the screen (no window or no font)");

    MakeRecord("ecran.sav");
    // Without bytes from --sav the fresh record made above is what the screens show.
    if (!savBytes.empty()) {
        std::string fault;
        if (!currentGameInfo->Read(savBytes, fault)) return line.Failure(sav + ": " + fault);
    }
    auto* control = new GameControl; // kept to the end: deleting it would close the screen
    gGameControl = control;
    if (kind == "title") {
        control->SetScene(0, 1);
        DrawStartScreen(true);
        TheStartScreen().CreateButtons();
    } else if (kind == "map") {
        control->SetScene(number, 1);
        control->ShowLevelMap();
    } else if (kind == "cashout") {
        control->OpenCashOutScreen(number, *gGameSettings);
        control->OpenCashOut()->Draw();
    } else if (kind == "highscores") {
        // A bare "highscores" passes its -1 on here, which selects the whole game's table.
        control->OpenHighScoreScreen(number, *gGameSettings);
        control->OpenHighScore()->Draw();
    } else {
        control->OpenAboutScreen(number, *gGameSettings);
        control->OpenAbout()->Draw();
    }
    shell.ui->Update();
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
    // The order matters: ReadWindow fills the pixels and the size that WritePng565 takes, and if
    // it fails no picture is written.
    if (!shell.window->Handle()->ReadWindow(pixels, width, height) ||
        !platform::WritePng565(screenshot, pixels, width, height))
        return line.Failure("cannot write the screenshot " + screenshot);
    std::printf("%s %dx%d: %s\n", name.c_str(), width, height, screenshot.c_str());
    // _Exit does not flush stdio, so without this the line above could be lost when the output
    // goes to a pipe or a file.
    std::fflush(stdout);
    // The program ends here, as the game's exit does, without writing "options" or "hiscore".
    std::_Exit(0);
}
