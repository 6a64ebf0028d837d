#include "program/GameMain.h"

#include <cstdlib>
#include <exception>
#include <memory>

#include "audio/movies/MovieManager.h"
#include "audio/music/MusicBox.h"
#include "audio/sound/Sound.h"
#include "audio/sound/SoundSystem.h"
#include "data/files/GameData.h"
#include "data/files/InstallPaths.h"
#include "framework/core/FatalError.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "hooks/TestHooks.h"
#include "level/Director.h"
#include "platform/clock/Clock.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/process/InstanceLock.h"
#include "platform/trace/Trace.h"
#include "platform/ui/UserInterface.h"
#include "program/GameWindowProc.h"
#include "program/PlayLevel.h"
#include "program/Seams.h"
#include "render/display/D3DDrivers.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/images/WindowImage.h"
#include "render/window/Window.h"
#include "shell/ScreenDrawing.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellResources.h"
#include "shell/control/GameControl.h"
#include "shell/control/GlobalsCheck.h"
#include "shell/input/UserInput.h"
#include "shell/records/GameInfo.h"
#include "shell/records/HighScores.h"
#include "shell/screens/Communicator.h"
#include "shell/screens/StartScreen.h"
#include "shell/screens/StaticScreen.h"
#include "shell/settings/GameSettings.h"

std::uint8_t gameLoopRunning = 0;
std::uint8_t noMovies = 0;
std::uint8_t programmerMode = 0;
SavedMenuMessage savedMenuMessage;

