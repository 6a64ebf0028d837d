// The "options" file, the display defaults and the display mode of GameSettings.
#include <sstream>

#include "framework/core/FatalError.h"
#include "framework/sound/MusicControl.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/files/Files.h"
#include "platform/ui/UserInterface.h"
#include "render/display/D3DDrivers.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "shell/ShellGlobals.h"
#include "shell/input/UserInput.h"
#include "shell/settings/GameSettings.h"

namespace {

// FLAG stores 1 for a ticked item, INVERTED 1 for an unticked one and EXTRAS 1 for one that is not
// removed, in one byte each. WORD stores the state itself in two bytes, low byte first.
enum class Field { FLAG, INVERTED, EXTRAS, WORD };

// A field has no stored offset: its place is the sum of the widths before it. 26 single bytes and
// 4 words make the 34 bytes of OPTIONS_SIZE, so a change to the table must keep that size and the
// offsets below in step.
struct OptionField {
    std::uint16_t identifier;
    Field kind;
};

// The 30 fields in file order.
constexpr OptionField FIELDS[] = {
    {1030, Field::FLAG},  {1031, Field::FLAG},  {1032, Field::FLAG},     {40158, Field::FLAG},
    {40156, Field::FLAG}, {40157, Field::FLAG}, {1048, Field::WORD},     {1047, Field::WORD},
    {1049, Field::WORD},  {1037, Field::FLAG},  {1038, Field::FLAG},     {1035, Field::FLAG},
    {1036, Field::FLAG},  {1054, Field::FLAG},  {1055, Field::FLAG},     {1039, Field::WORD},
    {1011, Field::FLAG},  {1009, Field::FLAG},  {1018, Field::INVERTED}, {1013, Field::INVERTED},
    {1019, Field::FLAG},  {1014, Field::FLAG},  {1021, Field::FLAG},     {1016, Field::FLAG},
    {1020, Field::FLAG},  {1015, Field::FLAG},  {40111, Field::EXTRAS},  {1050, Field::FLAG},
    {1051, Field::FLAG},  {1052, Field::FLAG},
};

// Byte offsets of the groups where exactly one choice is ticked, and of those where at most one
// is (a small size leaves its "Grand" group empty).
constexpr std::initializer_list<std::size_t> ONE_OF[] = {{0, 1, 2}, {3, 4, 5}, {12, 13},
                                                         {14, 15},  {16, 17},  {31, 32, 33}};
constexpr std::initializer_list<std::size_t> AT_MOST_ONE_OF[] = {{24, 26, 28}, {25, 27, 29}};
// The words of 1048, 1047 and 1049, which follow the six flags at 0 to 5.
constexpr std::size_t BUTTON_OFFSETS[] = {6, 8, 10};
// Six flags, three words and six more flags come before 1039: 6 + 6 + 6 = 18.
constexpr std::size_t MUSIC_OFFSET = 18;

// Reads two bytes without a bounds check, so the size must have been verified first. Bytes 18 and
// 0 give 18.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Varies just the hardware flag of the request, which lets LoadOptions ask for the chosen device
// first and then for the one without hardware.
bool HasDriver(bool hardware) {
    D3DDriverRequest request;
    request.hardware = hardware ? 1 : 0;
    request.colorModel = 1;
    return HasD3DDriver(request);
}

} // namespace

// The fallback of 16 is the depth at which CheckDisplayDepth neither asks the player nor forces
// full screen.
int DesktopBitsPerPixel() {
    const auto& display = Globals().directDraw;
    return display ? display->DesktopBitsPerPixel() : 16;
}

// Walks FIELDS with a running offset, as AreOptionsValid and ApplyOptionsBytes do; the three must
// advance by the same widths. Greying is not kept: states 1 and 5 are both written as 1, and 0 and
// 4 both as 0.
std::array<std::uint8_t, OPTIONS_SIZE> GameSettings::OptionsBytes() {
    std::array<std::uint8_t, OPTIONS_SIZE> bytes{};
    std::size_t at = 0;
    for (const OptionField& field : FIELDS) {
        GameSettingItem* item = FindGameSettingItem(field.identifier);
        switch (field.kind) {
        case Field::FLAG:
            bytes[at++] = item->IsTicked() ? 1 : 0;
            break;
        case Field::INVERTED:
            bytes[at++] = item->IsTicked() ? 0 : 1;
            break;
        case Field::EXTRAS:
            bytes[at++] = item->IsRemoved() ? 0 : 1;
            break;
        case Field::WORD:
            bytes[at++] = static_cast<std::uint8_t>(item->state & 0xFF);
            bytes[at++] = static_cast<std::uint8_t>((item->state >> 8) & 0xFF);
            break;
        }
    }
    return bytes;
}

