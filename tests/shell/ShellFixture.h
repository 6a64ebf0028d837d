#pragma once
// The game shell's world for one test: a scratch install tree, its Exe folder the current
// directory (where "options" lies), a display of a chosen desktop depth and modes, a joystick and
// keyboard the test holds, and, when asked, the settings, the game window with its user interface,
// and a scripted run of a dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempTree.h"
#include "framework/sound/MusicControl.h"
#include "platform/input/Input.h"
#include "platform/ui/UserInterface.h"
#include "render/display/D3DDrivers.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellResources.h"
#include "shell/input/UserInput.h"
#include "shell/settings/Dialogs.h"
#include "shell/settings/GameSettings.h"

class FakeJoystick : public platform::JoystickDevice {
public:
    platform::JoystickResult Capabilities(platform::JoystickCaps& caps) override {
        if (!plugged) return platform::JoystickResult::Unplugged;
        caps.axes = axes;
        caps.hasRudder = rudder;
        caps.buttons = 8;
        return platform::JoystickResult::Ok;
    }
    platform::JoystickResult Read(platform::JoystickState& out) override {
        if (broken) return platform::JoystickResult::Error;
        if (!plugged) return platform::JoystickResult::Unplugged;
        out = state;
        return platform::JoystickResult::Ok;
    }
    bool plugged = true;
    bool broken = false;
    int axes = 3;
    bool rudder = true;
    platform::JoystickState state;
};

// One step of a scripted dialog: run once per turn of the dialog's loop.
using DialogStep = std::function<void(platform::Dialog& dialog, platform::MainWindow& window)>;

class ShellFixture : public testing::Test {
protected:
    void SetUp() override {
        tree = std::make_unique<TempTree>();
        platform::SetKeyStateSource([this](std::uint32_t key) { return keys.count(key) != 0; });
        platform::InstallJoystick(&joystick);
        TheMusicRecorder().ClearLog();
    }

    void TearDown() override {
        platform::UserInterface::SetNestedLoopObserver(nullptr);
        platform::SetStandaloneBoxAnswerer(nullptr);
        CloseWindow();
        settings.reset();
        gGameSettings = nullptr;
        input.reset();
        gUserInput = nullptr;
        Links() = ShellLinks{};
        openDialogCount = 0;
        startScreenDialogOpen = 0;
        platform::InstallJoystick(nullptr);
        platform::SetKeyStateSource(nullptr);
        FreeDisplayModes();
        ReleaseGlobalInterfaces(Globals());
        tree.reset();
    }

    // The display: the desktop's depth and the full-screen modes it offers (w, h, bits).
    void Display(int depth = 16, std::vector<platform::DisplayModeInfo> modes =
                                     platform::DisplaySettings::DefaultDisplayModes()) {
        platform::DisplaySettings display;
        display.desktopBitsPerPixel = depth;
        display.modes = std::move(modes);
        Globals().directDraw = std::make_unique<platform::DisplayDevice>(display);
        EnumerateDisplayModes(Globals().directDraw.get());
        EnumerateD3DDrivers();
    }

    // UserInput and GameSettings as the game's start makes them.
    void Start(bool joystickPlugged = false) {
        if (!Globals().directDraw) Display();
        joystick.plugged = joystickPlugged;
        input = std::make_unique<UserInput>();
        gUserInput = input.get();
        menu = LoadGameMenu(MAIN_MENU);
        for (int position : {7, 6, 5})
            menu->RemoveByPosition(position);
        settings = std::make_unique<GameSettings>(menu.get());
        gGameSettings = settings.get();
    }

