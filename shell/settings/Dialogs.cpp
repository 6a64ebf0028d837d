/*
 * Runs the game's modal dialogs and turns the player's choices into settings, a screen mode, a
 * game name or a level restart. RunDialog hands a template and a procedure to the user interface,
 * which feeds the procedure the dialog's messages. A procedure checks Deactivated ahead of
 * InitDialog, where it fills its controls, and ahead of the commands, which finish through
 * EndDialog to undo the count StartDialog raised. Choices stay in the controls until they are
 * confirmed, except that ScreenSettingsUpdateControls corrects GameSettings as soon as it runs.
 */
#include "shell/settings/Dialogs.h"

#include <cstring>
#include <sstream>

#include "audio/sound/MonoSound.h"
#include "framework/core/FatalError.h"
#include "framework/sound/MusicControl.h"
#include "platform/input/Input.h"
#include "platform/trace/Trace.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "shell/GameFlow.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellResources.h"
#include "shell/input/UserInput.h"
#include "shell/settings/GameMovies.h"
#include "shell/settings/GameSettings.h"

using platform::Dialog;
using platform::DialogMessage;
using platform::DialogMessageId;
using platform::IDCANCEL;
using platform::IDOK;

// Played while the music volume is dragged.
MonoSound testSound(9, "music", "test", 1.0f);

namespace {

constexpr int EDIT_GAME_NAME = 1058;
constexpr int RESTART_LEVEL = 3;
constexpr int MUSIC_TRACK = 1039;
constexpr int MUSIC_ON = 1056;
constexpr int RESTORE_BUTTONS = 1042;
constexpr int EDIT_ELEVATOR = 1048;
constexpr int EDIT_FIRE = 1047;
constexpr int EDIT_PLANE = 1049;
constexpr std::size_t GAME_NAME_CHARS = 199;
constexpr std::size_t BUTTON_TEXT_CHARS = 19;
constexpr const char* NO_BUTTON = "No Button";

GameSettings& Settings() {
    if (!gGameSettings) FatalError("GameSettings global was not created");
    return *gGameSettings;
}

// The common start of every dialog.
void StartDialog(Dialog& dialog) {
    ++openDialogCount;
    if (Window* window = Globals().window) window->ShowCursorSteadily();
    const platform::ControlRect rect = dialog.Rect();
    const platform::ControlRect owner = dialog.OwnerRect();
    // Centres on the owner: with an owner at x 100 and 640 wide, a dialog 200 wide goes to 100 +
    // 320 - 100 = 320.
    dialog.MoveTo(owner.x + owner.width / 2 - rect.width / 2,
                  owner.y + owner.height / 2 - rect.height / 2);
}

// Both ways out, a button and Deactivated, must end here: calling dialog.End alone would leave
// openDialogCount raised after the dialog is gone.
void EndDialog(Dialog& dialog, int result) {
    --openDialogCount;
    startScreenDialogOpen = 0;
    dialog.End(result);
}

// Switching to another application cancels any dialog.
bool Deactivated(Dialog& dialog, const DialogMessage& message) {
    // Result 0 is the same as Cancel's, so whoever ran the dialog sees a plain cancel.
    if (message.id != DialogMessageId::ActivateApp) return false;
    EndDialog(dialog, 0);
    return true;
}

// Compares the control but not message.code, so every notification from an edit field matches; a
// caller that wants just one kind tests the code itself.
bool IsCommand(const DialogMessage& message, int control) {
    return message.id == DialogMessageId::Command && message.control == control;
}

// A button that only ends the dialog with its result.
bool EndedBy(Dialog& dialog, const DialogMessage& message, int control, int result) {
    if (!IsCommand(message, control)) return false;
    EndDialog(dialog, result);
    return true;
}

// Leaves the caller's mode at its defaults when there is no window or it has no mode yet.
// Otherwise the copy carries over the fields a dialog does not set.
void ScreenModeOfWindow(ScreenMode& mode) {
    if (Window* window = Globals().window)
        if (const ScreenMode* current = window->ScreenSettings()) mode = *current;
}

void RequestScreenMode(const ScreenMode& mode) {
    if (Window* window = Globals().window) window->RequestScreenMode(mode);
}

bool Available(ScreenSize size, int depth) {
    return IsScreenModeAvailable(size, depth);
}

void TakeHandicap(Dialog& dialog) {
    if (dialog.IsChecked(1050)) {
        Settings().SetHandicapHard();
    } else if (dialog.IsChecked(1051)) {
        Settings().SetHandicapMedium();
    } else {
        Settings().SetHandicapEasy();
    }
}

} // namespace