// Touches no item, so a refused file leaves the settings as they were. The size test comes first
// because the later steps index the bytes unchecked.
bool GameSettings::AreOptionsValid(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != OPTIONS_SIZE) return false;
    std::size_t at = 0;
    for (const OptionField& field : FIELDS) {
        if (field.kind == Field::WORD) {
            // Words are skipped here and have their ranges checked at the end.
            at += 2;
        } else if (bytes[at++] > 1) {
            return false;
        }
    }
    // Adding the bytes counts the ticks only because the loop above has shown that each flag is 0
    // or 1. For {0, 1, 2}, bytes 0, 1, 0 give 1 and pass, while 1, 1, 0 give 2 and fail.
    const auto ticks = [&bytes](std::initializer_list<std::size_t> group) {
        int count = 0;
        for (std::size_t offset : group)
            count += bytes[offset];
        return count;
    };
    for (const auto& group : ONE_OF)
        if (ticks(group) != 1) return false;
    for (const auto& group : AT_MOST_ONE_OF)
        if (ticks(group) > 1) return false;
    for (std::size_t offset : BUTTON_OFFSETS)
        if (Word(bytes, offset) < 6 || Word(bytes, offset) > 14) return false;
    // The lower bound keeps LoadOptions from computing a negative volume, which is fatal there.
    const std::uint16_t music = Word(bytes, MUSIC_OFFSET);
    return music >= 15 && music <= 25;
}

// Expects bytes that AreOptionsValid has accepted. It changes only items; LoadOptions passes the
// result on to the input and the music afterwards.
void GameSettings::ApplyOptionsBytes(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    for (const OptionField& field : FIELDS) {
        GameSettingItem* item = FindGameSettingItem(field.identifier);
        switch (field.kind) {
        case Field::FLAG:
            item->SetState(bytes[at++] ? 1 : 0, false);
            break;
        case Field::INVERTED:
            // Undoes the inversion of OptionsBytes: a stored 1 for 1018 or 1013 leaves the item
            // unticked.
            item->SetState(bytes[at++] ? 0 : 1, false);
            break;
        case Field::EXTRAS:
            // A stored 0 removes 40111 from the menu, and 1 puts it there enabled.
            item->SetState(bytes[at++] ? 0 : 2, false);
            break;
        case Field::WORD:
            item->SetState(Word(bytes, at), false);
            at += 2;
            break;
        }
        // Only the keyboard: the joystick's buttons cannot be customised.
        if (field.identifier == 40156 && item->IsTicked())
            FindGameSettingItem(40171)->SetState(4, false);
    }
}

void GameSettings::SaveOptions() {
    const std::array<std::uint8_t, OPTIONS_SIZE> bytes = OptionsBytes();
    // Written whole or not at all: a failure keeps the previous file and says so.
    if (!platform::WriteFileAtomic(OPTIONS_FILE, bytes.data(), bytes.size())) {
        std::ostringstream message;
        message << "CreateFile failed for game menu file SaveOptions";
        ReportFatalError(MESSAGE_TITLE, message);
    }
}

