/*
 * Reads a text script into a queue of steps and plays it against the running window, largely by
 * posting the messages a keyboard or mouse would cause. InstallTestHooks parses the whole file up
 * front, so an unreadable line stops the program before a step runs. RunTestScriptTurn then takes
 * at most one step a turn, also from inside nested loops. Run says whether the step is done; an
 * unfinished one returns to the head of the queue, its progress kept in the shared TestScript
 * counters. Steps that fly a level go through the TestHookCalls table, and faults end in
 * StopTestScript.
 */
#include "hooks/TestHooks.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/files/Files.h"
#include "platform/surfaces/PngFile.h"
#include "platform/surfaces/Windows1252.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInterface.h"
#include "render/display/GlobalInterfaces.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/settings/GameSettings.h"

using platform::MessageId;
using platform::WindowMessage;

namespace {

// Counted in script turns, not time; a state or cue line may give its own limit as a second
// number.
constexpr int STATE_WAIT_LIMIT = 3000;
// A menu opens within a few turns (a pause first, during play); past this it is out of reach.
constexpr int MENU_TURN_LIMIT = 100;
// A press that has not opened the menu after these turns met a bar that had gone (play hides it
// in full screen): the player presses again.
constexpr int MENU_PRESS_TURNS = 10;
// The same code KeyCode gives for "f10": 0x70 + 9.
constexpr std::uint32_t VK_F10 = 0x79;

// ParseLine fills this by position (kind, text, a, b, line), so the order of the fields matters.
struct Step {
    enum Kind {
        KEY,
        TYPE,
        CLICK,
        BUTTON,
        CONTROL,
        MENU,
        MENUBAR,
        CLOSE,
        MINIMIZE,
        MOVE,
        ACTIVATE,
        WAIT,
        STATE,
        MARK,
        SHOT,
        PICTURE,
        SCREENSHOT,
        ITEM,
        PLAY,
        LOSE,
        CUE
    } kind;
    std::string text;
    // What a and b hold depends on the kind: a is a key code, an x, a control or menu item, a
    // state or a count; b is a y, the character a key types, or the turn limit of a state or cue
    // step.
    int a = 0;
    int b = 0;
    int line = 0;
};

// The counters sit here and not in the step because an unfinished step is run afresh each turn.
// One set is enough, as a single step is in force at a time; each step that finishes or fails its
// count must leave it ready for the next.
struct TestScript {
    std::deque<Step> steps;
    int waiting = 0;      // turns left of a wait
    int stateTurns = 0;   // turns a state or cue step has waited
    int menuTurns = 0;    // turns a menu step has taken
    int menuAsked = 0;    // the menu step's turn of its last press on the bar (or F10); 0 none
    bool running = false; // a script was read
};

TestScript& TheScript() {
    static auto* script = new TestScript;
    return *script;
}

// Never returns, so the code after a failed check may rely on the condition that was tested.
[[noreturn]] void Stop(const std::string& why) {
    StopTestScript(why);
}

// Gives the Windows virtual-key code of a key's lower-case name, or 0 for a name it does not know,
// which ParseLine takes as a fault.
std::uint32_t KeyCode(const std::string& name) {
    static const std::pair<const char*, std::uint32_t> KEYS[] = {
        {"enter", 0x0D}, {"escape", 0x1B}, {"space", 0x20}, {"tab", 0x09}, {"backspace", 0x08}};
    for (const auto& [word, code] : KEYS)
        if (name == word) return code;
    // The length test keeps a lone "f" for the letter case below; "f5" gives 0x70 + 4 = 0x74.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12) return 0x70 + static_cast<std::uint32_t>(n - 1);
    }
    // Letter keys have the code of their capital: "c" gives 0x43.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
    return 0;
}

// A missing word or one that is no number leaves the stream failed, so later reads from the same
// line fail as well.
bool ReadNumber(std::istringstream& in, int& value) {
    return static_cast<bool>(in >> value);
}

