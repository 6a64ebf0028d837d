/*
 * Defines the shell's shared state; Links() builds its table on first use and never deletes it.
 */
#include "shell/ShellGlobals.h"

UserInput* gUserInput = nullptr;
GameSettings* gGameSettings = nullptr;
platform::UserInterface* gUserInterface = nullptr;
std::uint16_t openDialogCount = 0;
std::uint8_t startScreenDialogOpen = 0;

ShellLinks& Links() {
    static auto* links = new ShellLinks;
    return *links;
}