// Settles the choices first, from the file or the defaults, then corrects them for the display,
// the driver and the joystick, and only then hands them to the music and gUserInput. Moving the
// hand-over earlier would pass on choices that a later correction changes.
void GameSettings::LoadOptions() {
    std::vector<std::uint8_t> bytes;
    // Only a plain file of the right size is read: a pipe there would hold up the start.
    if (platform::ReadSmallFile(OPTIONS_FILE, OPTIONS_SIZE, bytes) ==
            platform::SmallFileRead::Read &&
        AreOptionsValid(bytes)) {
        ApplyOptionsBytes(bytes);
    } else {
        // An 8-bit desktop starts with 1011 unticked, other depths with it ticked. Buttons, volume
        // and handicap keep their table values in both cases.
        if (DesktopBitsPerPixel() == 8) {
            SetPaletteDefaults();
        } else {
            SetHighColorDefaults();
        }
        SetDeviceDefaults();
    }
    // Runs for file and defaults alike, since a saved mode may not be available on the present
    // display.
    CheckDisplayDepth(IsChecked(1009));
    if (!HasDriver(IsChecked(1035))) {
        // The device without hardware is the least the game accepts, so its absence ends the
        // start.
        if (!HasDriver(false))
            FatalError("minimum device: Color MONO, Hardware OFF is not available");
        SetTexturesAll();
        FindGameSettingItem(1054)->SetState(1, false);
        FindGameSettingItem(1055)->SetState(0, false);
    }
    if (!gUserInput)
        FatalError("The user input class must be initialized before the game settings class");
    // A file saved with a joystick may have 40157 or 40158 ticked. Greying them with 4 also drops
    // the tick, so ApplyControlType below finds 40156 and picks the keyboard.
    if (!gUserInput->joystickPresent) {
        FindGameSettingItem(40158)->SetState(4, false);
        FindGameSettingItem(40157)->SetState(4, false);
        FindGameSettingItem(40156)->SetState(1, false);
        FindGameSettingItem(40171)->SetState(4, false);
    }
    // The same mapping as in ApplyMusicVolume: 25 gives 10 * 0.1 = 1.0.
    const float volume = static_cast<float>(GetMusicVolume() - 15);
    if (volume < 0.0f) FatalError("currentVolume is less than 0.0f");
    ::SetMusicVolume(volume * 0.1f);
    TranslateGameSettingIntoJoyStick(1047);
    TranslateGameSettingIntoJoyStick(1049);
    TranslateGameSettingIntoJoyStick(1048);
    // Has to come after the joystick correction above, as it reads the final ticks.
    ApplyControlType();
}

// GetDisplayMode turns these ticks into kind 2, 16 bits and the sizes 1, 3, 3, because 1013 is
// ticked.
void GameSettings::SetHighColorDefaults() {
    const std::pair<int, std::int32_t> states[] = {{1011, 1}, {1009, 1}, {1018, 1}, {1013, 1},
                                                   {1019, 0}, {1014, 0}, {1021, 0}, {1016, 0},
                                                   {1020, 0}, {1015, 0}};
    for (const auto& [identifier, state] : states)
        FindGameSettingItem(identifier)->SetState(state, false);
}

// GetDisplayMode turns these ticks into kind 2, 8 bits and the sizes 1, 1, 3: with 1013 unticked
// and 1016 ticked, its last full-screen branch applies.
void GameSettings::SetPaletteDefaults() {
    const std::pair<int, std::int32_t> states[] = {{1011, 0}, {1009, 1}, {1018, 1}, {1013, 0},
                                                   {1019, 0}, {1014, 0}, {1021, 0}, {1016, 1},
                                                   {1020, 0}, {1015, 0}};
    for (const auto& [identifier, state] : states)
        FindGameSettingItem(identifier)->SetState(state, false);
}

// Ticks 1030 and 1054 and clears the rest of their groups. The accelerator pair is not set here
// and keeps its starting states 4 and 5.
void GameSettings::SetDeviceDefaults() {
    if (!HasDriver(false)) FatalError("minimum device: Color MONO, Hardware OFF is not available");
    FindGameSettingItem(1030)->SetState(1, false);
    FindGameSettingItem(1031)->SetState(0, false);
    FindGameSettingItem(1032)->SetState(0, false);
    FindGameSettingItem(1054)->SetState(1, false);
    FindGameSettingItem(1055)->SetState(0, false);
}

