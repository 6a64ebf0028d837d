#include "program/GameWindowProc.h"

#include "audio/movies/MovieManager.h"
#include "audio/music/MusicBox.h"
#include "level/Director.h"
#include "platform/trace/Trace.h"
#include "platform/ui/UserInterface.h"
#include "program/ProgramState.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "shell/HelpFiles.h"
#include "shell/ShellGlobals.h"
#include "shell/control/CheatCommands.h"
#include "shell/control/GameControl.h"
#include "shell/input/UserInput.h"
#include "shell/records/GameInfo.h"
#include "shell/screens/StartScreen.h"
#include "shell/screens/StaticScreen.h"
#include "shell/settings/Dialogs.h"
#include "shell/settings/GameSettings.h"

using platform::MessageId;
using platform::WindowMessage;

namespace {

constexpr std::uint32_t VK_ESCAPE = 0x1B;
constexpr std::uint32_t VK_W = 'W';

std::int32_t State() {
    return gGameControl ? gGameControl->GameState() : GAME_UNINITIALIZED;
}

void Pause() {
    if (gGameControl) gGameControl->Pause();
}

void Resume() {
    if (gGameControl) gGameControl->Resume();
}

void ShowCursorSteadily() {
    if (Window* window = Globals().window) window->ShowCursorSteadily();
}

// A menu asked for during play pauses the game, and its message is kept for the first paused turn
// to post again; true then. In any other state the menu opens at once: a message kept there would
// open a menu at some later pause that nobody asked for.
bool PauseForMenu(platform::MainWindow& window, const WindowMessage& message) {
    if (State() != GAME_PLAY) return false;
    Pause();
    ShowCursorSteadily();
    savedMenuMessage.window = &window;
    savedMenuMessage.message = message;
    return true;
}

bool Confirmed(int dialog) {
    return RunDialog(dialog, nullptr, ConfirmDialogProc) == platform::IDOK;
}

// The close box, Alt+F4, the quit command: confirmed, except while the window is minimised.
void AskToQuit(bool minimised) {
    if (minimised) ExitGame(0);
    Pause();
    ShowCursorSteadily();
    const std::int32_t state = State();
    if (Confirmed(state == GAME_PLAY || state == GAME_PAUSED ? DIALOG_QUIT_LEVEL : DIALOG_QUIT))
        ExitGame(0);
    Resume();
}

void ShowHelp(const char* file, int context) {
    if (file && gUserInterface) gUserInterface->ShowHelp(file, context);
}

// A level chosen from the back menu (or the restart command): only after the player confirms.
void JumpToLevel(std::int32_t scene, std::uint16_t step) {
    if (!Confirmed(DIALOG_END_GAME)) return; // stays paused
    StopMovie(*gGameSettings);
    gGameControl->SetScene(scene, step);
    Resume();
}

void QueueMovies(const char* first, const char* second = nullptr, const char* third = nullptr) {
    if (!noMovies) gGameControl->QueueMovies(first, second, third);
}

void ShowHighScores(std::int32_t level) {
    if (gGameControl->OpenHighScore()) return;
    gGameControl->OpenHighScoreScreen(level, *gGameSettings);
    gGameControl->OpenHighScore()->Draw();
}

void ShowAbout(std::int32_t page) {
    if (gGameControl->OpenAbout()) return;
    gGameControl->OpenAboutScreen(page, *gGameSettings);
    gGameControl->OpenAbout()->Draw();
}

bool IsProgrammerCommand(std::uint32_t id) {
    return (id >= 40064 && id <= 40068) || (id >= 40076 && id <= 40090) ||
           (id >= 40123 && id <= 40126) || id == 40134 || (id >= 40136 && id <= 40138) ||
           id == 40140 || (id >= 40172 && id <= 40178) || id == 40197;
}

// The level-jump commands of the back menu: scene by identifier (40105 is not a level).
int SceneOfJump(std::uint32_t id) {
    switch (id) {
    case 40101:
        return 0;
    case 40102:
        return 1;
    case 40103:
        return 2;
    case 40104:
        return 3;
    case 40106:
        return 4;
    case 40107:
        return 5;
    case 40108:
        return 6;
    case 40109:
        return 7;
    default:
        return -1;
    }
}

void NewGameFromMenu(bool fromAccelerator) {
    if (!Confirmed(DIALOG_NEW_GAME)) return;
    if (!NewGame(gGameSettings)) return;
    if (fromAccelerator) MusicBox::StopMusic();
    StopMovie(*gGameSettings);
    gGameControl->SetScene(0, 2);
}

// The rows of the command table; false for an identifier without one.
bool RunMenuCommand(std::uint32_t id) {
    if (const int scene = SceneOfJump(id); scene >= 0) {
        JumpToLevel(scene, scene == 0 ? 2 : 0);
        return true;
    }
    if (id >= 40143 && id <= 40150) {
        ShowHighScores(static_cast<std::int32_t>(id - 40143));
        return true;
    }
    if (IsProgrammerCommand(id)) {
        ProcessCheatKey(id);
        Resume();
        return true;
    }
    switch (id) {
    case COMMAND_NEW_GAME:
        NewGameFromMenu(false);
        Resume();
        return true;
    case COMMAND_LOAD_GAME:
        if (RunDialog(DIALOG_LOAD_GAME, nullptr, ConfirmDialogProc) == platform::IDOK) {
            const std::int32_t level = LoadGame(gGameSettings);
            if (level != -1) {
                StopMovie(*gGameSettings);
                if (level == 0 || level == 8) {
                    gGameControl->SetScene(0, 2);
                } else {
                    gGameControl->SetScene(level, 0);
                }
            }
        }
        Resume();
        return true;
    case COMMAND_QUIT:
        AskToQuit(false);
        return true;
    case 40099:
    case 40139:
    case 40165:
    case 40171:
    case 40179: {
        const int dialog = id == 40099   ? DIALOG_MUSIC_VOLUME
                           : id == 40139 ? DIALOG_SCREEN_SETTINGS
                           : id == 40165 ? DIALOG_ADVANCED_OPTIONS
                           : id == 40171 ? DIALOG_JOYSTICK_BUTTONS
                                         : DIALOG_HANDICAP;
        RunDialog(dialog, nullptr, ProcedureOfDialog(dialog));
        Resume();
        return true;
    }
    case 40156:
        gGameSettings->SetControlKeyboard();
        gUserInput->joystickInUse = false;
        gUserInput->keyboardInUse = true;
        Resume();
        return true;
    case 40157:
        gGameSettings->SetControlJoystick();
        gUserInput->joystickInUse = true;
        gUserInput->keyboardInUse = false;
        Resume();
        return true;
    case 40158:
        gGameSettings->SetControlBoth();
        gUserInput->joystickInUse = true;
        gUserInput->keyboardInUse = true;
        Resume();
        return true;
    case 40198: {
        const std::int32_t scene = gGameControl->CurrentScene();
        JumpToLevel(scene, scene == 0 ? 2 : 0);
        return true;
    }
    case 40170:
        QueueMovies("m_end3", "m_credit", "m_out");
        return true;
    case 40111:
        QueueMovies("m_out");
        return true;
    case 40169:
        QueueMovies("m_credit");
        return true;
    case 40168:
        QueueMovies(gGameControl->SceneMovieName());
        return true;
    case 40164:
        ShowHighScores(-1);
        return true;
    case 40115:
        ShowAbout(0);
        return true;
    case 40116:
        ShowAbout(1);
        return true;
    case 40114:
        ShowAbout(2);
        return true;
    case 40166:
        ShowAbout(3);
        return true;
    case 40112:
    case 40180:
    case 40181:
    case 40182:
    case 40183:
    case 40184:
        ShowHelp(GAME_HELP_FILE, id == 40112 ? 0 : static_cast<int>(id - 40179));
        return true;
    case 40167:
        ShowHelp(LevelHelpFile(gGameControl->CurrentScene()), HELP_CONTEXT_MISSION);
        return true;
    case 40185:
        ShowHelp(LevelHelpFile(gGameControl->CurrentScene()), HELP_CONTEXT_HINTS);
        return true;
    default:
        return false;
    }
}

void OnKeyDown(platform::MainWindow& window, const WindowMessage& message) {
    const std::uint32_t key = message.value & 0xFF;
    // Every key skips a movie, and does nothing else then.
    if (gGameSettings && SkipMovie(*gGameSettings)) return;
    if (State() == GAME_START_SCREEN && TheStartScreen().OnKey(key)) return;
    if (key == VK_ESCAPE) {
        if (Globals().window && gGameControl) gGameControl->TogglePause();
        return;
    }
    if (key == VK_W) {
        if (programmerMode) ShowHeroPosition();
        return;
    }
    window.DefaultProcedure(message);
}

void OnSysCommand(platform::MainWindow& window, const WindowMessage& message) {
    const bool menu =
        message.value == platform::SC_KEYMENU || message.value == platform::SC_MOUSEMENU;
    if (!menu || !PauseForMenu(window, message)) window.DefaultProcedure(message);
}

void OnActivateApp(const WindowMessage& message) {
    if (message.value) {
        // The movie of the state starts again from its beginning on the next turn.
        if (gGameSettings) StopMovie(*gGameSettings);
        // The head-up counters are drawn again once the picture is back.
        TellDirectorOfActivation();
        gameLoopRunning = 1;
    } else {
        Resume();
        gameLoopRunning = 0;
    }
}

void OnPaint() {
    if (!Globals().window || !gameLoopRunning) return;
    const std::int32_t state = State();
    // The whole paused picture, under a dialog or a box too: they are drawn over the picture,
    // never into it, and a window moved while one was open kept a black picture under it.
    if (state == GAME_PAUSED && openStaticScreens == 0) {
        Globals().window->ClearSurface(0);
        DrawPauseIcon();
    }
    if (state == GAME_START_SCREEN) {
        TheStartScreen().MarkForRedraw();
        DrawStartScreen(false);
        TheStartScreen().Repaint();
    }
}

// The open static screens see every message first; true when one consumed it.
bool StaticScreensTakeMessage(const WindowMessage& message) {
    if (openStaticScreens == 0 || !gGameControl || !gameLoopRunning) return false;
    for (StaticScreen* screen : {static_cast<StaticScreen*>(gGameControl->OpenCashOut()),
                                 static_cast<StaticScreen*>(gGameControl->OpenHighScore()),
                                 static_cast<StaticScreen*>(gGameControl->OpenAbout())}) {
        if (screen && screen->HandleMessage(message, *gGameControl)) return true;
    }
    return false;
}

} // namespace

