/*
 * Holds the one record of display and sound interfaces, creates them, releases them in reverse
 * order and checks at process exit that nothing is left.
 */
#include "render/display/GlobalInterfaces.h"

#include <cstdlib>

#include "framework/core/FatalError.h"
#include "platform/window/MainWindow.h"

GlobalInterfaces& Globals() {
    // Never deleted, so CheckWindowGlobalsReleased can still read it at exit.
    static auto* record = new GlobalInterfaces;
    return *record;
}

void CreateGlobalInterfaces(GlobalInterfaces& record, platform::DisplaySettings settings,
                            platform::SoundCardSettings sound) {
    int width = 0, height = 0;
    platform::DesktopSize(width, height);
    // A zero or negative size leaves the desktop size already in settings.
    if (width > 0 && height > 0) {
        settings.desktopWidth = width;
        settings.desktopHeight = height;
    }
    record.directDraw = std::make_unique<platform::DisplayDevice>(std::move(settings));
    record.directSound = std::make_unique<platform::SoundCard>(sound);
}

void ReleaseGlobalInterfaces(GlobalInterfaces& record) {
    record.directSound.reset();
    record.directDraw.reset();
}

void CheckWindowGlobalsReleased() {
    const GlobalInterfaces& record = Globals();
    if (record.directDraw || record.directSound) FatalError("global interfaces not destroyed");
    if (record.window || record.windowHandle) FatalError("global window not destroyed");
}

void InitWindowGlobals() {
    // Assigning an empty record destroys any interfaces the old one still owns; the window
    // pointers are only cleared.
    Globals() = GlobalInterfaces{};
    std::atexit(CheckWindowGlobalsReleased);
}
