// The game shell's menus, dialogs and options file, looked at without the game:
//
//     tvek-shell menu-dump [--levels N] [--settings]
//     tvek-shell dialog ID [--keys K,K,...] [--screenshot FILE.png]
//     tvek-shell options-dump FILE
//     tvek-shell script-walk --scene N (--win | --lose K)
//     tvek-shell sav-dump FILE
//     tvek-shell hiscore-dump FILE
//     tvek-shell screen NAME --screenshot FILE.png [--size 640x480|320x240] [--sav FILE]
//
// menu-dump prints the menu bar as the game starts without its cheat switches; with --settings
// the settings model has applied its states (read from "options" in the current directory, or
// the defaults), and --levels N shows the menus once N levels are reached (0 to 8).
//
// dialog runs one of the game's dialogs in a window (SDL's offscreen driver when no display is
// named), driven by the keys: click:ID, type:TEXT, key:NAME (enter, escape, tab, space, left,
// right, up, down, home, end, pageup, pagedown, backspace), joy:MASK (the buttons of a stand-in
// joystick held from then on), deactivate (the player switches to another application) and
// wait:N (N turns of the dialog's loop). After the last key the screenshot is taken; a dialog
// still open then is left with Escape. It prints the result and the settings as they stand.
// Neither verb writes the options file.
//
// options-dump prints the fields of an options file and whether the game would take it. The
// game's course and records: GameVerbs.h.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <string>

#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/rm/Drivers.h"
#include "platform/surfaces/PngFile.h"
#include "platform/surfaces/Windows1252.h"
#include "platform/ui/Menu.h"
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
#include "toolkit/CommandLine.h"
#include "tools/tvek-shell/GameVerbs.h"
#include "tools/tvek-shell/ShellWindow.h"

