/*
 * Runs the title screen as a small state machine around pendingLayout: a command that changes the
 * layout removes the old buttons and stores the new layout's number, and the next CreateButtons
 * builds it and resets the number to 0. The buttons array records which buttons exist; keys,
 * repainting and removal all go by it. Keys are turned into button numbers and run through
 * DoCommand. The flag startScreenDialogOpen is held at 1 around each dialog, so input arriving
 * meanwhile cannot start a second command.
 */
#include "shell/screens/StartScreen.h"

#include "platform/ui/UserInterface.h"
#include "render/display/GlobalInterfaces.h"
#include "render/images/WindowImage.h"
#include "shell/GameFlow.h"
#include "shell/ScreenDrawing.h"
#include "shell/ShellGlobals.h"
#include "shell/records/GameInfo.h"
#include "shell/settings/Dialogs.h"
#include "shell/settings/GameMovies.h"
#include "shell/settings/GameSettings.h"

namespace {

WindowImage startup(51, "icons", "startup", 640, 480, 8, 0);

struct StartButton {
    const char* label;
    int layout;
    int x;
    int y; // before the desktop's offset
    int width;
};

// A row's index is its command number, which OnKey and DoCommand switch on, so rows cannot be
// reordered alone. The accents are single-byte codes. Two labels are split after \xE9 because a
// hex escape takes every hex digit that follows, and the "c" or "e" would be read as part of it.
const StartButton BUTTONS[START_BUTTONS] = {{"Nouveau", 1, 10, 440, 100},
                                            {"Charger", 1, 270, 440, 100},
                                            {"Quitter", 1, 530, 440, 100},
                                            {"Retour", 2, 7, 395, 200},
                                            {"Handicap", 2, 7, 440, 200},
                                            {"Param\xE8tres de l'\xE9"
                                             "cran",
                                             2, 220, 440, 200},
                                            {"Options avanc\xE9"
                                             "es",
                                             2, 433, 440, 200},
                                            {"Jouer", 2, 433, 395, 200},
                                            {"Aide", 2, 220, 395, 200}};
constexpr int BUTTON_HEIGHT = 38;

constexpr std::uint32_t KEY_ENTER = 0x0D;

} // namespace

StartScreen& TheStartScreen() {
    static StartScreen screen;
    return screen;
}

WindowImage& StartupImage() {
    return startup;
}

void DrawStartScreen(bool force) {
    StartScreen& screen = TheStartScreen();
    // Leaves redrawPending set, so a redraw asked for during a dialog happens after it.
    if (startScreenDialogOpen) return;
    if (!force && !screen.redrawPending) return;
    screen.redrawPending = 0;
    DrawPictureOnce(startup);
}

void StartScreen::CreateButtons() {
    if (!pendingLayout) return;
    if (gGameSettings) gGameSettings->DisableAll();
    // The pending layout is kept here, so a later turn tries again once the window and the
    // interface exist.
    if (!Globals().window || !gUserInterface) {
        buttons.fill(false);
        return;
    }
    // Button 0 belongs to layout 1 and button 3 to layout 2, so these two tell whether either
    // layout is still up.
    if (buttons[0] || buttons[3]) return;
    const platform::DisplayDevice* display = Globals().directDraw.get();
    // This goes by the desktop's height, while the labels go by the display's. On a 480-pixel
    // desktop the row at 440 moves up to 400, before scaling.
    const int off = display && display->DesktopHeight() == 480 ? 40 : 0;
    const bool tall = DisplayHeight() == 480;
    for (int command = 0; command < START_BUTTONS; ++command) {
        const StartButton& b = BUTTONS[command];
        if (b.layout != pendingLayout) continue;
        const char* label = b.label;
        if (!tall && command == 5) label = "Ecran";
        if (!tall && command == 6) label = "Options";
        gUserInterface->AddPushButton(
            command, label,
            {ScaleX(b.x), ScaleY(b.y - off), ScaleX(b.width), ScaleY(BUTTON_HEIGHT)});
        buttons[command] = true;
    }
    pendingLayout = 0;
}

