/*
 * Builds the window first and then the user interface attached to its handle, and takes them down
 * in the reverse order. Each global pointer is cleared before the object it points to is
 * destroyed, so no global is left dangling after a close.
 */
#include "tools/tvek-shell/ShellWindow.h"

#include "render/display/GlobalInterfaces.h"
#include "render/window/WindowProc.h"
#include "shell/ShellGlobals.h"

ShellWindow OpenShellWindow(ScreenSize size, platform::Menu* menu) {
    ShellWindow shell;
    const ScreenMode mode(1, 16, size, size, size, 0, true, false, 1, false);
    shell.window = std::make_unique<Window>(
        mode, 122, true, [](platform::MainWindow& handle, const platform::WindowMessage& m) {
            WindowProc(handle, m);
            handle.DefaultProcedure(m);
        });
    Globals().window = shell.window.get();
    shell.ui = platform::UserInterface::Attach(*shell.window->Handle());
    // ui is null here, so the menu is not set and gUserInterface keeps its former value.
    if (!shell.ui) return shell;
    gUserInterface = shell.ui.get();
    shell.ui->SetMenu(menu);
    return shell;
}

void CloseShellWindow(ShellWindow& shell) {
    gUserInterface = nullptr;
    shell.ui.reset();
    Globals().window = nullptr;
    shell.window.reset();
}