// DialogBox comes back once the dialog has ended, with the result given to EndDialog. Having no
// user interface answers 0, which a caller can't tell from Cancel.
int RunDialog(int id, Dialog* owner, const platform::DialogProcedure& procedure) {
    if (!gUserInterface) return 0;
    platform::Trace("dialog " + std::to_string(id));
    return gUserInterface->DialogBox(GameDialogTemplate(id), owner, procedure);
}

platform::DialogProcedure ProcedureOfDialog(int id) {
    switch (id) {
    case DIALOG_SCREEN_SETTINGS:
        return ScreenSettingsDialogProc;
    case DIALOG_ADVANCED_OPTIONS:
        return AdvancedOptionsDialogProc;
    case DIALOG_MUSIC_VOLUME:
        return MusicVolumeDialogProc;
    case DIALOG_JOYSTICK_BUTTONS:
        return JoystickButtonsDialogProc;
    case DIALOG_HANDICAP:
    case DIALOG_START_HANDICAP:
        return HandicapDialogProc;
    case DIALOG_GAME_NAME:
        return GameNameDialogProc;
    default:
        return ConfirmDialogProc;
    }
}

bool ConfirmDialogProc(Dialog& dialog, const DialogMessage& message) {
    if (Deactivated(dialog, message)) return false;
    if (message.id == DialogMessageId::InitDialog) {
        if (Window* window = Globals().window) window->FlipToGDI();
        StartDialog(dialog);
        return true;
    }
    if (EndedBy(dialog, message, IDOK, 1)) return true;
    if (EndedBy(dialog, message, IDCANCEL, 0)) return true;
    return false;
}

bool GameNameDialogProc(Dialog& dialog, const DialogMessage& message) {
    if (Deactivated(dialog, message)) return false;
    if (message.id == DialogMessageId::InitDialog) {
        StartDialog(dialog);
        dialog.Enable(IDOK, false);
        dialog.SetFocus(EDIT_GAME_NAME);
        // False keeps the focus just set; true would let the system give it to the default
        // control.
        return false;
    }
    if (IsCommand(message, EDIT_GAME_NAME) && message.code == platform::EN_UPDATE) {
        const std::string text = dialog.Text(EDIT_GAME_NAME, GAME_NAME_CHARS + 1);
        if (text.empty()) {
            dialog.Enable(IDOK, false);
        } else if (text == " ") {
            // A name cannot start with a blank.
            dialog.SetText(EDIT_GAME_NAME, "");
            dialog.Enable(IDOK, false);
        } else {
            dialog.Enable(IDOK, true);
        }
        return true;
    }
    if (IsCommand(message, IDOK)) {
        const std::string text = dialog.Text(EDIT_GAME_NAME, GAME_NAME_CHARS);
        if (text.empty()) return true;
        // These nine characters are not allowed in Windows file names. A name such as "a/b" brings
        // up the message, and execution carries on after it with the focus back in the field and
        // the dialog still open.
        if (text.find_first_of("<>:\"/\\|*?") != std::string::npos) {
            std::ostringstream box;
            box << "Invalid character in game name, please use just numbers and letters.";
            ReportFatalError(MESSAGE_TITLE, box);
            dialog.SetFocus(EDIT_GAME_NAME);
            return true;
        }
        // size comes back as the buffer's capacity, from the linked function when there is one and
        // otherwise from the game itself.
        std::size_t size = 0;
        char* buffer = nullptr;
        if (Links().gameNameBuffer) {
            buffer = Links().gameNameBuffer(size);
        } else {
            buffer = CurrentGameNameBuffer(size);
        }
        if (!buffer) FatalError("SetGameName called before gameName allocated");
        // One place is kept for the terminator: with a size of 10, a name of 15 characters is cut
        // to 9 and buffer[9] becomes the zero.
        const std::size_t length = std::min(text.size(), size > 0 ? size - 1 : 0);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        EndDialog(dialog, 1);
        return true;
    }
    if (EndedBy(dialog, message, IDCANCEL, 0)) return true;
    return false;
}