bool DoMenuCommand(platform::MainWindow& window, const WindowMessage& message) {
    const std::uint32_t id = message.value;
    const bool accelerator = message.x == 1;
    if (!gGameControl) return false;
    if (State() == GAME_START_SCREEN && !accelerator) return TheStartScreen().DoCommand(id);
    if (accelerator) {
        if (id == COMMAND_PAUSE) {
            gGameControl->TogglePause();
        } else if (id == COMMAND_NEW_GAME_KEY) {
            NewGameFromMenu(true);
        }
        return false;
    }
    if (id < 40064 || id > 40198) return false;
    // The cheats of positions 5 and 6 run at once, without the menu's pause.
    if (RunPlayerCheat(id)) {
        platform::Trace("command " + std::to_string(id));
        if (gUserInterface) gUserInterface->DrawMenuBar();
        return false;
    }
    // A command that reaches play without its menu (a posted one) takes the menu's road: the
    // game pauses, and the first paused turn posts it again, over the paused picture. So what it
    // opens is drawn after that turn's clearing, never under it.
    if (PauseForMenu(window, message)) return true;
    platform::Trace("command " + std::to_string(id));
    Pause();
    const bool known = RunMenuCommand(id);
    if (gUserInterface) gUserInterface->DrawMenuBar();
    (void)known;
    return false;
}

