#pragma once
// The shell's objects a world of the game runs beside, made as the program makes them and each
// put in its global: the game's display on an SDL video driver, the player's input, the main menu
// without its three cheat menus, the settings, a game record and the game control. Made and
// released in the world's scratch Exe folder: the settings write their file as they go.
#include <memory>
#include <string>

class DataDisplay;
class GameControl;
class GameInfo;
class GameSettings;
class UserInput;
namespace platform {
class Menu;
}

struct ShellObjects {
    ShellObjects();
    ~ShellObjects();

    // The display first, on the video driver named (the parameter blocks are read with it).
    void MakeDisplay(const std::string& videoDriver);
    // Then the rest: the display's modes and drivers, the input, the menu, the settings, the
    // record and the control, and the tick's buttons polled from the input.
    void MakeShell();
    // All of them, in the reverse order, their globals (and the high-score board) emptied.
    void Release();

    std::unique_ptr<DataDisplay> display;
    std::unique_ptr<platform::Menu> menu;
    std::unique_ptr<UserInput> input;
    std::unique_ptr<GameSettings> settings;
    std::unique_ptr<GameInfo> record;
    std::unique_ptr<GameControl> control;
};