bool HandicapDialogProc(Dialog& dialog, const DialogMessage& message) {
    if (Deactivated(dialog, message)) return false;
    if (message.id == DialogMessageId::InitDialog) {
        StartDialog(dialog);
        const int choice = Settings().IsHandicapHard()     ? 1050
                           : Settings().IsHandicapMedium() ? 1051
                                                           : 1052;
        for (int id : {1050, 1051, 1052})
            dialog.Check(id, id == choice);
        return true;
    }
    if (IsCommand(message, IDOK)) {
        TakeHandicap(dialog);
        EndDialog(dialog, 1);
        return true;
    }
    if (EndedBy(dialog, message, IDCANCEL, 0)) return true;
    if (IsCommand(message, RESTART_LEVEL) && dialog.HasControl(RESTART_LEVEL)) {
        // The confirmation is nested and modal, so openDialogCount goes up once more and back down
        // before this line continues. Any answer but 1 makes no change to the handicap and does
        // not end this dialog.
        if (RunDialog(DIALOG_END_GAME, &dialog, ConfirmDialogProc) != 1) return true;
        // Stored before the restart, so the level that starts again already finds the new
        // handicap.
        TakeHandicap(dialog);
        StopGameMovie();
        if (Links().restartCurrentLevel) {
            Links().restartCurrentLevel();
        } else if (GameFlow* flow = TheGameFlow()) {
            // The scene is set to itself; the second argument is 2 for scene 0 and 0 for the rest,
            // so scene 3 gives SetScene(3, 0).
            const std::int32_t scene = flow->CurrentScene();
            flow->SetScene(scene, scene == 0 ? 2 : 0);
        }
        EndDialog(dialog, 1);
        return true;
    }
    return false;
}

bool MusicVolumeDialogProc(Dialog& dialog, const DialogMessage& message) {
    if (Deactivated(dialog, message)) return false;
    if (message.id == DialogMessageId::InitDialog) {
        TheMusicControl().StopMusic();
        StartDialog(dialog);
        // This dialog stores 15 to 25 for track bar positions 0 to 10, and 15 means off. A stored
        // 22 puts the slider at 7 and ticks the box.
        const std::int32_t volume = Settings().GetMusicVolume();
        dialog.SetTrackBarRange(MUSIC_TRACK, 0, 10);
        dialog.SetTrackBarPosition(MUSIC_TRACK, volume - 15);
        dialog.Check(MUSIC_ON, volume != 15);
        return true;
    }
    if (message.id == DialogMessageId::HScroll) {
        // Moving the slider keeps the box in step and plays a sample, nothing more: position 7
        // plays at power 0.7, position 0 plays nothing. The setting waits for OK.
        const int position = dialog.TrackBarPosition(MUSIC_TRACK);
        if (position == 0) {
            dialog.Check(MUSIC_ON, false);
        } else {
            dialog.Check(MUSIC_ON, true);
            const float power = static_cast<float>(position) * 0.1f;
            if (Links().playTestSound) {
                Links().playTestSound(power);
            } else {
                testSound.PlayNow(0, power);
            }
        }
        return false;
    }
    if (IsCommand(message, MUSIC_ON)) {
        // Ticking the box gives the lowest step above off, not the earlier position, because 0
        // would mean off again.
        dialog.SetTrackBarPosition(MUSIC_TRACK, dialog.IsChecked(MUSIC_ON) ? 1 : 0);
        return true;
    }
    if (IsCommand(message, IDOK)) {
        const int position = dialog.TrackBarPosition(MUSIC_TRACK);
        // Read before SetMusicVolume overwrites it, since tracks are requested only on going from
        // off to on and released only on going from on to off. A change from 18 to 22 does
        // neither.
        const std::int32_t before = Settings().GetMusicVolume();
        if (before == 15 && position != 0) TheMusicControl().RequestTracks();
        if (before != 15 && position == 0) TheMusicControl().ReleaseTracks();
        Settings().SetMusicVolume(position + 15);
        Settings().ApplyMusicVolume();
        TheMusicControl().SetTimerCallback();
        EndDialog(dialog, 1);
        return true;
    }
    if (EndedBy(dialog, message, IDCANCEL, 0)) return true;
    return false;
}

