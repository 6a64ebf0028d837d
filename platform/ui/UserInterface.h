#pragma once
// The windows-era controls of a main window: child push buttons and modal message boxes, drawn
// with Dear ImGui over the window's picture in the grey, bevelled look of Windows 95. Menus,
// accelerators, dialogs and the open-file dialog are to be built here on the same footing.
//
// Attaching: one UserInterface per process, on one MainWindow (Attach gives nullptr for a
// second one, or when the user-interface font is missing). It hooks the window's message filter
// and overlay, and lets them go when destroyed; the window must outlive it.
//
// Units: client-area pixels of the game's picture, (0, 0) at the client area's top-left corner
// (below the menu strip), as the mouse messages give them whatever the window's scale; a rect is
// x, y, width, height. The controls are drawn at that size and scaled with the picture.
// Texts are Windows-1252, like every string of the game. The font is Liberation Sans (the
// fonts-liberation package) drawn without antialiasing, and it has every character of
// Windows-1252, so every French text shows; bold in title bars.
//
// Messages: every message reaches the filter first.
// - A mouse message over a shown control, or one that belongs to a press that began on a
//   control, goes to that control only; a press and release on the same push button send
//   Command (value the button's id, x 0) to the procedure, as the button's parent window.
//   Other mouse messages go to the procedure.
// - KeyDown of a shown push button's letter (its virtual-key code, 0 for none) sends that
//   button's Command instead of the key; other keys go to the procedure.
// - While a modal box is open (a nested loop runs), every mouse and key message goes to the
//   topmost box and none to the procedure or the controls: the window is disabled, as its owner
//   was. Move, Timer, ActivateApp and Close still reach the procedure, which may be re-entered
//   from the box's loop. Close, and a quit (PumpMessages turning false), also end the box as
//   its cancel button would.
// Each input message is handed to ImGui in a frame of its own, so a press and a release that
// arrive in one turn are both seen.
//
// Drawing: control changes show at the next Update() (the window's UpdateWindow: it builds the
// controls' picture and presents the window with it), or at the next input message. The picture
// under the controls is the window's screen surface. Win95Style.h holds the pieces the controls
// are drawn with (colours, bevels, the push button, the box icons), for the controls still to
// come.
//
// MessageBox shows a modal box centred on the client area and runs a nested loop of
// PumpMessages until a button of the box is chosen; other messages are handled as above; between
// turns it waits up to 10 ms for the system's events (not when a message is posted). Enter
// or Space chooses the default (first) button, Escape and the title bar's close button the
// cancel result (Ok for a box with Ok alone). Buttons are French ("OK", "Annuler"). A long text
// wraps and, beyond the client area's height, scrolls.
//
// Without a person: tests post input with MainWindow::Post (before a box opens, or from the
// nested-loop observer, which runs once in every turn of every nested loop after the box is
// drawn; it may be set before the user interface exists) and read the window with
// MainWindow::ReadWindow, overlay included; OpenBox() tells what the topmost box shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/MainWindow.h"

namespace platform {

struct ControlRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    constexpr bool operator==(const ControlRect&) const = default;
};

// The values keep the system's meanings: results 1 and 2.
enum class BoxButtons { Ok, OkCancel };
enum class BoxIcon { None, Error, Warning, Information };
enum class BoxResult { Ok = 1, Cancel = 2 };

struct BoxView {
    std::string title;
    std::string text;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
    ControlRect frame;                    // the whole box, client coordinates
    std::vector<ControlRect> buttonRects; // in the order of the box's buttons
    ControlRect closeButton;              // in the title bar
};

class UserInterface {
public:
    static std::unique_ptr<UserInterface> Attach(MainWindow& window);
    ~UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    MainWindow& Window() { return window; }

    // A child push button, shown. Ids are the caller's; adding an id again replaces the button.
    void AddPushButton(int id, const std::string& caption, const ControlRect& rect,
                       std::uint32_t letter = 0);
    void ShowControl(int id, bool shown);
    bool IsControlShown(int id) const;
    // False for an unknown id.
    bool ControlRectOf(int id, ControlRect& rect) const;
    // Whether the control is drawn pushed in (the mouse holds it).
    bool IsControlPushed(int id) const;

    void Update();

    BoxResult MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon);
    // The topmost open box, or nullptr.
    const BoxView* OpenBox() const;
    // For every user interface of the process, also one attached later (a program may open a
    // box while it starts); nullptr removes it.
    static void SetNestedLoopObserver(std::function<void(UserInterface&)> observer);

    // The width in pixels of one line of text in the controls' font.
    int TextWidth(const std::string& text) const;
    // Whether the fonts (plain and bold) have a glyph for every character of the text.
    bool FontCovers(const std::string& text) const;

private:
    struct PushButton;
    struct Box;
    explicit UserInterface(MainWindow& window);
    bool Filter(const WindowMessage& message);
    void BuildFrame(bool present);
    std::uint64_t BuildOneFrame();
    void FeedInput(const WindowMessage& message);
    void DrawOverlay();
    void LayOut(Box& box) const;
    void DrawBox(Box& box, bool top);
    int Strip() const;

    MainWindow& window;
    std::vector<std::unique_ptr<PushButton>> buttons;
    std::vector<std::unique_ptr<Box>> boxes;
    std::vector<int> commands; // button ids clicked in the frame just built
    std::vector<std::uint16_t> glyphRanges;
    std::uint64_t shownHash = 0;
    std::int64_t lastFrame = 0;
    bool pressOwned = false; // a press that began on a control, until its release
    bool building = false;
    bool settled = false; // ImGui has seen the controls as they are now
};

} // namespace platform
