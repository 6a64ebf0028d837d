#pragma once
// The game's settings model: one item for every main-menu command the game greys, ticks, removes
// or re-inserts, and one for every choice of the settings dialogs. Every change of an item's state
// is applied to the main menu at once, so the menu bar always shows the model. The model is kept
// in the "options" file between runs; the rest of the game asks it for the handicap, the
// textures, the control type, the joystick buttons, the music volume and the display mode.
//
// Item states: 0 enabled, 1 ticked, 2 removed, 3 removed and ticked, 4 greyed, 5 greyed and
// ticked; a numeric setting (button codes 6 to 14, music volume 15 to 25) keeps its value there.
//
// The "options" file: 34 bytes, 30 fields, written whole and atomically at the end. A file of the
// wrong size, with a flag other than 0 or 1, with no tick or two in a group of choices, or with a
// value out of its range is not used: the defaults stand, as when there is no file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/movies/MovieManager.h"
#include "render/display/ScreenMode.h"
#include "shell/settings/GameSettingItem.h"

namespace platform {
class Menu;
}

inline constexpr std::size_t OPTIONS_SIZE = 34;
inline constexpr const char* OPTIONS_FILE = "options";

class GameSettings final : public MovieSettings {
public:
    explicit GameSettings(platform::Menu* menu);
    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    GameSettingItem* FindGameSettingItem(int identifier);
    bool IsChecked(int identifier);
    void ApplyAll();
    void DisableAll() override;
    void EnableAll() override;

    void SetTexturesAll();
    void SetTexturesSome();
    void SetTexturesNone();
    bool IsTexturesAll() { return IsChecked(1030); }
    bool IsTexturesSome() { return IsChecked(1031); }
    bool IsTexturesNone() { return IsChecked(1032); }
    void SetHandicapHard();
    void SetHandicapMedium();
    void SetHandicapEasy();
    bool IsHandicapHard() { return IsChecked(1050); }
    bool IsHandicapMedium() { return IsChecked(1051); }
    void SetShadingHigh();
    void SetShadingLow();
    bool IsShadingHigh() { return IsChecked(1054); }
    void SetSystemMemoryOn();
    void SetSystemMemoryOff();
    bool IsSystemMemoryOn() { return IsChecked(1037); }
    bool IsSystemMemoryOff() { return IsChecked(1038); }
    void SetAcceleratorOn();
    void SetAcceleratorOff();
    bool IsAcceleratorOn() { return IsChecked(1035); }
    bool IsAcceleratorOff() { return IsChecked(1036); }

    void SetFullScreen(bool on) { SetFlag(1009, on); }
    bool IsFullScreen() { return IsChecked(1009); }
    void SetHighColor(bool on) { SetFlag(1011, on); }
    bool IsHighColor() { return IsChecked(1011); }
    void SetFullScreenSmall(bool on) { SetFlag(1013, on); }
    bool IsFullScreenLarge() { return !IsChecked(1013); }
    void SetWindowSmall(bool on) { SetFlag(1018, on); }
    bool IsWindowLarge() { return !IsChecked(1018); }
    void SetFullScreenHighRes(bool on) { SetFlag(1014, on); }
    void SetWindowHighRes(bool on) { SetFlag(1019, on); }
    void SetFullScreenLowRes(bool on) { SetFlag(1016, on); }
    bool IsFullScreenLowRes() { return IsChecked(1016); }
    void SetWindowLowRes(bool on) { SetFlag(1021, on); }
    bool IsWindowLowRes() { return IsChecked(1021); }
    void SetFullScreenLetterbox(bool on) { SetFlag(1015, on); }
    bool IsFullScreenLetterbox() { return IsChecked(1015); }
    void SetWindowLetterbox(bool on) { SetFlag(1020, on); }
    bool IsWindowLetterbox() { return IsChecked(1020); }

    std::int32_t GetMusicVolume() { return Value(1039); }
    void SetMusicVolume(std::int32_t value) { SetValue(1039, value); }
    std::int32_t GetFireButton() { return Value(1047); }
    void SetFireButton(std::int32_t code) { SetValue(1047, code); }
    std::int32_t GetPlaneButton() { return Value(1049); }
    void SetPlaneButton(std::int32_t code) { SetValue(1049, code); }
    std::int32_t GetElevatorButton() { return Value(1048); }
    void SetElevatorButton(std::int32_t code) { SetValue(1048, code); }

    void SetLevelsAvailable(int n);
    void SetExtrasState(std::int32_t state);
    void SetControlKeyboard();
    void SetControlJoystick();
    void SetControlBoth();
    void ApplyControlType();
    void ApplyMusicVolume();
    // The button code of 1047, 1049 or 1048 as the joystick mask of input button 0, 1 or 2.
    void TranslateGameSettingIntoJoyStick(int identifier);
    void ApplyJoystickButtons();
    // The default mask of input button 0, 1 or 2 as a button code.
    static std::int32_t TranslateJoyStickIntoGameSetting(int button);

    // The options file and the display.
    void SaveOptions();
    void LoadOptions();
    void CheckDisplayDepth(bool fullScreenWanted);
    void GetDisplayMode(std::int32_t& kind, std::int32_t& bitDepth, ScreenSize& screenSize,
                        ScreenSize& displaySize, ScreenSize& renderSize);
    void GetRenderOptions(std::int32_t& textureLevel, bool& hardware, bool& systemMemory,
                          bool& shading);
    void SetHighColorDefaults();
    void SetPaletteDefaults();
    void SetDeviceDefaults();
    bool IsFullScreenForced() const { return fullScreenForced; }

    // The file's bytes for the settings as they stand.
    std::array<std::uint8_t, OPTIONS_SIZE> OptionsBytes();
    // Whether a file's bytes can be taken as they are.
    static bool AreOptionsValid(const std::vector<std::uint8_t>& bytes);
    // Reads valid bytes into the items (the second step of loading).
    void ApplyOptionsBytes(const std::vector<std::uint8_t>& bytes);

    platform::Menu* Menu() const { return menu; }
    const std::vector<std::unique_ptr<GameSettingItem>>& Items() const { return items; }

private:
    void SetFlag(int identifier, bool on);
    std::int32_t Value(int identifier);
    void SetValue(int identifier, std::int32_t value);
    void Tick(int identifier, std::initializer_list<int> others);
    void RedrawMenuBar();

    platform::Menu* menu;
    std::vector<std::unique_ptr<GameSettingItem>> items;
    bool fullScreenForced = false;
};

// The desktop's colour depth in bits per pixel (the display's, 16 without one).
int DesktopBitsPerPixel();