// Deals with the desktop's depth first, which may force full screen, and then makes sure the
// resulting mode exists, changing the choices if it does not. A 16-bit desktop with a window
// wanted needs neither step and returns early.
void GameSettings::CheckDisplayDepth(bool fullScreenWanted) {
    const int depth = DesktopBitsPerPixel();
    if (depth > 16) {
        const platform::BoxResult answer = platform::StandaloneMessageBox(
            "Tolvek Bug requiert que votre syst\xE8me s'ex\xE9"
            "cute en mode couleurs 16 bits.  "
            "Cliquez sur OK pour entrer en mode 16 bits Plein \xE9"
            "cran. Veuillez noter que si "
            "vous souhaitez ex\xE9"
            "cuter le jeu en mode Fen\xEAtre, vous devrez cliquer sur "
            "Annuler puis modifier la palette de couleurs utilis\xE9"
            "e par votre affichage "
            "depuis le Panneau de configuration.",
            "WARNING", platform::BoxButtons::OkCancel, platform::BoxIcon::Warning);
        if (answer == platform::BoxResult::Cancel) {
            // The exit hook is optional; ExitProcess ends the program if the hook is unset or
            // returns.
            if (Links().exitGame) Links().exitGame(0);
            platform::ExitProcess(0);
        }
        // Both ticks are needed: 1009 selects full screen and 1011 makes GetDisplayMode report 16
        // bits, as the message promises.
        fullScreenForced = true;
        FindGameSettingItem(1009)->SetState(1, false);
        FindGameSettingItem(1011)->SetState(1, false);
    } else if (depth < 16) {
        // The player is not asked here, and 1011 stays as chosen, so either colour depth may be
        // tried below.
        fullScreenForced = true;
        FindGameSettingItem(1009)->SetState(1, false);
    } else if (!fullScreenWanted) {
        return;
    }
    std::int32_t kind = 0, bitDepth = 0;
    ScreenSize screen = 0, display = 0, render = 0;
    // Must follow the changes above, because the mode is worked out from the ticks as they stand
    // now.
    GetDisplayMode(kind, bitDepth, screen, display, render);
    if (IsScreenModeAvailable(screen, bitDepth)) return;
    // At 16 bits a window can replace the missing full-screen mode. With 1018, 1019 and 1020
    // unticked, the sizes become 1, 1, 3.
    if (depth == 16) {
        const std::pair<int, std::int32_t> window[] = {{1011, 1}, {1009, 0}, {1018, 0}, {1013, 1},
                                                       {1019, 0}, {1014, 0}, {1021, 1}, {1016, 0},
                                                       {1020, 0}, {1015, 0}};
        for (const auto& [identifier, state] : window)
            FindGameSettingItem(identifier)->SetState(state, false);
    } else if (IsScreenModeAvailable(1, 8)) {
        // The last resort is size 1 at 8 bits; 1011 is unticked so that GetDisplayMode reports
        // that depth.
        fullScreenForced = true;
        FindGameSettingItem(1009)->SetState(1, false);
        FindGameSettingItem(1011)->SetState(0, false);
    } else {
        FatalError("Could not find a mode to run in.  If your system is capable of high color, try "
                   "switching to that mode and running again.");
    }
}

// The first ticked choice decides, so 1013 outranks 1014 and 1015, and 1018 outranks 1019 and
// 1020. Kind is 2 for full screen and 1 for a window.
void GameSettings::GetDisplayMode(std::int32_t& kind, std::int32_t& bitDepth,
                                  ScreenSize& screenSize, ScreenSize& displaySize,
                                  ScreenSize& renderSize) {
    kind = IsChecked(1009) ? 2 : 1;
    bitDepth = IsChecked(1011) ? 16 : 8;
    const auto sizes = [&](ScreenSize screen, ScreenSize display, ScreenSize render) {
        screenSize = screen;
        displaySize = display;
        renderSize = render;
    };
    if (kind == 2) {
        if (IsChecked(1013)) {
            sizes(1, 3, 3);
        } else if (IsChecked(1014)) {
            sizes(1, 1, 1);
        } else if (IsChecked(1015)) {
            sizes(1, 4, 4);
        } else {
            // Also reached with 1016 ticked, which is not tested: it means the same as no choice
            // at all.
            sizes(1, 1, 3);
        }
    } else if (IsChecked(1018)) {
        sizes(3, 3, 3);
    } else if (IsChecked(1019)) {
        sizes(1, 1, 1);
    } else if (IsChecked(1020)) {
        sizes(4, 4, 4);
    } else {
        // Serves 1021 in the same way as an empty group.
        sizes(1, 1, 3);
    }
}

// Levels 0, 1 and 2 stand for 1030, 1031 and 1032. One of them must be ticked, or the call is
// fatal; Tick and the check of the options file keep it so.
void GameSettings::GetRenderOptions(std::int32_t& textureLevel, bool& hardware, bool& systemMemory,
                                    bool& shading) {
    if (IsChecked(1032)) {
        textureLevel = 2;
    } else if (IsChecked(1031)) {
        textureLevel = 1;
    } else if (IsChecked(1030)) {
        textureLevel = 0;
    } else {
        FatalError("Texture level not set");
    }
    hardware = IsChecked(1035);
    systemMemory = IsChecked(1037);
    shading = IsChecked(1054);
}
