/*
 * Builds the item list from two fixed tables and turns requests for levels, controls or dialog
 * choices into state changes on items found by identifier. The setters touch the model and,
 * through SetState, the menu; the Apply and Translate methods then carry ticks and values on to
 * gUserInput and the music. The items must exist before LoadOptions, which looks them up, and the
 * destructor writes the settings back. The choices of one group have to change together, or the
 * saved file may be refused at the next start.
 */
#include "shell/settings/GameSettings.h"

#include "framework/core/FatalError.h"
#include "framework/sound/MusicControl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInterface.h"
#include "shell/ShellGlobals.h"
#include "shell/input/UserInput.h"

namespace {

// The state is just a starting value, which LoadOptions may replace before ApplyAll pushes it to
// the menu.
struct ItemRow {
    std::uint16_t identifier;
    std::int32_t state;
    const char* label;
};

// The menu items in menu order; each is re-inserted before the item of the next row.
constexpr ItemRow MENU_ITEMS[] = {
    {40091, 0, "New Game..."},
    {40092, 0, "Load Saved Game..."},
    {40164, 0, "Cumulative"},
    {40143, 0, "Garage"},
    {40144, 0, "Dozovo's Ducts"},
    {40145, 0, "Dad's Workshop"},
    {40146, 0, "The Living Room"},
    {40147, 0, "Davur's Room"},
    {40148, 0, "Mom's Kitchen"},
    {40149, 0, "The Hallway"},
    {40150, 2, "The Attic"},
    {40161, 4, ""},
    {40093, 0, "Exit"},
    {40128, 4, ""},
    {40179, 0, "Handicap..."},
    {40156, 0, "Keyboard"},
    {40157, 0, "Joystick"},
    {40158, 1, "Both"},
    {40171, 0, "Customize Joystick Buttons..."},
    {40162, 4, ""},
    {40099, 0, "Music Volume..."},
    {40139, 0, "Screen Settings..."},
    {40165, 0, "Advanced Options..."},
    {40129, 4, ""},
    {40198, 0, "Restart Current Level"},
    {40101, 0, "The Garage"},
    {40102, 4, "Dozovo's Ducts"},
    {40103, 4, "Dad's Workshop"},
    {40104, 4, "The Living Room"},
    {40106, 4, "Davur's Room"},
    {40107, 4, "Mom's Kitchen"},
    {40108, 4, "The Hallway"},
    {40109, 2, "The Attic"},
    {40196, 4, ""},
    {40170, 2, "End Movie"},
    {40111, 2, "Outtakes"},
    {40127, 4, ""},
    {40112, 0, "Help Contents"},
    {40180, 0, "How to Fly Tolvek"},
    {40181, 0, "Controls"},
    {40182, 0, "What's on the Screen"},
    {40183, 0, "How to Improve Framerate"},
    {40184, 0, "Menu Bar General Info"},
    {40114, 0, "About Tolvek Bug"},
    {40115, 0, "About Pendrel Interactive"},
    {40116, 0, "About Corvane"},
    {40166, 0, "About Oak Hen"},
    {40169, 0, "Show Credits"},
    {40130, 4, ""},
    {40167, 0, "Mission - What to do"},
    {40185, 0, "Dozovo Says"},
    {40168, 0, "Replay Movie"},
    {40186, 4, ""},
};

// The dialog settings: identifier and initial state.
constexpr std::pair<std::uint16_t, std::int32_t> DIALOG_ITEMS[] = {
    {1009, 0}, {1010, 1}, {1013, 0}, {1018, 0}, {1015, 0}, {1020, 0}, {1014, 1},
    {1019, 1}, {1016, 0}, {1021, 0}, {1011, 1}, {1030, 1}, {1031, 0}, {1032, 0},
    {1035, 4}, {1036, 5}, {1037, 0}, {1038, 1}, {1054, 1}, {1055, 0}, {1039, 18},
    {1048, 8}, {1049, 7}, {1047, 6}, {1050, 1}, {1051, 0}, {1052, 0},
};

// Covers positions 0 to 7 of the menu, which DisableAll and EnableAll switch; the count must
// follow the menu if its layout changes.
constexpr int MENU_POSITIONS = 8;

} // namespace

GameSettings::GameSettings(platform::Menu* menu) : menu(menu) {
    const std::size_t count = std::size(MENU_ITEMS);
    for (std::size_t i = 0; i < count; ++i) {
        // Row 40091 gets 40092 as its follower; the last row has none and gets -1.
        const std::int32_t next = i + 1 < count ? MENU_ITEMS[i + 1].identifier : -1;
        items.push_back(std::make_unique<GameSettingItem>(
            menu, MENU_ITEMS[i].state, MENU_ITEMS[i].identifier, next, MENU_ITEMS[i].label));
    }
    // Dialog choices share the list, so one lookup serves both kinds. They have no follower and
    // get -1.
    for (const auto& [identifier, state] : DIALOG_ITEMS)
        items.push_back(std::make_unique<GameSettingItem>(menu, state, identifier, -1, ""));
    LoadOptions();
    // SetState does nothing for an unchanged state, so without this forced pass a starting state
    // that loading left alone, such as the 4 of 40161, would not reach the menu.
    ApplyAll();
}