namespace {

constexpr int ICON_ID = 122;

// What the exit deletes and nobody else holds.
std::unique_ptr<platform::Menu> mainMenu;
// The mark of the game's window, by which the launcher knows the game runs (on this display).
std::unique_ptr<platform::InstanceLock> windowMark;
std::unique_ptr<platform::UserInterface> userInterface;

Window& TheWindow() {
    return *Globals().window;
}

GameControl& Control() {
    return *gGameControl;
}

const char* StateName(std::int32_t state) {
    static const char* const NAMES[] = {"uninitialised",
                                        "play",
                                        "paused",
                                        "movie",
                                        "restart movie",
                                        "g_alb movie",
                                        "g_gnat movie",
                                        "level score",
                                        "level high scores",
                                        "cumulative high scores",
                                        "game finished",
                                        "quit",
                                        "next level",
                                        "movie queue",
                                        "start screen",
                                        "level map"};
    return state >= 0 && state <= 15 ? NAMES[state] : "unknown";
}

// The level map stays on the display while the level is built. Here the build takes a moment
// where the game's own machines took seconds, so the map is held for the time a player needs to
// see it (or until the game is paused), then play replaces it. -1: no map on the display.
constexpr std::int64_t LEVEL_MAP_MS = 2500;
std::int64_t levelMapShownAt = -1;

bool LevelMapHeld() {
    return levelMapShownAt >= 0 && platform::Milliseconds() - levelMapShownAt < LEVEL_MAP_MS;
}

void ClearScreens() {
    TheWindow().ClearSurface(0);
    TheWindow().ClearSurface(1);
}

void HideMenuIfFullScreen() {
    if (TheWindow().ScreenSettings()->kind == 2) TheWindow().HideMenu(false);
}

// Leaving a pause: one open screen closes, the music and sounds go on.
void LeavePause() {
    if (Control().OpenAbout()) {
        Control().CloseAboutScreen();
    } else if (Control().OpenHighScore()) {
        Control().CloseHighScoreScreen();
    } else if (Control().OpenCashOut()) {
        Control().CloseCashOutScreen();
    }
    MusicBox::SetTimerCallback();
    HideMenuIfFullScreen();
    ResumeAllSounds();
}

// With a fixed frame time (TVEK_FRAME_MS, for tests) the sounds are mixed on the game's own time,
// not pulled by the sound device: a frame of play mixes its frame time, any other turn the time it
// really took. So a sound ends in the frame it would end in at any pace, and what waits for a
// sound to end (the hero's start line) waits the same game time on every machine. 0: the device
// pulls the mix.
int fixedFrameMs = 0;
std::int64_t mixedUntil = 0;

void MixSounds(std::int64_t ms) {
    if (fixedFrameMs <= 0 || !Globals().directSound) return;
    mixedUntil = platform::Milliseconds();
    Globals().directSound->Render(static_cast<std::size_t>(ms) * platform::SOUND_RATE / 1000);
}

// A turn other than a frame of play: the time it took.
void MixIdleTurn() {
    if (fixedFrameMs > 0) MixSounds(platform::Milliseconds() - mixedUntil);
}

void Play(std::int32_t previousState) {
    if (previousState == GAME_PAUSED) {
        LeavePause();
        levelMapShownAt = -1; // the pause cleared the map away
    }
    // A menu message kept for a pause that play has left behind must never open a menu later.
    savedMenuMessage.window = nullptr;
    if (Control().IsLevelBuilt()) {
        if (LevelMapHeld()) return;
        if (levelMapShownAt >= 0) {
            levelMapShownAt = -1;
            ClearScreens();
        }
        PlayOneFrame();
        MixSounds(fixedFrameMs);
        return;
    }
    ClearAllSounds();
    BuildLevel(Control());
    Control().ReloadStep();
    Control().SetLevelBuilt(true);
    gCommunicator->ShowCounters();
    if (levelMapShownAt >= 0) {
        // The level's camera made its device over the picture: the map goes back on top, and
        // play clears it once it has been seen.
        DrawPictureOnce(LevelMapImage(Control().CurrentScene()));
        return;
    }
    TheWindow().SetCursorVisible(false);
    ClearScreens();
    TheWindow().SetCursorVisible(true);
}

void Paused(std::int32_t previousState) {
    if (previousState == GAME_PAUSED) return;
    MusicBox::StopMusic();
    PauseAllSounds();
    ClearScreens();
    TheWindow().FlipToGDI();
    TheWindow().ShowMenu(true);
    if (openStaticScreens == 0) DrawPauseIcon();
    if (savedMenuMessage.window) {
        // Once: the menu that paused the game now opens over the paused picture.
        savedMenuMessage.window->Post(savedMenuMessage.message);
        savedMenuMessage.window = nullptr;
        platform::Trace("menu message posted again");
    }
}

void PlayMovie(std::int32_t state) {
    if (noMovies) {
        Control().Advance();
        return;
    }
    if (!CurrentMovie()) {
        MusicBox::StopMusic();
        ClearAllSounds();
        HideMenuIfFullScreen();
        ClearScreens();
        const char* name = state == GAME_MOVIE || state == GAME_MOVIE_QUEUE ? Control().MovieName()
                                                                            : ChooseMovie(state);
        if (!name) FatalError("null movieToPlay string");
        platform::Trace(std::string("movie ") + name);
        LoadAMovie(name, *gGameSettings);
        return;
    }
    if (!ContinueMovie(*gGameSettings)) {
        StopMovie(*gGameSettings);
        Control().Advance();
    }
}

void SaveAndStop() {
    Control().SaveGame();
    MusicBox::StopMusic();
    ClearAllSounds();
}

void RunState(std::int32_t state, std::int32_t previousState) {
    switch (state) {
    case GAME_UNINITIALIZED:
        FatalError("Game loop was left uninitialized!");
    case GAME_PLAY:
        Play(previousState);
        return;
    case GAME_PAUSED:
        Paused(previousState);
        return;
    case GAME_MOVIE:
    case GAME_RESTART_MOVIE:
    case GAME_VUDADE_LOSS_MOVIE:
    case GAME_VOZIRIZA_LOSS_MOVIE:
    case GAME_MOVIE_QUEUE:
        PlayMovie(state);
        return;
    case GAME_CASH_OUT:
        if (Control().OpenCashOut()) return;
        MusicBox::StopMusic();
        ClearAllSounds();
        Control().OpenCashOutScreen(Control().CurrentScene(), *gGameSettings);
        Control().OpenCashOut()->Draw();
        return;
    case GAME_LEVEL_HIGH_SCORES:
    case GAME_CUMULATIVE_HIGH_SCORES:
        if (Control().OpenHighScore()) return;
        MusicBox::StopMusic();
        ClearAllSounds();
        Control().OpenHighScoreScreen(
            state == GAME_LEVEL_HIGH_SCORES ? Control().CurrentScene() : -1, *gGameSettings);
        Control().OpenHighScore()->Draw();
        return;
    case GAME_FINISHED:
        SaveAndStop();
        gGameSettings->SetExtrasState(0);
        StopMovie(*gGameSettings);
        Control().SetScene(0, 2);
        return;
    case GAME_QUIT:
        ExitGame(0);
    case GAME_NEXT_LEVEL:
        SaveAndStop();
        Control().SetScene(Control().CurrentScene() + 1, 0);
        return;
    case GAME_START_SCREEN:
        DrawStartScreen(false);
        TheStartScreen().CreateButtons();
        return;
    case GAME_LEVEL_MAP:
        Control().ShowLevelMap();
        levelMapShownAt = platform::Milliseconds();
        platform::Trace("level map shown");
        return;
    default:
        FatalError("Unhandled game state in WinMain");
    }
}

} // namespace

