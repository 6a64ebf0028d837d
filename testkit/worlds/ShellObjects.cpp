/*
 * Makes the display, then the shell's objects over it, and points the game's raw globals at them.
 * The unique_ptrs own the objects and the globals set here only borrow them. MakeDisplay has to
 * come first, as MakeShell lists modes through the display's DirectDraw and Release takes a null
 * display to mean there is nothing to free.
 */
#include "testkit/worlds/ShellObjects.h"

#include "content/generator/TreeChecks.h"
#include "platform/ui/Menu.h"
#include "render/display/D3DDrivers.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellResources.h"
#include "shell/control/GameControl.h"
#include "shell/input/UserInput.h"
#include "shell/records/GameInfo.h"
#include "shell/records/HighScores.h"
#include "shell/settings/GameSettings.h"
#include "world/tick/TickHooks.h"

#include <cstdlib>

ShellObjects::ShellObjects() = default;

ShellObjects::~ShellObjects() {
    Release();
}

void ShellObjects::MakeDisplay(const std::string& videoDriver) {
    ::setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
    display = std::make_unique<DataDisplay>();
}

void ShellObjects::MakeShell() {
    // The settings choose among the display's modes and drivers.
    EnumerateDisplayModes(Globals().directDraw.get());
    EnumerateD3DDrivers();
    input = std::make_unique<UserInput>();
    gUserInput = input.get();
    menu = LoadGameMenu(MAIN_MENU);
    // Highest position first, so that a removal does not shift those still to go.
    for (int position : {7, 6, 5})
        menu->RemoveByPosition(position);
    settings = std::make_unique<GameSettings>(menu.get());
    gGameSettings = settings.get();
    record = std::make_unique<GameInfo>();
    currentGameInfo = record.get();
    control = std::make_unique<GameControl>();
    gGameControl = control.get();
    TheTickHooks().pollButtons = [] { gUserInput->PollButtons(); };
}

void ShellObjects::Release() {
    // Lets the destructor follow an explicit Release without freeing twice.
    if (!display) return;
    gGameControl = nullptr;
    control.reset();
    currentGameInfo = nullptr;
    record.reset();
    // No member owns the board, so it is deleted through its global; null is fine here.
    delete gHighScoreBoard;
    gHighScoreBoard = nullptr;
    gGameSettings = nullptr;
    settings.reset();
    // After the settings, which were built on this menu's pointer.
    menu.reset();
    gUserInput = nullptr;
    input.reset();
    FreeDisplayModes();
    display.reset();
}