GameSettings::~GameSettings() {
    SaveOptions();
}

// Searches from the front, menu rows before dialog choices, and returns a pointer that the list
// still owns. An unknown identifier ends in FatalError, so callers use the result without a null
// check.
GameSettingItem* GameSettings::FindGameSettingItem(int identifier) {
    for (const auto& item : items)
        if (item->identifier == identifier) return item.get();
    FatalError("FindGameSettingItem identifier not in menu");
}

bool GameSettings::IsChecked(int identifier) {
    return FindGameSettingItem(identifier)->IsTicked();
}

void GameSettings::ApplyAll() {
    for (const auto& item : items)
        item->SetState(item->state, true);
}

void GameSettings::RedrawMenuBar() {
    if (gUserInterface) gUserInterface->DrawMenuBar();
}

// The flag is set before SetState, and the call is forced because the state itself does not
// change. Since the state is kept, EnableAll can bring back ticks and greyed items from it.
void GameSettings::DisableAll() {
    for (const auto& item : items) {
        item->menusDisabled = true;
        item->SetState(item->state, true);
    }
    // Without a menu only the items are updated.
    if (menu)
        for (int position = 0; position < MENU_POSITIONS; ++position)
            menu->EnableByPosition(position, false);
    RedrawMenuBar();
}

void GameSettings::EnableAll() {
    for (const auto& item : items) {
        item->menusDisabled = false;
        item->SetState(item->state, true);
    }
    if (menu)
        for (int position = 0; position < MENU_POSITIONS; ++position)
            menu->EnableByPosition(position, true);
    RedrawMenuBar();
}

// Ticks one choice and unticks the others named. The plain states also replace greyed ones:
// SetAcceleratorOn takes 1035 from its starting 4 to 1 and 1036 from 5 to 0. The caller must name
// the whole rest of the group, as nothing here knows the groups.
void GameSettings::Tick(int identifier, std::initializer_list<int> others) {
    FindGameSettingItem(identifier)->SetState(1, false);
    for (int other : others)
        FindGameSettingItem(other)->SetState(0, false);
}

// 1030, 1031 and 1032 form one group, in which AreOptionsValid demands exactly one tick.
void GameSettings::SetTexturesAll() {
    Tick(1030, {1031, 1032});
}
void GameSettings::SetTexturesSome() {
    Tick(1031, {1030, 1032});
}
void GameSettings::SetTexturesNone() {
    Tick(1032, {1030, 1031});
}
void GameSettings::SetHandicapHard() {
    Tick(1050, {1051, 1052});
}
void GameSettings::SetHandicapMedium() {
    Tick(1051, {1050, 1052});
}
void GameSettings::SetHandicapEasy() {
    Tick(1052, {1050, 1051});
}
void GameSettings::SetShadingHigh() {
    Tick(1054, {1055});
}
void GameSettings::SetShadingLow() {
    Tick(1055, {1054});
}
void GameSettings::SetSystemMemoryOn() {
    Tick(1037, {1038});
}
void GameSettings::SetSystemMemoryOff() {
    Tick(1038, {1037});
}
void GameSettings::SetAcceleratorOn() {
    Tick(1035, {1036});
}
void GameSettings::SetAcceleratorOff() {
    Tick(1036, {1035});
}

// Leaves related choices alone, unlike Tick. A caller that ticks 1014, 1015 or 1016 has to untick
// the other two, because AreOptionsValid accepts at most one of them; the same goes for 1019, 1020
// and 1021.
void GameSettings::SetFlag(int identifier, bool on) {
    FindGameSettingItem(identifier)->SetState(on ? 1 : 0, false);
}

std::int32_t GameSettings::Value(int identifier) {
    return FindGameSettingItem(identifier)->state;
}

// No range is checked here. A button code outside 6 to 14 or a volume outside 15 to 25 makes the
// saved file invalid.
void GameSettings::SetValue(int identifier, std::int32_t value) {
    FindGameSettingItem(identifier)->SetState(value, false);
}