// Turns one line, its comment already cut off, into a step. A line it cannot read stops the
// program here, so a step that is returned has passed its verb's checks.
Step ParseLine(const std::string& text, int line) {
    std::istringstream in(text);
    std::string verb;
    in >> verb;
    Step step{Step::WAIT, {}, 0, 0, line};
    bool ok = true;
    if (verb == "key") {
        std::string name;
        in >> name;
        step.kind = Step::KEY;
        step.a = static_cast<int>(KeyCode(name));
        ok = step.a != 0;
        // A letter, digit or space also types its character, as the keyboard does.
        if (name == "space") step.b = ' ';
        // The character stays as written while the key code is the capital's: `key a` has a = 0x41
        // and b = 0x61.
        if (name.size() == 1) step.b = static_cast<unsigned char>(name[0]);
    } else if (verb == "shot") {
        step.kind = Step::SHOT;
        // Takes the rest of the line, so the file name may hold spaces.
        std::getline(in >> std::ws, step.text);
        ok = !step.text.empty();
    } else if (verb == "mark") {
        step.kind = Step::MARK;
        std::getline(in >> std::ws, step.text);
    } else if (verb == "picture" || verb == "screenshot") {
        step.kind = verb == "picture" ? Step::PICTURE : Step::SCREENSHOT;
        in >> step.text;
        // Read as a single word, unlike the name of a shot: it ends at the first space.
        ok = !step.text.empty();
    } else if (verb == "play" || verb == "lose") {
        step.kind = verb == "play" ? Step::PLAY : Step::LOSE;
        std::getline(in >> std::ws, step.text);
        ok = !step.text.empty();
    } else if (verb == "type") {
        step.kind = Step::TYPE;
        std::getline(in >> std::ws, step.text);
        // Run posts one character message per byte, so each letter must be one byte: an e with an
        // acute accent is two bytes in UTF-8 and the single 0xE9 here.
        step.text = platform::Utf8ToWindows1252(step.text);
    } else if (verb == "click") {
        step.kind = Step::CLICK;
        ok = ReadNumber(in, step.a) && ReadNumber(in, step.b);
        in >> step.text;
        // The third word is optional; without it the click is a left one.
        ok = ok && (step.text.empty() || step.text == "right" || step.text == "middle");
    } else if (verb == "item") {
        step.kind = Step::ITEM;
        ok = ReadNumber(in, step.a);
    } else if (verb == "button" || verb == "control" || verb == "menu") {
        step.kind = verb == "button"    ? Step::BUTTON
                    : verb == "control" ? Step::CONTROL
                                        : Step::MENU;
        ok = ReadNumber(in, step.a);
    } else if (verb == "menubar") {
        step.kind = Step::MENUBAR;
    } else if (verb == "close") {
        step.kind = Step::CLOSE;
    } else if (verb == "minimize") {
        step.kind = Step::MINIMIZE;
    } else if (verb == "move") {
        step.kind = Step::MOVE;
        ok = ReadNumber(in, step.a) && ReadNumber(in, step.b);
    } else if (verb == "activate") {
        step.kind = Step::ACTIVATE;
        ok = ReadNumber(in, step.a) && (step.a == 0 || step.a == 1);
    } else if (verb == "wait") {
        step.kind = Step::WAIT;
        ok = ReadNumber(in, step.a) && step.a > 0;
    } else if (verb == "state" || verb == "cue") {
        step.kind = verb == "state" ? Step::STATE : Step::CUE;
        ok = ReadNumber(in, step.a);
        // The default stands only when nothing follows the first number: `state 5` waits up to
        // 3000 turns, `state 5 100` up to 100, and a second word that is not a positive number
        // makes the line unreadable.
        step.b = STATE_WAIT_LIMIT;
        if (ok && !(in >> std::ws).eof()) ok = ReadNumber(in, step.b) && step.b > 0;
        // Cues are counted from 1, while a state may be 0.
        if (step.kind == Step::CUE) ok = ok && step.a > 0;
    } else {
        ok = false;
    }
    if (!ok) Stop("line " + std::to_string(line) + ": cannot read \"" + text + "\"");
    return step;
}