    // The game's window, windowed at 640 x 480 (or another screen size, with a display and render
    // size of its own when one is given), with its menu and user interface.
    void OpenWindow(ScreenSize size = 1, ScreenSize displaySize = 0) {
        const ScreenSize display = displaySize ? displaySize : size;
        const ScreenMode mode(1, 16, size, display, display, 0, true, false, 1, false);
        window = std::make_unique<Window>(
            mode, 122, true,
            [this](platform::MainWindow& handle, const platform::WindowMessage& message) {
                received.push_back(message);
                WindowProc(handle, message);
                handle.DefaultProcedure(message);
            });
        Globals().window = window.get();
        ui = platform::UserInterface::Attach(*window->Handle());
        ASSERT_NE(ui, nullptr);
        gUserInterface = ui.get();
        ui->SetMenu(menu.get());
        ui->Update();
    }

    void CloseWindow() {
        gUserInterface = nullptr;
        ui.reset();
        Globals().window = nullptr;
        window.reset();
        Globals().windowHandle = nullptr;
    }

    // Runs the dialog with its game procedure; the steps run one per turn, then the dialog must
    // have ended (a turn limit keeps a broken script from hanging).
    int RunScripted(int id, std::vector<DialogStep> steps, platform::Dialog* owner = nullptr) {
        std::size_t next = 0;
        int turns = 0;
        platform::UserInterface::SetNestedLoopObserver([&](platform::UserInterface& face) {
            platform::Dialog* dialog = face.OpenDialog();
            if (!dialog || face.Window().HasPostedMessages()) return;
            if (++turns > 2000) {
                ADD_FAILURE() << "dialog " << id << " did not end";
                face.Window().Post({platform::MessageId::Close, 0, 0, 0});
                return;
            }
            if (next >= steps.size()) return;
            again = false;
            steps[next](*dialog, face.Window());
            if (!again) ++next;
        });
        const int result = RunDialog(id, owner, ProcedureOfDialog(id));
        platform::UserInterface::SetNestedLoopObserver(nullptr);
        EXPECT_EQ(next, steps.size()) << "dialog " << id << " ended before its script";
        return result;
    }

    static DialogStep Click(int control) {
        return [control](platform::Dialog& dialog, platform::MainWindow& window) {
            const platform::ControlRect r = dialog.ControlRectOf(control);
            ASSERT_GT(r.width, 0) << "no control " << control;
            const int x = r.x + r.width / 2, y = r.y + r.height / 2;
            window.Post({platform::MessageId::LeftButtonDown, 0, x, y});
            window.Post({platform::MessageId::LeftButtonUp, 0, x, y});
        };
    }
    static DialogStep Key(std::uint32_t key) {
        return [key](platform::Dialog&, platform::MainWindow& window) {
            window.Post({platform::MessageId::KeyDown, key, 0, 0});
            window.Post({platform::MessageId::KeyUp, key, 0, 0});
        };
    }
    static DialogStep Type(const std::string& text) {
        return [text](platform::Dialog&, platform::MainWindow& window) {
            for (char c : text)
                window.Post({platform::MessageId::Char, static_cast<unsigned char>(c), 0, 0});
        };
    }
    static DialogStep Deactivate() {
        return [](platform::Dialog&, platform::MainWindow& window) {
            window.Post({platform::MessageId::ActivateApp, 0, 0, 0});
        };
    }
    static DialogStep Idle() {
        return [](platform::Dialog&, platform::MainWindow&) {};
    }
    // Waits, turn after turn, until the control shows the text.
    DialogStep AwaitText(int control, std::string text) {
        return [this, control, text](platform::Dialog& dialog, platform::MainWindow&) {
            again = dialog.Text(control, 255) != text;
        };
    }
    static DialogStep Check(std::function<void(platform::Dialog&)> check) {
        return [check](platform::Dialog& dialog, platform::MainWindow&) { check(dialog); };
    }

    std::unique_ptr<TempTree> tree;
    std::set<std::uint32_t> keys;
    FakeJoystick joystick;
    std::unique_ptr<platform::Menu> menu;
    std::unique_ptr<UserInput> input;
    std::unique_ptr<GameSettings> settings;
    std::unique_ptr<Window> window;
    std::unique_ptr<platform::UserInterface> ui;
    std::vector<platform::WindowMessage> received;
    bool again = false; // the step runs once more next turn
};
