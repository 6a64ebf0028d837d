#pragma once
// The game's window for a verb of tvek-shell: windowed at a screen size, with the game's window
// procedure, the menu and the user interface, registered as the game's own (Globals().window,
// gUserInterface) until it is closed.
#include <memory>

#include "platform/ui/UserInterface.h"
#include "render/display/ScreenMode.h"
#include "render/window/Window.h"

struct ShellWindow {
    std::unique_ptr<Window> window;
    std::unique_ptr<platform::UserInterface> ui; // null when nothing can be drawn (no font)
};

ShellWindow OpenShellWindow(ScreenSize size, platform::Menu* menu);
void CloseShellWindow(ShellWindow& shell);