void ClickAt(platform::MainWindow& window, int x, int y, const std::string& button = {}) {
    const bool right = button == "right", middle = button == "middle";
    // The pointer is moved to the spot first, as a real mouse would arrive there before its button
    // goes down.
    window.Post({MessageId::MouseMove, 0, x, y});
    window.Post({right    ? MessageId::RightButtonDown
                 : middle ? MessageId::MiddleButtonDown
                          : MessageId::LeftButtonDown,
                 0, x, y});
    window.Post({right    ? MessageId::RightButtonUp
                 : middle ? MessageId::MiddleButtonUp
                          : MessageId::LeftButtonUp,
                 0, x, y});
}

void ClickRect(platform::MainWindow& window, const platform::ControlRect& rect, const Step& step) {
    // A rectangle without width stands for a control that was not found.
    if (rect.width <= 0) Stop("line " + std::to_string(step.line) + ": no such control");
    ClickAt(window, rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// 5-6-5 pixels written as a binary PPM (8 bits a channel); a file that cannot be written stops
// the script.
void WritePpm(const std::vector<std::uint16_t>& pixels, int width, int height, const Step& step) {
    std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    bytes.reserve(bytes.size() + pixels.size() * 3);
    for (const std::uint16_t p : pixels) {
        const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        // The top bits are repeated in the low ones so that the range is filled: 31 becomes 248 |
        // 7 = 255, 63 in green becomes 252 | 3 = 255, and 0 stays 0.
        bytes += static_cast<char>((r << 3) | (r >> 2));
        bytes += static_cast<char>((g << 2) | (g >> 4));
        bytes += static_cast<char>((b << 3) | (b >> 2));
    }
    std::FILE* file = std::fopen(step.text.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) Stop("line " + std::to_string(step.line) + ": cannot write " + step.text);
}

// The game's picture alone, at the display's size: a PPM, or a PNG as the display tool's
// screenshots are.
void WritePicture(platform::MainWindow& window, const Step& step) {
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
    if (!window.ReadScreen(pixels, width, height))
        Stop("line " + std::to_string(step.line) + ": no picture to read");
    if (step.kind == Step::PICTURE) {
        WritePpm(pixels, width, height, step);
    } else if (!platform::WritePng565(step.text, pixels, width, height)) {
        Stop("line " + std::to_string(step.line) + ": cannot write " + step.text);
    }
}

// What the window shows, at its size, menus and dialogs included.
void WriteShot(platform::MainWindow& window, const Step& step) {
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
    if (!window.ReadWindow(pixels, width, height))
        Stop("line " + std::to_string(step.line) + ": the window cannot be read");
    WritePpm(pixels, width, height, step);
}

// A menu bar item as the player would find it, into the trace.
void TraceItem(const Step& step) {
    const platform::Menu* menu = gGameSettings ? gGameSettings->Menu() : nullptr;
    // No settings, no menu and no such item all end up as "absent". Nothing is posted, so the menu
    // need not be open.
    const platform::MenuItem* item = menu ? menu->Find(step.a) : nullptr;
    // Greyed in a greyed menu too: the player cannot choose it there either.
    std::string state = !item ? "absent" : menu->Greyed(step.a) ? "greyed" : "enabled";
    if (item && item->checked) state += " ticked";
    platform::Trace("item " + std::to_string(step.a) + " " + state);
}

// With `move` set the pointer only goes to the middle of the entry, which is how popups on the way
// are opened; otherwise the entry is clicked too.
void PostClick(platform::MainWindow& window, const platform::ControlRect& rect, bool move) {
    const int x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
    window.Post({MessageId::MouseMove, 0, x, y});
    if (move) return;
    window.Post({MessageId::LeftButtonDown, 0, x, y});
    window.Post({MessageId::LeftButtonUp, 0, x, y});
}

// The menu step: the item chosen as a player chooses it, one move a turn. The bar's entry is
// pressed (F10 when the bar is hidden, as in full-screen play), the popups on the way are opened
// by pointing at them, and the item is clicked. True when the click is posted.
bool ChooseMenuItem(const Step& step, platform::MainWindow& window) {
    TestScript& script = TheScript();
    const std::string name =
        "line " + std::to_string(step.line) + ": menu item " + std::to_string(step.a);
    // The counters are cleared before the stop; Stop does not return, so the lines after a call
    // may count on the check having passed.
    const auto fail = [&script, &name](const std::string& why) {
        script.menuTurns = 0;
        script.menuAsked = 0;
        Stop(name + " " + why);
    };
    platform::UserInterface* ui = gUserInterface;
    const platform::Menu* menu = ui ? ui->GetMenu() : nullptr;
    // The path holds one index a level: {1, 3} is the second entry of the bar, then the fourth of
    // its popup. It is empty without an interface, a menu or the item, so the Find below is
    // reached only for an item that has a path.
    const std::vector<int> path = menu ? menu->PathOf(step.a) : std::vector<int>{};
    if (path.empty()) fail("absent");
    const platform::MenuItem& item = *menu->Find(step.a);
    if (item.separator || item.popup) fail("is not a command");
    if (menu->Greyed(step.a)) fail("greyed");
    if (ui->OpenDialog()) fail("unreachable: a dialog is open");
    if (ui->OpenBox()) fail("unreachable: a message box is open");
    if (window.IsMinimized()) fail("unreachable: the window is minimised");
    // Counts the calls for this step, those that only wait included; the 101st fails.
    if (++script.menuTurns > MENU_TURN_LIMIT) fail("unreachable: the menu did not open");

    // Read afresh each turn, because what is open and highlighted changes as the messages posted
    // on earlier turns are handled.
    const std::vector<platform::MenuEntryView> views = ui->MenuEntries();
    // The entries of one level (0 the bar, 1 the first popup, ...), in their order.
    const auto level = [&views](int n) {
        std::vector<const platform::MenuEntryView*> found;
        for (const auto& view : views)
            if (view.level == n) found.push_back(&view);
        return found;
    };
    if (!ui->IsMenuOpen()) {
        // A press waits for the pause that it asked for.
        if (script.menuAsked && script.menuTurns - script.menuAsked < MENU_PRESS_TURNS)
            return false;
        // A press on turn 1 is repeated on turn 11 at the earliest. Turns start at 1, so 0 is free
        // to mean no press yet.
        script.menuAsked = script.menuTurns;
        const auto bar = level(0);
        // With no bar entries there is nothing to point at, so F10 is pressed to open the menu.
        if (bar.empty()) {
            window.Post({MessageId::KeyDown, VK_F10, 0, 0});
            window.Post({MessageId::KeyUp, VK_F10, 0, 0});
        } else {
            const platform::ControlRect& r = bar[static_cast<std::size_t>(path[0])]->rect;
            const int x = r.x + r.width / 2, y = r.y + r.height / 2;
            window.Post({MessageId::MouseMove, 0, x, y});
            window.Post({MessageId::LeftButtonDown, 0, x, y});
        }
        return false;
    }
    const auto bar = level(0);
    // The menu may be open on another entry, so the pointer goes to the wanted one first and the
    // popups are looked at on a later turn.
    if (!bar[static_cast<std::size_t>(path[0])]->highlighted) {
        PostClick(window, bar[static_cast<std::size_t>(path[0])]->rect, true);
        return false;
    }
    // Walks down the open popups and stops at the first that is not ready. For the path {1, 3, 0}
    // it points at item 3 of the first popup until the second popup has entries, then clicks its
    // item 0.
    for (std::size_t depth = 1; depth < path.size(); ++depth) {
        const auto items = level(static_cast<int>(depth));
        const std::size_t at = static_cast<std::size_t>(path[depth]);
        if (at >= items.size()) return false; // the popup is still to open
        if (depth + 1 == path.size()) {
            PostClick(window, items[at]->rect, false);
            script.menuTurns = 0;
            script.menuAsked = 0;
            return true;
        }
        if (!items[at]->highlighted || level(static_cast<int>(depth) + 1).empty()) {
            PostClick(window, items[at]->rect, true);
            return false;
        }
    }
    // Reached only when the path has a single index, that is, a command lying on the bar itself;
    // longer paths return from within the loop.
    fail("is not in a popup");
    return false;
}

// True when the step is done; false to run it again next turn.
bool Run(const Step& step, platform::MainWindow& window) {
    TestScript& script = TheScript();
    switch (step.kind) {
    case Step::KEY:
        window.Post({MessageId::KeyDown, static_cast<std::uint32_t>(step.a), 0, 0});
        if (step.b) window.Post({MessageId::Char, static_cast<std::uint32_t>(step.b), 0, 0});
        window.Post({MessageId::KeyUp, static_cast<std::uint32_t>(step.a), 0, 0});
        return true;
    case Step::TYPE:
        // The cast to unsigned keeps bytes above 0x7F from turning into huge codes: 0xE9 stays
        // 0xE9.
        for (char c : step.text)
            window.Post({MessageId::Char, static_cast<unsigned char>(c), 0, 0});
        return true;
    case Step::CLICK:
        ClickAt(window, step.a, step.b, step.text);
        return true;
    case Step::BUTTON: {
        platform::ControlRect rect;
        // Waits, with no turn limit, until the interface knows the control; a rectangle without
        // width then stops the script in ClickRect.
        if (!gUserInterface || !gUserInterface->ControlRectOf(step.a, rect)) return false;
        ClickRect(window, rect, step);
        return true;
    }
    case Step::CONTROL: {
        platform::Dialog* dialog = gUserInterface ? gUserInterface->OpenDialog() : nullptr;
        // Only the dialog is waited for. Once one is open, a control missing from it is a fault at
        // once.
        if (!dialog) return false;
        ClickRect(window, dialog->ControlRectOf(step.a), step);
        return true;
    }
    case Step::MENU:
        return ChooseMenuItem(step, window);
    case Step::MENUBAR:
        // Windowed the bar lies above the client area; in full screen over the picture's top
        // rows, which are fewer client pixels over a small display.
        window.Post({MessageId::NonClientLeftButtonDown, 0, 4,
                     window.IsFullScreen() ? 2 : -platform::MENU_STRIP_HEIGHT / 2});
        return true;
    case Step::CLOSE:
        window.Post({MessageId::Close, 0, 0, 0});
        return true;
    case Step::MINIMIZE:
        window.Minimize();
        return true;
    case Step::MOVE:
        window.MoveTo(step.a, step.b);
        return true;
    case Step::ACTIVATE:
        window.Post({MessageId::ActivateApp, static_cast<std::uint32_t>(step.a), 0, 0});
        return true;
    case Step::WAIT:
        // This turn counts as the first: `wait 5` leaves 4 idle turns, and the next step runs on
        // the sixth.
        script.waiting = step.a - 1;
        return true;
    case Step::MARK: {
        platform::Trace("mark " + step.text);
        char presents[64];
        std::snprintf(presents, sizeof presents, "presents %.3f ms", window.PresentMs());
        platform::Trace(presents);
        return true;
    }
    case Step::SHOT:
        WriteShot(window, step);
        return true;
    case Step::ITEM:
        TraceItem(step);
        return true;
    case Step::PICTURE:
    case Step::SCREENSHOT:
        WritePicture(window, step);
        return true;
    case Step::PLAY:
    case Step::LOSE: {
        const auto play = step.kind == Step::PLAY ? TheTestHookCalls().playLevelScript
                                                  : TheTestHookCalls().loseLevelScript;
        if (!play) Stop("line " + std::to_string(step.line) + ": the program cannot play");
        // Returns once the script is read, with a text only on a fault. The level is flown over
        // later frames while the steps after this one run, so a picture can be timed with `cue`.
        const std::string fault = play(step.text);
        if (!fault.empty()) Stop("line " + std::to_string(step.line) + ": " + fault);
        return true;
    }
    case Step::STATE:
        // The state must be in force on the turn that looks; one entered and left between two
        // turns goes unseen.
        if (gGameControl && gGameControl->GameState() == step.a) {
            script.stateTurns = 0;
            return true;
        }
        if (++script.stateTurns > step.b) {
            Stop("line " + std::to_string(step.line) + ": state " + std::to_string(step.a) +
                 " not reached (state " +
                 std::to_string(gGameControl ? gGameControl->GameState() : -1) + ")");
        }
        return false;
    case Step::CUE: {
        const auto cues = TheTestHookCalls().levelScriptCues;
        const int passed = cues ? cues() : -1;
        const std::string name =
            "line " + std::to_string(step.line) + ": cue " + std::to_string(step.a);
        // Also stops when the level ends before the cue is passed, since the count is then
        // negative.
        if (passed < 0) Stop(name + ": no level script playing");
        // At least, not exactly: several cues can pass between two turns.
        if (passed >= step.a) {
            script.stateTurns = 0;
            return true;
        }
        if (++script.stateTurns > step.b)
            Stop(name + " not reached (" + std::to_string(passed) + " passed)");
        return false;
    }
    }
    return true;
}

} // namespace

const TestHookVariables& TheTestHookVariables() {
    // The environment is read once, on the first call; later changes to it have no effect.
    static const TestHookVariables variables = [] {
        const auto value = [](const char* name) {
            const char* text = std::getenv(name);
            return std::string(text ? text : "");
        };
        TestHookVariables read;
        read.script = value("TVEK_SCRIPT");
        // An unset or empty variable leaves the seed without a value, whereas "0" is a seed like
        // any other.
        if (const std::string seed = value("TVEK_SEED"); !seed.empty())
            read.seed = static_cast<std::uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
        if (const std::string frameMs = value("TVEK_FRAME_MS"); !frameMs.empty())
            read.frameMs = static_cast<std::int32_t>(std::strtol(frameMs.c_str(), nullptr, 10));
        return read;
    }();
    return variables;
}

void InstallTestHooks() {
    const std::string& path = TheTestHookVariables().script;
    if (path.empty()) return;
    std::string text;
    if (!platform::ReadTextFile(path, text)) Stop("cannot read " + path);
    TestScript& script = TheScript();
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a fault is the line in the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Cut before the verb is known, so text to type or a file name cannot hold a '#'.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        script.steps.push_back(ParseLine(line, number));
    }
    script.running = true;
    // Dialogs and message boxes run loops of their own; without this observer the script would
    // stand still while one is open.
    platform::UserInterface::SetNestedLoopObserver(
        [](platform::UserInterface&) { RunTestScriptTurn(); });
}

