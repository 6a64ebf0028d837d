/*
 * Fills the shared Globals() with the display interfaces and the window, and empties it again.
 * When full screen lacks the mode, the window stays null, yet the interfaces and mode list are
 * open and the destructor still releases them.
 */
#include "toolkit/ToolWindow.h"

#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"

ToolWindow::ToolWindow(const ScreenMode& mode, platform::WindowProcedure procedure) {
    CreateGlobalInterfaces(Globals());
    EnumerateDisplayModes(Globals().directDraw.get());
    if (mode.kind == 2 && !IsScreenModeAvailable(mode.screenSize, mode.bitDepth)) return;
    window = std::make_unique<Window>(mode, 0, false, std::move(procedure));
    Globals().window = window.get();
}

ToolWindow::~ToolWindow() {
    Globals().window = nullptr;
    window.reset();
    Globals().windowHandle = nullptr;
    FreeDisplayModes();
    ReleaseGlobalInterfaces(Globals());
}