// Maps by exact text: "Button 3" gives 5 + 3 = 8. Anything else, such as "Button 9", is fatal, and
// FatalError must not return because no value follows it.
std::int32_t GetButtonIDFromString(const std::string& text) {
    if (text == NO_BUTTON) return 14;
    for (int n = 1; n <= 8; ++n)
        if (text == "Button " + std::to_string(n)) return 5 + n;
    FatalError("invalid string value in GetButtonIDFromString");
}

std::string GetStringFromButtonID(std::int32_t code) {
    if (code == 14) return NO_BUTTON;
    if (code < 6 || code > 13) FatalError("invalide gamesettingitemstate in GetStringFromButtonID");
    return "Button " + std::to_string(code - 5);
}

bool JoystickButtonsDialogProc(Dialog& dialog, const DialogMessage& message) {
    constexpr int EDITS[] = {EDIT_ELEVATOR, EDIT_FIRE, EDIT_PLANE};
    const auto isEdit = [&EDITS](int id) {
        return id == EDITS[0] || id == EDITS[1] || id == EDITS[2];
    };
    // Before anything else: a button held while an action's field has the focus names it.
    platform::JoystickState state;
    // A failed read counts as no button held, so a missing joystick leaves the fields alone.
    const std::uint32_t buttons =
        platform::Joystick0().Read(state) == platform::JoystickResult::Ok ? state.buttons : 0;
    const int focus = dialog.Focus();
    // The mask keeps to the eight buttons that GetButtonIDFromString accepts and guarantees a set
    // bit, without which the loop would not end.
    if (isEdit(focus) && (buttons & 0xFF) != 0) {
        // The lowest held button wins: bits 2 and 4 set (0x14) stop the loop at 2 and give "Button
        // 3".
        int lowest = 0;
        while (!(buttons & (1u << lowest)))
            ++lowest;
        const std::string text = "Button " + std::to_string(lowest + 1);
        if (dialog.Text(focus, BUTTON_TEXT_CHARS) != text) dialog.SetText(focus, text);
    }
    // After EndDialog more messages may still come. Handling them could end the dialog twice and
    // lower openDialogCount twice.
    if (dialog.HasEnded()) return false;

    if (Deactivated(dialog, message)) return false;
    if (message.id == DialogMessageId::InitDialog) {
        StartDialog(dialog);
        dialog.SetText(EDIT_ELEVATOR, GetStringFromButtonID(Settings().GetElevatorButton()));
        dialog.SetText(EDIT_FIRE, GetStringFromButtonID(Settings().GetFireButton()));
        dialog.SetText(EDIT_PLANE, GetStringFromButtonID(Settings().GetPlaneButton()));
        dialog.CaptureJoystick(10);
        return true;
    }
    if (message.id == DialogMessageId::Command && isEdit(message.control)) {
        // One button never drives two actions.
        const std::string mine = dialog.Text(message.control, BUTTON_TEXT_CHARS);
        // The field that just changed keeps the button. If fire holds "Button 2" and the plane
        // field becomes "Button 2", fire falls back to "No Button", which several fields may
        // share.
        for (int other : EDITS) {
            if (other == message.control) continue;
            const std::string text = dialog.Text(other, BUTTON_TEXT_CHARS);
            if (text != NO_BUTTON && text == mine) dialog.SetText(other, NO_BUTTON);
        }
        return true;
    }
    if (IsCommand(message, RESTORE_BUTTONS)) {
        dialog.SetText(EDIT_ELEVATOR,
                       GetStringFromButtonID(GameSettings::TranslateJoyStickIntoGameSetting(2)));
        dialog.SetText(EDIT_FIRE,
                       GetStringFromButtonID(GameSettings::TranslateJoyStickIntoGameSetting(0)));
        dialog.SetText(EDIT_PLANE,
                       GetStringFromButtonID(GameSettings::TranslateJoyStickIntoGameSetting(1)));
        return true;
    }
    if (IsCommand(message, IDOK)) {
        // All three texts are parsed before the first setter runs, so a text that can't be parsed
        // is fatal while the settings are still untouched.
        const std::int32_t elevator =
            GetButtonIDFromString(dialog.Text(EDIT_ELEVATOR, BUTTON_TEXT_CHARS));
        const std::int32_t fire = GetButtonIDFromString(dialog.Text(EDIT_FIRE, BUTTON_TEXT_CHARS));
        const std::int32_t plane =
            GetButtonIDFromString(dialog.Text(EDIT_PLANE, BUTTON_TEXT_CHARS));
        Settings().SetElevatorButton(elevator);
        Settings().SetFireButton(fire);
        Settings().SetPlaneButton(plane);
        Settings().ApplyJoystickButtons();
        dialog.ReleaseJoystick();
        EndDialog(dialog, 1);
        return true;
    }
    // EndedBy would not do here, as the joystick has to be released first.
    if (IsCommand(message, IDCANCEL)) {
        dialog.ReleaseJoystick();
        EndDialog(dialog, 0);
        return true;
    }
    return false;
}