void RunTestScriptTurn() {
    TestScript& script = TheScript();
    platform::MainWindow* window = Globals().windowHandle;
    // Waits until the messages of the step before have been taken, so that the next step sees
    // their effect. Such turns do not count towards a wait or a limit.
    if (!script.running || !window || window->HasPostedMessages()) return;
    const platform::BoxView* box = gUserInterface ? gUserInterface->OpenBox() : nullptr;
    // An error box is answered with Enter ahead of waits and steps, even when the queue is empty,
    // and uses up no step.
    if (box && box->icon == platform::BoxIcon::Error) {
        window->Post({MessageId::KeyDown, 0x0D, 0, 0});
        return;
    }
    if (script.steps.empty()) return;
    if (script.waiting > 0) {
        --script.waiting;
        return;
    }
    // A step that opens a modal loop (a dialog, a box) runs the next steps from inside it.
    const Step step = script.steps.front();
    // Taken off before it runs: Run may come back into this function through a nested loop, which
    // would otherwise start the same step again.
    script.steps.pop_front();
    if (!Run(step, *window)) script.steps.push_front(step);
}

// One table for the whole program, handed out by reference so that others can fill it; an entry
// may be empty, so callers test it before the call.
TestHookCalls& TheTestHookCalls() {
    static TestHookCalls calls;
    return calls;
}

void StopTestScript(const std::string& why) {
    std::fprintf(stderr, "tvek: test script: %s\n", why.c_str());
    platform::ExitProcess(3);
}

std::uint32_t RandomSeed() {
    // A given seed makes runs repeatable; without one the clock's milliseconds serve.
    if (const auto seed = TheTestHookVariables().seed) return *seed;
    return static_cast<std::uint32_t>(platform::Milliseconds());
}