// The counterpart of the DisableAll in CreateButtons. The menu is enabled even when no button is
// left to remove, which is why DestroyButtonsIfShown checks first.
void StartScreen::DestroyButtons() {
    if (gGameSettings) gGameSettings->EnableAll();
    for (int command = 0; command < START_BUTTONS; ++command) {
        if (!buttons[command]) continue;
        if (gUserInterface) gUserInterface->RemoveControl(command);
        buttons[command] = false;
    }
}

void StartScreen::DestroyButtonsIfShown() {
    for (bool exists : buttons)
        if (exists) {
            DestroyButtons();
            return;
        }
}

void StartScreen::Repaint() {
    for (bool exists : buttons)
        if (exists && gUserInterface) {
            gUserInterface->Update();
            return;
        }
}

bool StartScreen::OnKey(std::uint32_t key) {
    if (startScreenDialogOpen) return false;
    int command = -1;
    // Only the low byte counts. The letters are capitals, which equal the Windows virtual-key
    // codes; a character 'n' (0x6E) matches nothing.
    switch (key & 0xFF) {
    case KEY_ENTER:
        command = buttons[0] ? 0 : 7;
        break;
    case 'N':
        command = 0;
        break;
    case 'C':
        command = 1;
        break;
    case 'Q':
        command = 2;
        break;
    case 'R':
        command = 3;
        break;
    case 'H':
        command = 4;
        break;
    case 'P':
        command = 5;
        break;
    case 'O':
    case 'A':
        command = 6;
        break;
    case 'J':
        command = 7;
        break;
    case 'I':
        command = 8;
        break;
    default:
        return false;
    }
    // A key works only while its button exists: 'J' does nothing in the first layout.
    if (!buttons[command]) return false;
    DoCommand(static_cast<std::uint32_t>(command));
    return true;
}

bool StartScreen::DoCommand(std::uint32_t command) {
    if (startScreenDialogOpen) return false;
    const auto showLayout = [this](std::uint16_t layout) {
        DestroyButtons();
        pendingLayout = layout;
        redrawPending = 1;
    };
    switch (command & 0xFFFF) {
    case 0:
        startScreenDialogOpen = 1;
        if (NewGame(gGameSettings)) showLayout(2);
        startScreenDialogOpen = 0;
        break;
    case 1: {
        startScreenDialogOpen = 1;
        const std::int32_t level = LoadGame(gGameSettings);
        if (level != -1) {
            StopGameMovie();
            if (GameFlow* flow = TheGameFlow()) {
                // Levels 0 and 8 start the same way as the play button, SetScene(0, 2); level 3
                // gives SetScene(3, 0). A result of -1 leaves the buttons as they are.
                if (level == 0 || level == 8) {
                    flow->SetScene(0, 2);
                } else {
                    flow->SetScene(level, 0);
                }
            }
            DestroyButtons();
        }
        startScreenDialogOpen = 0;
        break;
    }
    case 2:
        if (Links().exitGame) Links().exitGame(0);
        break;
    case 3:
        if (currentGameInfo) currentGameInfo->DeleteFile();
        showLayout(1);
        break;
    case 4:
        startScreenDialogOpen = 1;
        RunDialog(DIALOG_START_HANDICAP, nullptr, HandicapDialogProc);
        startScreenDialogOpen = 0;
        break;
    case 5:
        startScreenDialogOpen = 1;
        // Button places are scaled when created, so after a result of 1 they are rebuilt for the
        // display size then in force.
        if (RunDialog(DIALOG_SCREEN_SETTINGS, nullptr, ScreenSettingsDialogProc) == 1)
            showLayout(2);
        startScreenDialogOpen = 0;
        break;
    case 6:
        startScreenDialogOpen = 1;
        RunDialog(DIALOG_ADVANCED_OPTIONS, nullptr, AdvancedOptionsDialogProc);
        showLayout(2);
        startScreenDialogOpen = 0;
        break;
    case 7:
        StopGameMovie();
        if (GameFlow* flow = TheGameFlow()) flow->SetScene(0, 2);
        DestroyButtons();
        break;
    case 8:
        if (gUserInterface) gUserInterface->ShowHelp("..\\help\\tvekhelp.hlp", 0);
        break;
    default:
        break;
    }
    return false;
}
