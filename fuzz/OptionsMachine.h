#pragma once
// The machine and the start the "options" file is loaded on, shared by its fuzz target and the
// seeds. One byte stands for the machine: bits 0-1 the desktop's depth (16, 8, 32, 16), bit 2 a
// joystick plugged, bit 3 a display offering only 640 x 480 in 256 colours.
#include "platform/input/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInterface.h"
#include "render/display/D3DDrivers.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellResources.h"
#include "shell/input/UserInput.h"
#include "shell/settings/GameSettings.h"

#include <memory>

namespace fuzz {

class StandInJoystick : public platform::JoystickDevice {
public:
    platform::JoystickResult Capabilities(platform::JoystickCaps& caps) override {
        caps.axes = 3;
        caps.hasRudder = true;
        caps.buttons = 8;
        return Answer();
    }
    platform::JoystickResult Read(platform::JoystickState& state) override {
        state = platform::JoystickState{};
        return Answer();
    }
    bool plugged = false;

private:
    platform::JoystickResult Answer() const {
        return plugged ? platform::JoystickResult::Ok : platform::JoystickResult::Unplugged;
    }
};

// Sets up the display and the joystick the machine byte gives; the 32-bit desktop's warning is
// answered OK.
inline void SetMachine(unsigned machine) {
    static StandInJoystick joystick;
    platform::InstallJoystick(&joystick);
    platform::SetStandaloneBoxAnswerer(
        [](const platform::BoxView&) { return platform::BoxResult::Ok; });
    static const int DEPTHS[] = {16, 8, 32, 16};
    platform::DisplaySettings display;
    display.desktopBitsPerPixel = DEPTHS[machine & 3];
    if (machine & 8) display.modes = {{640, 480, 8}};
    Globals().directDraw = std::make_unique<platform::DisplayDevice>(display);
    EnumerateDisplayModes(Globals().directDraw.get());
    EnumerateD3DDrivers();
    joystick.plugged = (machine & 4) != 0;
}

inline void EndMachine() {
    gGameSettings = nullptr;
    gUserInput = nullptr;
    FreeDisplayModes();
    ReleaseGlobalInterfaces(Globals());
}

// The start's input, menu and settings; the settings load "options" as they are built and save
// it as they end.
struct Start {
    UserInput input;
    std::unique_ptr<platform::Menu> menu = LoadGameMenu(MAIN_MENU);
    std::unique_ptr<GameSettings> settings;

    Start() {
        gUserInput = &input;
        // The game starts without the three cheat menus.
        for (int position : {7, 6, 5})
            menu->RemoveByPosition(position);
        settings = std::make_unique<GameSettings>(menu.get());
        gGameSettings = settings.get();
    }
    ~Start() {
        settings.reset();
        gGameSettings = nullptr;
        gUserInput = nullptr;
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;
};

} // namespace fuzz