// Greys the full-screen choices the display can't show and corrects the matching settings at once
// rather than on OK. It only disables, so a caller that wants controls back enables them
// beforehand.
void ScreenSettingsUpdateControls(Dialog& dialog) {
    GameSettings& settings = Settings();
    // Size 1 and size 3 at 8 and 16 bits. d also counts size 1 because a small 16-bit picture can
    // be shown inside a size 1 mode, so b implies d.
    const bool a = Available(1, 8);
    const bool b = Available(1, 16);
    const bool c = Available(3, 8);
    const bool d = Available(3, 16) || Available(1, 16);
    if (settings.IsFullScreenForced()) dialog.Enable(1010, false);
    if (!a) {
        // No full-screen mode at all: every full-screen setting goes off and a window is left as
        // the only choice.
        if (!b && !c && !d) {
            settings.SetFullScreen(false);
            settings.SetHighColor(false);
            settings.SetFullScreenSmall(false);
            settings.SetFullScreenLowRes(false);
            settings.SetFullScreenHighRes(false);
            settings.SetFullScreenLetterbox(false);
            for (int id : {1009, 1011, 1013, 1014, 1016, 1015})
                dialog.Enable(id, false);
            return;
        }
        // No 8-bit mode in either size, so 16 bits is forced and the colour box locked.
        if (!c) {
            settings.SetHighColor(true);
            dialog.Enable(1011, false);
        }
    }
    if (!b && !d) {
        settings.SetHighColor(false);
        dialog.Enable(1011, false);
    }
    if (!a && !b) settings.SetFullScreenSmall(true);
    // Only size 1 at 8 bits remains here, so the test above can't also have forced small.
    if (!c && !d) {
        settings.SetFullScreenSmall(false);
        dialog.Enable(1013, false);
    }
}