CommandLineSwitches ReadSwitches(std::string_view commandLine) {
    const auto has = [commandLine](const char* word) {
        return commandLine.find(word) != std::string_view::npos;
    };
    CommandLineSwitches switches;
    switches.noMovies = has("-noMovies");
    switches.programmerMode = has("-hushTheMoth!");
    switches.levelCheats = has("TumbleKit!");
    switches.playerCheats = has("CobaltOwl!");
    return switches;
}

std::unique_ptr<platform::Menu> LoadMainMenu(const CommandLineSwitches& switches) {
    std::unique_ptr<platform::Menu> menu = LoadGameMenu(MAIN_MENU);
    // From the highest position down, so that the positions stay valid.
    if (!switches.programmerMode) menu->RemoveByPosition(7);
    if (!switches.levelCheats) menu->RemoveByPosition(6);
    if (!switches.playerCheats) menu->RemoveByPosition(5);
    return menu;
}

void DrawPauseIcon() {
    if (!gameLoopRunning || !Globals().window) return;
    const Rect& display = TheWindow().DisplayRect();
    const int w = 294, h = 73;
    const int x = display.Width() / 2 - w / 2, y = display.Height() / 2 - h / 2;
    TheWindow().Blit(0, Rect(x, y, x + w, y + h), PauseImage(), Rect(0, 0, w, h));
}

void GameLoopTurn(std::int32_t& previousState) {
    platform::MainWindow* handle = Globals().windowHandle;
    // The quit message: the window is gone, or the system asked the program to end.
    if (!handle->PumpMessages()) ExitGame(0);
    RunTestScriptTurn();
    if (!gameLoopRunning) {
        PaceIdleTurn();
        return;
    }
    if (TheWindow().RequestedMode()) {
        // A screen mode changes on a turn of its own.
        TheWindow().ChangeScreenMode();
        AfterScreenModeChange();
        PaceIdleTurn();
        return;
    }
    const std::int32_t previous = previousState;
    const std::int32_t state = Control().GameState();
    if (state != previous) {
        platform::Trace(std::string("state ") + std::to_string(state) + " " + StateName(state));
    }
    previousState = state;
    RunState(state, previous);
    if (state != GAME_PLAY || !Control().IsLevelBuilt() || levelMapShownAt >= 0) {
        MixIdleTurn();
        PaceIdleTurn();
    }
}

void ExitGame(int code) {
    gameLoopRunning = 0;
    ClearAllSounds();
    if (gGameSettings) StopMovie(*gGameSettings);
    ReleaseLevel();
    delete gHighScoreBoard; // writes "hiscore"
    FreeDisplayModes();
    ShutdownSoundSystem();
    delete std::exchange(gCommunicator, nullptr);
    delete std::exchange(gGameControl, nullptr);
    delete std::exchange(gUserInput, nullptr);
    gUserInterface = nullptr;
    userInterface.reset();
    delete std::exchange(Globals().window, nullptr); // gives the display its mode back
    Globals().windowHandle = nullptr;
    windowMark.reset();
    delete std::exchange(gGameSettings, nullptr); // writes "options"
    mainMenu.reset();
    ReleaseGlobalInterfaces(Globals());
    platform::Trace("exit " + std::to_string(code));
    platform::ExitProcess(code);
}

