#pragma once
// The game's main window as the tools and benchmarks open it: the display interfaces and their
// list of modes, then the window in the mode asked for, made the process's window; all closed
// again in the reverse order, as the game closes them.
#include "platform/window/MainWindow.h"
#include "render/display/ScreenMode.h"

#include <memory>

class Window;

class ToolWindow {
public:
    // The window is made only when the display offers the mode: a window always, full screen
    // only in a size and depth the display lists.
    ToolWindow(const ScreenMode& mode, platform::WindowProcedure procedure);
    ~ToolWindow();
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    // Null when the display does not offer the mode.
    Window* Get() const { return window.get(); }

private:
    std::unique_ptr<Window> window;
};