// 1009 is full screen and 1010 the window. Full screen has 1011 for high colour, 1013 for small,
// and 1014, 1015 and 1016 for high resolution, letterbox and low resolution; the window has 1018
// for small, and 1019, 1020 and 1021 in the same order.
bool ScreenSettingsDialogProc(Dialog& dialog, const DialogMessage& message) {
    if (Deactivated(dialog, message)) return false;
    GameSettings& settings = Settings();
    const auto enable = [&dialog](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            dialog.Enable(id, on);
    };
    const auto check = [&dialog](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            dialog.Check(id, on);
    };
    if (message.id == DialogMessageId::InitDialog) {
        StartDialog(dialog);
        // Runs before the settings are read, so the ticks below show the corrected values.
        ScreenSettingsUpdateControls(dialog);
        if (settings.IsFullScreen()) {
            check({1009}, true);
            check({1011}, settings.IsHighColor());
            if (settings.IsFullScreenLarge()) {
                check({1013}, false);
                check({settings.IsFullScreenLowRes()      ? 1016
                       : settings.IsFullScreenLetterbox() ? 1015
                                                          : 1014},
                      true);
            } else {
                check({1013}, true);
                check({1014, 1015, 1016}, false);
            }
            check({1018}, false);
            check({1019}, true);
            enable({1019, 1021, 1020, 1018}, false);
        } else {
            check({1010}, true);
            if (settings.IsWindowLarge()) {
                check({1018}, false);
                check({settings.IsWindowLowRes()      ? 1021
                       : settings.IsWindowLetterbox() ? 1020
                                                      : 1019},
                      true);
            } else {
                check({1018}, true);
                check({1019, 1020, 1021}, false);
            }
            check({1013}, false);
            check({1014, 1011}, true);
            enable({1011, 1014, 1016, 1015, 1013}, false);
        }
        return true;
    }
    if (message.id != DialogMessageId::Command) return false;
    switch (message.control) {
    case 1009:
        // Everything is enabled first and the unavailable controls are greyed again after; the
        // other order would offer modes the display lacks.
        enable({1011, 1014, 1016, 1015, 1013}, true);
        ScreenSettingsUpdateControls(dialog);
        enable({1019, 1021, 1020, 1018}, false);
        return false;
    case 1010:
        enable({1011, 1014, 1016, 1015, 1013}, false);
        enable({1019, 1021, 1020, 1018}, true);
        ScreenSettingsUpdateControls(dialog);
        return false;
    case 1011:
        // Small depends on the depth. Where the chosen depth lacks it, the box is cleared and
        // greyed; where that depth has no size 1 mode, the box is ticked, since small is all that
        // is left.
        if (dialog.IsChecked(1011)) {
            if (!Available(3, 16) && !Available(1, 16)) {
                check({1013}, false);
                enable({1013}, false);
            } else {
                enable({1013}, true);
            }
            if (!Available(1, 16)) check({1013}, true);
        } else {
            if (!Available(3, 8)) {
                check({1013}, false);
                enable({1013}, false);
            } else {
                enable({1013}, true);
            }
            if (!Available(1, 8)) check({1013}, true);
        }
        return true;
    case 1013:
        if (Available(3, 16) || Available(1, 16)) {
            enable({1011}, true);
        } else {
            check({1011}, false);
            enable({1011}, false);
        }
        // Small and the three larger choices exclude each other by hand, here and in the cases
        // below.
        check({1014, 1015, 1016}, false);
        return true;
    case 1014:
    case 1015:
    case 1016:
        check({1013}, false);
        return true;
    case 1018:
        check({1019, 1020, 1021}, false);
        return true;
    case 1019:
    case 1020:
    case 1021:
        check({1018}, false);
        return true;
    case IDOK: {
        ScreenMode mode;
        ScreenModeOfWindow(mode);
        const auto sizes = [&mode](ScreenSize screen, ScreenSize display, ScreenSize render) {
            mode.screenSize = screen;
            mode.displaySize = display;
            mode.renderSize = render;
        };
        // A window is stored as high colour at 16 bits whatever 1011 shows.
        if (!dialog.IsChecked(1009)) {
            mode.kind = 1;
            mode.bitDepth = 16;
            settings.SetFullScreen(false);
            settings.SetHighColor(true);
            if (dialog.IsChecked(1018)) {
                settings.SetWindowSmall(true);
                sizes(3, 3, 3);
            } else {
                // Exactly one of the three is set; low resolution is what remains when neither
                // 1019 nor 1020 is ticked.
                const bool high = dialog.IsChecked(1019);
                const bool letterbox = !high && dialog.IsChecked(1020);
                settings.SetWindowSmall(false);
                settings.SetWindowHighRes(high);
                settings.SetWindowLetterbox(letterbox);
                settings.SetWindowLowRes(!high && !letterbox);
                if (high) {
                    sizes(1, 1, 1);
                } else if (letterbox) {
                    sizes(4, 4, 4);
                } else {
                    // Low resolution lowers only the render size: drawn at size 3, shown in a size
                    // 1 display.
                    sizes(1, 1, 3);
                }
            }
        } else {
            const bool highColor = dialog.IsChecked(1011);
            mode.kind = 2;
            mode.bitDepth = highColor ? 16 : 8;
            settings.SetFullScreen(true);
            settings.SetHighColor(highColor);
            if (dialog.IsChecked(1013)) {
                settings.SetFullScreenSmall(true);
                // A 320 x 240 display mode where one exists at 16 bits, even for 8 bits.
                sizes(Available(3, 16) ? 3 : 1, 3, 3);
            } else {
                const bool high = dialog.IsChecked(1014);
                const bool letterbox = !high && dialog.IsChecked(1015);
                settings.SetFullScreenSmall(false);
                settings.SetFullScreenHighRes(high);
                settings.SetFullScreenLetterbox(letterbox);
                settings.SetFullScreenLowRes(!high && !letterbox);
                if (high) {
                    sizes(1, 1, 1);
                } else if (letterbox) {
                    sizes(1, 4, 4);
                } else {
                    sizes(1, 1, 3);
                }
            }
        }
        RequestScreenMode(mode);
        EndDialog(dialog, 1);
        return true;
    }
    case IDCANCEL:
        return EndedBy(dialog, message, IDCANCEL, 0);
    default:
        return false;
    }
}