void WinMain(const std::string& commandLine) {
    // What the original's static initialisers did before the program's entry: the box for a
    // fatal error, the install paths (the current directory becomes the game's own), then the
    // volume table, which every sound definition reads its factor from.
    platform::InstallErrorBox();
    RegisterGlobalsExitCheck();
    platform::KeepRunningWhenLastWindowCloses();
    // Said plainly, before anything is made: the window cannot exist without a display.
    if (const std::string reason = platform::NoDisplayReason(); !reason.empty()) Fatal(reason);
    InstallTestHooks();
    FindInstallPaths();
    Sound::ReadVolumeSlots();

    const CommandLineSwitches switches = ReadSwitches(commandLine);
    noMovies = switches.noMovies;
    programmerMode = switches.programmerMode;
    SetNoMovies(noMovies != 0);

    if (const auto frameMs = TheTestHookVariables().frameMs) fixedFrameMs = *frameMs;
    CreateGlobalInterfaces(Globals(), {},
                           {fixedFrameMs > 0 ? platform::SoundCardSettings::Output::ON_DEMAND
                                             : platform::SoundCardSettings::Output::DEVICE});
    mixedUntil = platform::Milliseconds();
    mainMenu = LoadMainMenu(switches);
    const std::vector<platform::Accelerator>& accelerators =
        LoadGameAccelerators(MAIN_ACCELERATORS);
    EnumerateDisplayModes(Globals().directDraw.get());
    EnumerateD3DDrivers();
    gUserInput = new UserInput;
    gGameSettings = new GameSettings(mainMenu.get());

    std::int32_t kind = 0, bitDepth = 0, textureLevel = 0;
    ScreenSize screenSize = 0, displaySize = 0, renderSize = 0;
    bool hardware = false, systemMemory = false, shading = false;
    gGameSettings->GetDisplayMode(kind, bitDepth, screenSize, displaySize, renderSize);
    gGameSettings->GetRenderOptions(textureLevel, hardware, systemMemory, shading);
    const ScreenMode mode(kind, bitDepth, screenSize, displaySize, renderSize, textureLevel,
                          shading, hardware, 1, systemMemory);
    Globals().window = new Window(mode, ICON_ID, true, GameWindowProc);
    windowMark = platform::InstanceLock::Hold(WINDOW_CLASS_NAME, platform::LockMode::Shared);
    userInterface = platform::UserInterface::Attach(*TheWindow().Handle());
    if (!userInterface) FatalError("Unable to draw the menus and dialogs (no font)");
    gUserInterface = userInterface.get();
    userInterface->SetMenu(mainMenu.get());
    userInterface->SetAccelerators(accelerators);
    gGameSettings->ApplyAll();

    gameLoopRunning = 1;
    SetDataScreenMode({mode.bitDepth, mode.textureLevel, static_cast<std::uint8_t>(mode.shading)});
    InitializeClassIDs();
    RegisterMusicBoxClass();
    StartPlay();
    gGameControl = new GameControl;
    gCommunicator = new Communicator;
    FillSeams();
    InitSoundSystem();
    platform::Srand(RandomSeed());

    DrawStartScreen(true);
    TheStartScreen().MarkForRedraw();
    for (int group : {0, 9, 2, 3, 4, 5, 6, 7, 8})
        RequestGroup(group);
    SyncGameData();
    SaveRequestCounts();
    platform::Trace("started");

    std::int32_t previousState = 0;
    try {
        for (;;)
            GameLoopTurn(previousState);
    } catch (...) {
        FatalError("Unhandled exception in Tolvek Bugs");
    }
}
