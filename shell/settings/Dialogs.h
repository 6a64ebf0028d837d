#pragma once
// The game's modal dialogs and their procedures. Every procedure raises openDialogCount when its
// dialog starts, shows the cursor and centres the dialog on its owner; when the dialog ends, by
// a button or because the player switched to another application (which cancels it), it lowers
// the count and clears startScreenDialogOpen. The settings dialogs read their choices from
// GameSettings and store them back on OK; the screen dialogs then ask the window for a new mode.
#include <cstdint>
#include <string>

#include "platform/ui/UserInterface.h"

inline constexpr int DIALOG_SCREEN_SETTINGS = 111;
inline constexpr int DIALOG_NEW_GAME = 112;
inline constexpr int DIALOG_OVERWRITE = 113;
inline constexpr int DIALOG_QUIT_LEVEL = 114;
inline constexpr int DIALOG_ADVANCED_OPTIONS = 115;
inline constexpr int DIALOG_MUSIC_VOLUME = 116;
inline constexpr int DIALOG_JOYSTICK_BUTTONS = 117;
inline constexpr int DIALOG_LOAD_GAME = 118;
inline constexpr int DIALOG_HANDICAP = 123;
inline constexpr int DIALOG_START_HANDICAP = 125;
inline constexpr int DIALOG_GAME_NAME = 126;
inline constexpr int DIALOG_END_GAME = 128;
inline constexpr int DIALOG_QUIT = 129;

// Runs the dialog template with the procedure, owned by `owner` (nullptr: the game window), and
// answers its result; 0 when the game has no user interface to show it in.
int RunDialog(int id, platform::Dialog* owner, const platform::DialogProcedure& procedure);
// The procedure the game gives each of its dialogs.
platform::DialogProcedure ProcedureOfDialog(int id);

bool ConfirmDialogProc(platform::Dialog& dialog, const platform::DialogMessage& message);
bool GameNameDialogProc(platform::Dialog& dialog, const platform::DialogMessage& message);
bool HandicapDialogProc(platform::Dialog& dialog, const platform::DialogMessage& message);
bool MusicVolumeDialogProc(platform::Dialog& dialog, const platform::DialogMessage& message);
bool JoystickButtonsDialogProc(platform::Dialog& dialog, const platform::DialogMessage& message);
bool ScreenSettingsDialogProc(platform::Dialog& dialog, const platform::DialogMessage& message);
bool AdvancedOptionsDialogProc(platform::Dialog& dialog, const platform::DialogMessage& message);
void ScreenSettingsUpdateControls(platform::Dialog& dialog);

// "Button 1" to "Button 8" are the codes 6 to 13, "No Button" 14.
std::int32_t GetButtonIDFromString(const std::string& text);
std::string GetStringFromButtonID(std::int32_t code);