void GameWindowProc(platform::MainWindow& window, const WindowMessage& message) {
    if (&window != Globals().windowHandle) {
        window.DefaultProcedure(message);
        return;
    }
    if (StaticScreensTakeMessage(message)) return;
    switch (message.id) {
    case MessageId::Move:
        if (Window* w = Globals().window) w->OnMove();
        return;
    case MessageId::Paint:
        OnPaint();
        window.DefaultProcedure(message);
        return;
    case MessageId::ActivateApp:
        OnActivateApp(message);
        return;
    case MessageId::MouseMove:
    case MessageId::NonClientMouseMove:
        if (Window* w = Globals().window) {
            if (State() == GAME_PLAY) {
                w->ShowCursorBriefly();
            } else {
                w->ShowCursorSteadily();
            }
        }
        return;
    case MessageId::NonClientLeftButtonDown:
        if (!PauseForMenu(window, message)) window.DefaultProcedure(message);
        return;
    case MessageId::InitMenu:
        if (PauseForMenu(window, message)) return;
        platform::Trace("menu opened");
        window.DefaultProcedure(message);
        return;
    case MessageId::KeyDown:
        OnKeyDown(window, message);
        return;
    case MessageId::Command:
        if (!DoMenuCommand(window, message)) window.DefaultProcedure(message);
        return;
    case MessageId::SysCommand:
        OnSysCommand(window, message);
        return;
    case MessageId::Close:
        AskToQuit(window.IsMinimized());
        return;
    case MessageId::Timer:
        if (Window* w = Globals().window;
            w && w->OnCursorTimer(message.value, State() == GAME_PLAY))
            return;
        window.DefaultProcedure(message);
        return;
    case MessageId::LeftButtonDown:
    case MessageId::RightButtonDown:
    case MessageId::MiddleButtonDown:
        Resume();
        return;
    default:
        window.DefaultProcedure(message);
        return;
    }
}