// With n = 3, 40101 to 40104 are enabled, 40106 to 40108 greyed, and 40109 and 40150 removed. 7
// brings those two back, and 8 adds 40111 and 40170. 40111 is set before 40170, whose place in the
// menu is just in front of it.
void GameSettings::SetLevelsAvailable(int n) {
    // A count outside 0 to 8 unlocks nothing beyond 40101, so 9 is treated like 0 and not like 8.
    const bool known = n >= 0 && n <= 8;
    const auto reached = [n, known](int level) { return known && n >= level; };
    const auto set = [this](int identifier, std::int32_t state) {
        FindGameSettingItem(identifier)->SetState(state, false);
    };
    set(40101, 0);
    set(40102, reached(1) ? 0 : 4);
    set(40103, reached(2) ? 0 : 4);
    set(40104, reached(3) ? 0 : 4);
    set(40106, reached(4) ? 0 : 4);
    set(40107, reached(5) ? 0 : 4);
    set(40108, reached(6) ? 0 : 4);
    set(40111, n == 8 ? 0 : 2);
    set(40170, n == 8 ? 0 : 2);
    set(40109, reached(7) ? 0 : 2);
    set(40150, reached(7) ? 0 : 2);
}

void GameSettings::SetExtrasState(std::int32_t state) {
    FindGameSettingItem(40111)->SetState(state, false);
}

// Changes the ticks only; gUserInput follows when ApplyControlType is called.
void GameSettings::SetControlJoystick() {
    FindGameSettingItem(40156)->SetState(0, false);
    FindGameSettingItem(40157)->SetState(1, false);
    FindGameSettingItem(40158)->SetState(0, false);
    FindGameSettingItem(40171)->SetState(0, false);
}

void GameSettings::SetControlBoth() {
    FindGameSettingItem(40156)->SetState(0, false);
    FindGameSettingItem(40157)->SetState(0, false);
    FindGameSettingItem(40158)->SetState(1, false);
    FindGameSettingItem(40171)->SetState(0, false);
}

// Without a joystick, or before gUserInput exists, the two joystick choices are greyed so that
// they cannot be picked. 40171 is greyed either way, since it has no use with the keyboard alone.
void GameSettings::SetControlKeyboard() {
    const bool joystick = gUserInput && gUserInput->joystickPresent;
    FindGameSettingItem(40156)->SetState(1, false);
    FindGameSettingItem(40157)->SetState(joystick ? 0 : 4, false);
    FindGameSettingItem(40158)->SetState(joystick ? 0 : 4, false);
    FindGameSettingItem(40171)->SetState(4, false);
}

// Reads the three choices as ticked now, so it must run after they are set. When neither 40158 nor
// 40156 is ticked, the joystick alone is used.
void GameSettings::ApplyControlType() {
    if (!gUserInput) return;
    if (IsChecked(40158)) {
        gUserInput->joystickInUse = true;
        gUserInput->keyboardInUse = true;
    } else if (IsChecked(40156)) {
        gUserInput->joystickInUse = false;
        gUserInput->keyboardInUse = true;
    } else {
        gUserInput->joystickInUse = true;
        gUserInput->keyboardInUse = false;
    }
}

void GameSettings::ApplyMusicVolume() {
    // Maps 15 to 25 onto 0.0 to 1.0; the starting value 18 gives 3 * 0.1 = 0.3.
    const float volume = static_cast<float>(GetMusicVolume() - 15) * 0.1f;
    if (volume < 0.0f) FatalError("currentVolume is less than 0.0f");
    ::SetMusicVolume(volume);
}

void GameSettings::TranslateGameSettingIntoJoyStick(int identifier) {
    // An identifier other than 1047 and 1049 counts as button 2, so callers should pass only 1048
    // besides those.
    const int button = identifier == 1047 ? 0 : identifier == 1049 ? 1 : 2;
    const std::int32_t code = Value(identifier);
    std::uint32_t mask = 0;
    // Codes 6 to 13 stand for bits 0 to 7: code 8 gives 1 << 2 = 4. Code 14 leaves the mask 0,
    // meaning no button.
    if (code >= 6 && code <= 13) {
        mask = 1u << (code - 6);
    } else if (code != 14) {
        FatalError("TranslateGameSettingIntoJoyStick has a bad gameSetting");
    }
    if (gUserInput) gUserInput->SetButtonMask(button, mask);
}

void GameSettings::ApplyJoystickButtons() {
    TranslateGameSettingIntoJoyStick(1047);
    TranslateGameSettingIntoJoyStick(1049);
    TranslateGameSettingIntoJoyStick(1048);
}

// Inverse of the mapping above: mask 32 is bit 5 and gives code 11. A mask with two bits set, or
// with a bit above 7, matches no code and is fatal.
std::int32_t GameSettings::TranslateJoyStickIntoGameSetting(int button) {
    const std::uint32_t mask = UserInput::DefaultButtonMask(button);
    if (mask == 0) return 14;
    for (int code = 6; code <= 13; ++code)
        if (mask == 1u << (code - 6)) return code;
    FatalError("TranslateJoyStickIntoGameSetting has a bad joystickValue");
}