bool AdvancedOptionsDialogProc(Dialog& dialog, const DialogMessage& message) {
    if (Deactivated(dialog, message)) return false;
    GameSettings& settings = Settings();
    if (message.id == DialogMessageId::InitDialog) {
        StartDialog(dialog);
        dialog.Enable(1035, false);
        dialog.Enable(1036, false);
        dialog.Check(settings.IsTexturesSome()  ? 1031
                     : settings.IsTexturesAll() ? 1030
                                                : 1032,
                     true);
        dialog.Check(settings.IsSystemMemoryOn() ? 1037 : 1038, true);
        dialog.Check(settings.IsShadingHigh() ? 1054 : 1055, true);
        return true;
    }
    if (IsCommand(message, IDOK)) {
        ScreenMode mode;
        ScreenModeOfWindow(mode);
        const bool systemMemory = dialog.IsChecked(1037);
        // A field of the mode is written only if its setting changes, so for the rest the window's
        // present values go back to it unchanged.
        if (systemMemory != settings.IsSystemMemoryOn()) {
            systemMemory ? settings.SetSystemMemoryOn() : settings.SetSystemMemoryOff();
            mode.systemMemory = systemMemory;
        }
        const bool hardware = dialog.IsChecked(1035);
        if (hardware != settings.IsAcceleratorOn()) {
            hardware ? settings.SetAcceleratorOn() : settings.SetAcceleratorOff();
            mode.hardware = hardware;
        }
        const bool shading = dialog.IsChecked(1054);
        if (shading != settings.IsShadingHigh()) {
            shading ? settings.SetShadingHigh() : settings.SetShadingLow();
            mode.shading = shading;
        }
        // Both sides are reduced to a control id so that one comparison finds a change. The
        // texture level rises as textures are dropped: 0 for all, 1 for some, 2 for none.
        const int textures = dialog.IsChecked(1031) ? 1031 : dialog.IsChecked(1030) ? 1030 : 1032;
        const int stored = settings.IsTexturesSome()  ? 1031
                           : settings.IsTexturesAll() ? 1030
                                                      : 1032;
        if (textures != stored) {
            if (textures == 1031) {
                settings.SetTexturesSome();
                mode.textureLevel = 1;
            } else if (textures == 1030) {
                settings.SetTexturesAll();
                mode.textureLevel = 0;
            } else {
                settings.SetTexturesNone();
                mode.textureLevel = 2;
            }
        }
        // Set on each OK, and the mode is requested even when no choice changed.
        mode.colorModel = 1;
        RequestScreenMode(mode);
        EndDialog(dialog, 1);
        return true;
    }
    if (EndedBy(dialog, message, IDCANCEL, 0)) return true;
    return false;
}