namespace {

constexpr const char* USAGE =
    "usage: tvek-shell menu-dump [--levels N] [--settings]\n"
    "       tvek-shell dialog ID [--keys K,K,...] [--screenshot FILE.png]\n"
    "       tvek-shell options-dump FILE\n"
    "       tvek-shell script-walk --scene N (--win | --lose K)\n"
    "       tvek-shell sav-dump FILE\n"
    "       tvek-shell hiscore-dump FILE\n"
    "       tvek-shell screen NAME --screenshot FILE.png [--size 640x480|320x240] [--sav FILE]\n"
    "Prints the game's menu bar, runs one of its dialogs driven by keys (click:ID, type:TEXT,\n"
    "key:NAME, joy:MASK, deactivate, wait:N), or decodes an options file; walks a level's script\n"
    "(K: 1 lost, 2 lost to Voziriza, 3 lost to Vudade), decodes a saved game or a high-score\n"
    "file, or draws a screen (title, map0-7, cashout0-7, highscores, highscores0-7, about0-3).\n";

// The joystick of the dialog verb: present, with the buttons the keys hold.
class ScriptedJoystick : public platform::JoystickDevice {
public:
    // Eight buttons match the range 0 to 255 that ParseKeys accepts for joy:, one bit for each
    // button.
    platform::JoystickResult Capabilities(platform::JoystickCaps& caps) override {
        caps.axes = 3;
        caps.hasRudder = true;
        caps.buttons = 8;
        return platform::JoystickResult::Ok;
    }
    platform::JoystickResult Read(platform::JoystickState& state) override {
        // The whole state is reset first, so nothing the caller left in it survives and the
        // buttons are the one thing a script can change.
        state = platform::JoystickState{};
        state.buttons = buttons;
        return platform::JoystickResult::Ok;
    }
    std::uint32_t buttons = 0;
};

// What every verb that builds the settings needs: the display's modes and drivers, the input.
void PrepareSettings() {
    // The display device must exist before its pointer is handed to the mode enumeration. Both
    // callers run this before they construct GameSettings.
    Globals().directDraw = std::make_unique<platform::DisplayDevice>();
    EnumerateDisplayModes(Globals().directDraw.get());
    EnumerateD3DDrivers();
    gUserInput = new UserInput;
}

std::unique_ptr<platform::Menu> StartMenu() {
    std::unique_ptr<platform::Menu> menu = LoadGameMenu(MAIN_MENU);
    // Positions are removed from the highest down because a removal shifts the entries behind it.
    // Going up from 5, the old 6 would slide to 5 and the next call would take out the old 7
    // instead.
    for (int position : {7, 6, 5})
        menu->RemoveByPosition(position);
    return menu;
}

int MenuDump(const tool::CommandLine& line, tool::ArgumentReader& args) {
    bool settings = false;
    // -1 marks that --levels was not given, since 0 is a count the user may ask for.
    long long levels = -1;
    while (!args.Done()) {
        const std::string_view word = args.Next();
        if (word == "--settings") {
            settings = true;
        } else if (word == "--levels") {
            const auto value = args.Integer(word, 0, 8);
            if (!value) return tool::EXIT_USAGE;
            levels = *value;
            // The level count is applied through the settings object, so --levels brings in the
            // settings even without --settings.
            settings = true;
        } else {
            return line.Mistake("unknown argument '" + std::string(word) + "'");
        }
    }
    // The menu and the settings live to the end: deleting the settings would write "options".
    static std::unique_ptr<platform::Menu> menu = StartMenu();
    // The settings object is given the same menu that is printed below, so what it changes there
    // shows in the output. Without this block the menu is printed as StartMenu left it.
    if (settings) {
        PrepareSettings();
        gGameSettings = new GameSettings(menu.get());
        if (levels >= 0) gGameSettings->SetLevelsAvailable(static_cast<int>(levels));
    }
    std::cout << platform::Windows1252ToUtf8(platform::DescribeMenu(*menu));
    return 0;
}

// Returns the Windows virtual-key code of a key name, matched exactly and in lower case. No key in
// the table has code 0, so 0 can mean an unknown name, and ParseKeys relies on that to refuse the
// word.
std::uint32_t KeyCode(std::string_view name) {
    static const std::pair<const char*, std::uint32_t> KEYS[] = {
        {"enter", 0x0D},  {"escape", 0x1B},   {"tab", 0x09},      {"space", 0x20}, {"left", 0x25},
        {"right", 0x27},  {"up", 0x26},       {"down", 0x28},     {"home", 0x24},  {"end", 0x23},
        {"pageup", 0x21}, {"pagedown", 0x22}, {"backspace", 0x08}};
    for (const auto& [word, code] : KEYS)
        if (name == word) return code;
    return 0;
}

// One action of the script. What number means depends on the kind: the control's ID for CLICK, the
// key code for KEY, the button mask for JOY and the turns to let pass for WAIT. TYPE works from
// text, which holds whatever followed the colon.
struct Step {
    enum Kind { CLICK, TYPE, KEY, JOY, DEACTIVATE, WAIT } kind;
    std::string text;
    long long number = 0;
};

// Turns the --keys list into steps, appended to those already there. For "click:1012,wait:3" the
// first pass takes characters 0 to 9 and sets at to 11; the second finds no comma, ends at the
// size 17, and sets at to 18, which stops the loop. A word that fits no form is reported here, so
// the caller just returns the usage code.
bool ParseKeys(const tool::CommandLine& line, std::string_view keys, std::deque<Step>& steps) {
    std::size_t at = 0;
    // at may equal the size, after a trailing comma or for an empty list. That pass sees an empty
    // word, skips it and moves at beyond the end.
    while (at <= keys.size()) {
        const std::size_t end = std::min(keys.find(',', at), keys.size());
        const std::string_view word = keys.substr(at, end - at);
        at = end + 1;
        // Doubled commas add no step. As the split comes before the verb is looked at, the text of
        // type: cannot contain a comma.
        if (word.empty()) continue;
        const std::size_t colon = word.find(':');
        // The split is at the first colon, so type:a:b types "a:b". Without a colon the whole word
        // is the verb.
        const std::string_view verb = word.substr(0, colon);
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view() : word.substr(colon + 1);
        Step step{Step::WAIT, std::string(value)};
        std::optional<long long> number;
        // The number is parsed inside the condition, so a value that is malformed or out of range
        // makes the branch fail and the word falls through to the error at the end.
        if (verb == "click" && (number = tool::ParseInteger(value, -1, 65535))) {
            step.kind = Step::CLICK;
        } else if (verb == "type" && colon != std::string_view::npos) {
            step.kind = Step::TYPE;
        } else if (verb == "key" && KeyCode(value) != 0) {
            step.kind = Step::KEY;
            number = KeyCode(value);
        } else if (verb == "joy" && (number = tool::ParseInteger(value, 0, 255))) {
            // deactivate takes no value, and even a bare colon after it is refused.
            step.kind = Step::JOY;
        } else if (verb == "deactivate" && colon == std::string_view::npos) {
            step.kind = Step::DEACTIVATE;
            number = 0;
        } else if (verb == "wait" && (number = tool::ParseInteger(value, 1, 1000))) {
            step.kind = Step::WAIT;
        } else {
            line.Mistake("--keys: no key '" + std::string(word) + "'");
            return false;
        }
        step.number = *number;
        steps.push_back(step);
    }
    return true;
}

void PrintSettings() {
    std::printf("openDialogCount %d\n", static_cast<int>(openDialogCount));
    // Items with identifiers from 40000 up are left out: 1030 would be printed, 40156 would not.
    for (const auto& item : gGameSettings->Items())
        if (item->identifier < 40000) std::printf("%u %d\n", item->identifier, item->state);
}

// Reads the arguments completely before any window opens, so a mistake costs nothing. RunDialog
// then blocks until the dialog ends, and the script runs inside it, through an observer that the
// dialog's own loop calls. The results are printed once the dialog has returned.
int RunOneDialog(const tool::CommandLine& line, tool::ArgumentReader& args) {
    if (args.Done()) return line.Mistake("dialog needs an ID");
    const std::string_view idText = args.Next();
    const auto id = tool::ParseInteger(idText, 0, 65535);
    static const int IDS[] = {111, 112, 113, 114, 115, 116, 117, 118, 123, 125, 126, 128, 129};
    // A failed parse is tested first, so id is dereferenced only when it holds a number.
    if (!id || std::find(std::begin(IDS), std::end(IDS), *id) == std::end(IDS))
        return line.Mistake("no dialog '" + std::string(idText) +
                            "' (111 to 118, 123, 125, 126, 128, 129)");
    std::deque<Step> steps;
    std::string screenshot;
    while (!args.Done()) {
        const std::string_view word = args.Next();
        if (word == "--keys") {
            const auto value = args.Value(word);
            // Since ParseKeys appends, a second --keys continues the script of the first.
            if (!value || !ParseKeys(line, *value, steps)) return tool::EXIT_USAGE;
        } else if (word == "--screenshot") {
            const auto value = args.Value(word);
            if (!value) return tool::EXIT_USAGE;
            screenshot = *value;
        } else {
            return line.Mistake("unknown argument '" + std::string(word) + "'");
        }
    }
    // SDL reads this variable when its video starts, so it has to be set before the display work
    // below. A driver the user has chosen is left alone.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);

    // Static, so that the pointer given to InstallJoystick outlives this function's locals. It is
    // installed before the settings are built.
    static ScriptedJoystick joystick;
    platform::InstallJoystick(&joystick);
    PrepareSettings();
    static std::unique_ptr<platform::Menu> menu = StartMenu();
    gGameSettings = new GameSettings(menu.get());
    // The dialog's text buffer is 200 zero bytes. It is static so that the hook below, a lambda
    // without captures, can reach it.
    static std::string gameName(200, '\0');
    Links().gameNameBuffer = [](std::size_t& size) {
        size = gameName.size();
        return gameName.data();
    };
    Links().playTestSound = [](float power) { std::printf("test sound %.1f\n", power); };

    ShellWindow shell = OpenShellWindow(1, menu.get());
    if (!shell.ui) return line.Failure("cannot draw the dialog (no window or no font)");
    Window* window = shell.window.get();

    bool shot = false;
    bool failed = false;
    int waiting = 0;
    // Does at most one step for each call. The lambda holds references to locals of this function,
    // which is why the observer is taken off again as soon as RunDialog returns.
    platform::UserInterface::SetNestedLoopObserver([&](platform::UserInterface& face) {
        platform::Dialog* dialog = face.OpenDialog();
        platform::MainWindow& handle = face.Window();
        // While messages are still queued nothing new is done, so the effects of one step are
        // handled before the next step or the screenshot. Such turns do not count towards a wait
        // either.
        if (!dialog || handle.HasPostedMessages()) return;
        // wait:3 sets waiting to 3 in one turn; the next three idle turns bring it down to 0, and
        // the fourth takes the following step.
        if (waiting > 0) {
            --waiting;
            return;
        }
        if (steps.empty()) {
            // With the script used up, the picture is taken before Escape is posted, while the
            // dialog is still open. shot is set even when reading or writing fails, so there is
            // one attempt and the failure is reported at the end.
            if (!shot && !screenshot.empty()) {
                std::vector<std::uint16_t> pixels;
                int width = 0, height = 0;
                failed = !handle.ReadWindow(pixels, width, height) ||
                         !platform::WritePng565(screenshot, pixels, width, height);
                shot = true;
            }
            // This is posted again on later idle turns for as long as a dialog remains open.
            handle.Post({platform::MessageId::KeyDown, 0x1B, 0, 0});
            return;
        }
        // A copy, because pop_front destroys the element that a reference would point to.
        const Step step = steps.front();
        steps.pop_front();
        using platform::MessageId;
        switch (step.kind) {
        case Step::CLICK: {
            // The click goes to the middle of the control, in whole pixels: x 40 with width 75
            // gives 77. The pointer is moved there before the button goes down.
            const platform::ControlRect r = dialog->ControlRectOf(static_cast<int>(step.number));
            const int x = r.x + r.width / 2, y = r.y + r.height / 2;
            handle.Post({MessageId::MouseMove, 0, x, y});
            handle.Post({MessageId::LeftButtonDown, 0, x, y});
            handle.Post({MessageId::LeftButtonUp, 0, x, y});
            break;
        }
        case Step::TYPE:
            // One Char message for each Windows-1252 byte. The cast to unsigned char keeps letters
            // above 127 positive: é is sent as 233, where a signed char would be extended to a
            // huge number.
            for (char c : platform::Utf8ToWindows1252(step.text))
                handle.Post({MessageId::Char, static_cast<unsigned char>(c), 0, 0});
            break;
        case Step::KEY:
            handle.Post({MessageId::KeyDown, static_cast<std::uint32_t>(step.number), 0, 0});
            handle.Post({MessageId::KeyUp, static_cast<std::uint32_t>(step.number), 0, 0});
            break;
        case Step::JOY:
            joystick.buttons = static_cast<std::uint32_t>(step.number);
            // A joystick step posts no message, so the queue test above would not hold back the
            // next step. Three turns are left for the dialog to read the buttons, which stay held
            // until another joy step; joy:0 releases them.
            waiting = 3;
            break;
        case Step::DEACTIVATE:
            // A zero first parameter of ActivateApp means that the application is losing
            // activation.
            handle.Post({MessageId::ActivateApp, 0, 0, 0});
            break;
        case Step::WAIT:
            waiting = static_cast<int>(step.number);
            break;
        }
    });
    const int result =
        RunDialog(static_cast<int>(*id), nullptr, ProcedureOfDialog(static_cast<int>(*id)));
    platform::UserInterface::SetNestedLoopObserver(nullptr);
    std::printf("dialog %lld result %d\n", *id, result);
    // Printing stops at the first zero byte, so the unused rest of the 200 bytes does not appear.
    if (*id == 126) std::printf("game name \"%s\"\n", gameName.c_str());
    PrintSettings();
    // This reads the window, so it has to come before CloseShellWindow destroys it. Nothing is
    // printed when no mode is requested.
    if (const ScreenMode* requested = window->RequestedMode()) {
        std::printf("requested mode kind %d depth %d sizes %d %d %d textures %d shading %d "
                    "hardware %d system memory %d\n",
                    requested->kind, requested->bitDepth, requested->screenSize,
                    requested->displaySize, requested->renderSize, requested->textureLevel,
                    requested->shading ? 1 : 0, requested->hardware ? 1 : 0,
                    requested->systemMemory ? 1 : 0);
    }
    CloseShellWindow(shell);
    platform::InstallJoystick(nullptr);
    if (failed) return line.Failure("cannot write the screenshot " + screenshot);
    // This happens when a step, such as a click on a closing button, ends the dialog: the observer
    // then gets no later turn with a dialog open. The results above have been printed all the
    // same.
    if (!screenshot.empty() && !shot)
        return line.Failure("the dialog ended before its keys did; no screenshot");
    return 0;
}

int OptionsDump(const tool::CommandLine& line, tool::ArgumentReader& args) {
    if (args.Left() != 1) return line.Mistake("options-dump needs one FILE");
    const std::string path(args.Next());
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(path, bytes)) return line.Failure("cannot read " + path);
    static const char* const NAMES[] = {"1030 textures all",
                                        "1031 textures some",
                                        "1032 textures none",
                                        "40158 keyboard and joystick",
                                        "40156 keyboard",
                                        "40157 joystick",
                                        "1048 elevator button",
                                        "1047 fire or run button",
                                        "1049 plane button",
                                        "1037 system memory yes",
                                        "1038 system memory no",
                                        "1035 3D accelerator yes",
                                        "1036 3D accelerator no",
                                        "1054 shading high",
                                        "1055 shading low",
                                        "1039 music volume",
                                        "1011 16-bit colour",
                                        "1009 full screen",
                                        "1018 window large",
                                        "1013 full screen large",
                                        "1019 window high resolution",
                                        "1014 full screen high resolution",
                                        "1021 window low resolution",
                                        "1016 full screen low resolution",
                                        "1020 window letterbox",
                                        "1015 full screen letterbox",
                                        "40111 extras present",
                                        "1050 handicap hard",
                                        "1051 handicap medium",
                                        "1052 handicap easy"};
    // The offsets of the two-byte fields; the others take one byte. Six single bytes fill 0 to 5,
    // three words start at 6, 8 and 10, six more bytes fill 12 to 17, and the volume is the word
    // at 18. The 30 names cover 34 bytes, so a change in NAMES shifts these offsets.
    static const std::size_t WORDS[] = {6, 8, 10, 18};
    std::size_t at = 0;
    for (const char* name : NAMES) {
        const bool word = std::find(std::begin(WORDS), std::end(WORDS), at) != std::end(WORDS);
        const std::size_t size = word ? 2 : 1;
        // A short file is listed up to its last whole field: with 7 bytes, offsets 0 to 5 are
        // printed and the word at 6 is not. Bytes beyond the last name show only in the total.
        if (at + size > bytes.size()) break;
        // Words are stored low byte first: 44 followed by 1 gives 44 + 256 = 300.
        const unsigned value = word ? bytes[at] | (bytes[at + 1] << 8) : bytes[at];
        std::printf("%2zu %s: %u\n", at, name, value);
        at += size;
    }
    std::printf("%zu bytes: %s\n", bytes.size(),
                GameSettings::AreOptionsValid(bytes) ? "valid"
                                                     : "not valid, the game uses its defaults");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const tool::Arguments args = tool::ArgumentsOf(argc, argv);
    tool::CommandLine line("tvek-shell", USAGE, std::cout, std::cerr);
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    tool::ArgumentReader reader(line, args);
    if (reader.Done()) return line.Mistake("no command given");
    // The verb is consumed here, so the reader passed on holds just that verb's own arguments.
    const std::string_view verb = reader.Next();
    if (verb == "menu-dump") return MenuDump(line, reader);
    if (verb == "dialog") return RunOneDialog(line, reader);
    if (verb == "options-dump") return OptionsDump(line, reader);
    if (verb == "script-walk") return ScriptWalk(line, reader);
    if (verb == "sav-dump") return SavDump(line, reader);
    if (verb == "hiscore-dump") return HiscoreDump(line, reader);
    if (verb == "screen") return ScreenShot(line, reader);
    return line.Mistake("unknown command '" + std::string(verb) + "'");
}
