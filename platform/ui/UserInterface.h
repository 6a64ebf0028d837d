#pragma once
// The windows-era controls of a main window: child push buttons, the menu bar with its popups and
// accelerators, modal dialogs, modal message boxes, the open-file dialog and the help viewer,
// drawn with Dear ImGui over the window's picture in the grey, bevelled look of Windows 95.
//
// Attaching: one UserInterface per process, on one MainWindow (Attach gives nullptr for a
// second one, or when the user-interface font is missing). It hooks the window's message filter
// and overlay, and lets them go when destroyed; the window must outlive it. While attached it
// also shows the fatal box (platform/fatal) as one of its own message boxes, with the error icon,
// in the window: on the thread that attached it, on a real display (HasRealDisplay); otherwise the
// box goes where it went before.
//
// Units: client-area pixels of the game's picture, (0, 0) at the client area's top-left corner
// (below the menu strip), as the mouse messages give them whatever the window's scale; a rect is
// x, y, width, height. The controls are drawn at that size and scaled with the picture; in full
// screen over a display smaller than 640 x 480 they are drawn in the overlay's larger pixels
// (MainWindow::OverlayWidth), so that a dialog keeps a readable size over the picture, while
// every rectangle given or answered stays in client pixels.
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
// - Menus: the bar shows while the window has its menu strip: in the strip above the client area
//   when windowed, over the picture's top rows in full screen. A press on it reaches the
//   procedure as NonClientLeftButtonDown; F10, or Alt pressed and released alone, as SysCommand
//   SC_KEYMENU. Passed on to the window's DefaultProcedure, either opens the menu: InitMenu goes to
//   the procedure, then a nested loop tracks the menu (mouse and keys go only to it, as to a box)
//   until an item is chosen, which sends Command (value the item's id, x 0), or the menu is left.
//   Greyed items and greyed bar entries cannot be chosen or opened. Close and ActivateApp leave
//   the menu and then reach the procedure; a box or dialog that the procedure opens then, inside
//   the menu's loop, takes the mouse and keys as any box does, the menu shut under it.
// - Accelerators (SetAccelerators): outside nested loops a KeyDown that matches sends Command
//   (value the command, x 1) in place of the key, unless the menu's item of that command, or a
//   popup on the way to it, is greyed: then the key does nothing.
// - While a box or dialog is open no Command reaches the procedure, posted ones included: the
//   window is disabled.
// - Dialogs and message boxes stack: the newest takes mouse and keys. ActivateApp reaches every
//   open dialog's procedure (newest first) and then the window's procedure; Close and a quit send
//   IDCANCEL to the newest dialog. A dialog that has ended receives nothing more.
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
// DialogBox runs a dialog template modally, centred on the client area until its procedure moves
// it, in a nested loop like a box's; it returns what the procedure gave End. InitDialog comes
// first; the first enabled control then takes the focus unless the procedure gave it to one.
// Enter sends Command for the focused push button, else for the template's default button (IDOK
// without one) when it is enabled; Escape and the title bar's close button send IDCANCEL; Tab
// moves the focus; the arrows move through a radio group (ticking as they go) and move a track
// bar, which sends HScroll and then TB_ENDTRACK. Automatic radio buttons tick themselves and
// clear the others of their group; check boxes toggle; both then send BN_CLICKED. Typing goes to
// the focused edit (not a read-only one). A quit sends IDCANCEL and ends the dialog with 0 if
// its procedure did not.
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

#include "platform/ui/Menu.h"
#include "platform/ui/ResourceScript.h"
#include "platform/window/MainWindow.h"

namespace platform {

class UserInterface;
class Dialog;

// The messages a dialog procedure receives; ids keep the system's values.
enum class DialogMessageId : std::uint32_t {
    ActivateApp = 0x001C,
    InitDialog = 0x0110,
    Command = 0x0111,
    HScroll = 0x0114,
    JoystickMove = 0x03A0, // every capture period while the dialog holds the joystick
};

// Command: control the id, code the notification. HScroll: control the track bar, code the
// scroll code. ActivateApp: value 1 when activated.
struct DialogMessage {
    DialogMessageId id = DialogMessageId::InitDialog;
    int control = 0;
    int code = 0;
    std::uint32_t value = 0;
};

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int BN_CLICKED = 0;
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_UPDATE = 0x0400;
// Track-bar scroll codes.
inline constexpr int TB_LINEUP = 0;
inline constexpr int TB_LINEDOWN = 1;
inline constexpr int TB_PAGEUP = 2;
inline constexpr int TB_PAGEDOWN = 3;
inline constexpr int TB_THUMBPOSITION = 4;
inline constexpr int TB_THUMBTRACK = 5;
inline constexpr int TB_TOP = 6;
inline constexpr int TB_BOTTOM = 7;
inline constexpr int TB_ENDTRACK = 8;

// Answers whether the procedure handled the message (the game's procedures answer 0 mostly).
using DialogProcedure = std::function<bool(Dialog& dialog, const DialogMessage& message)>;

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

// A modal dialog while it runs, as its procedure and tests see it. Rectangles are in client
// coordinates; operations on an id the template lacks do nothing (queries answer false, 0, "").
// Setting an edit's text sends EN_UPDATE and EN_CHANGE, as typing does; focus moving to or from
// an edit sends EN_SETFOCUS / EN_KILLFOCUS.
class Dialog {
public:
    int TemplateId() const { return templateId; }
    const std::string& Title() const { return title; }
    // The whole dialog, frame and title bar included.
    ControlRect Rect() const;
    // The owner's rectangle: the owning dialog's, or the main window's client area.
    ControlRect OwnerRect() const;
    Dialog* Owner() const { return owner; }
    void MoveTo(int x, int y);
    void End(int result);
    bool HasEnded() const { return ended; }
    int Result() const { return result; }

    bool HasControl(int id) const { return Find(id) != nullptr; }
    ControlRect ControlRectOf(int id) const;
    std::string Caption(int id) const;
    void Enable(int id, bool enabled);
    bool IsEnabled(int id) const;
    void Check(int id, bool checked);
    bool IsChecked(int id) const;
    void SetText(int id, const std::string& text);
    // At most maxChars characters.
    std::string Text(int id, std::size_t maxChars) const;
    void SetFocus(int id);
    int Focus() const;
    void SetTrackBarRange(int id, int low, int high);
    void SetTrackBarPosition(int id, int position);
    int TrackBarPosition(int id) const;
    // The joystick's messages (JoystickMove) every periodMs until released or the end.
    void CaptureJoystick(int periodMs);
    void ReleaseJoystick();
    bool HasJoystickCapture() const { return joystickPeriod > 0; }
    // The ids of the controls, in template order.
    std::vector<int> ControlIds() const;
    std::vector<const ControlTemplate*> Controls() const;

private:
    friend class UserInterface;
    struct Control {
        ControlTemplate spec;
        std::string text; // Windows-1252
        bool enabled = true;
        bool checked = false;
        int low = 0;
        int high = 100;
        int position = 0;
    };
    Dialog(UserInterface& ui, const DialogTemplate& dialog, Dialog* owner, DialogProcedure proc);
    Control* Find(int id);
    const Control* Find(int id) const;
    void Send(const DialogMessage& message);
    void Notify(const Control& control, int code);
    int ClientTop() const;
    ControlRect Place(const ControlTemplate& control) const;
    int IndexAt(int x, int y) const;
    void Click(int index);
    void SetFocusIndex(int index);
    void MoveTrack(Control& control, int position, int code);

    UserInterface& ui;
    int templateId;
    std::string title;
    Dialog* owner;
    DialogProcedure procedure;
    std::vector<Control> controls;
    ControlRect frame;
    int serial = 0;
    bool ended = false;
    int result = 0;
    int focus = -1;
    int pressed = -1; // the control the mouse holds
    bool dragging = false;
    bool closePressed = false;
    int joystickPeriod = 0;
    std::int64_t joystickDue = 0;
};

// What a menu shows now, for tests: the bar's entries and the open popups' items.
struct MenuEntryView {
    int level = 0; // 0 the bar, 1 the first popup, ...
    int id = 0;
    std::string caption; // the part before a tab
    bool separator = false;
    bool greyed = false;
    bool checked = false;
    bool highlighted = false;
    ControlRect rect;
};

// A box that no window owns (the game's window does not exist yet): through the attached user
// interface when there is one; else the answerer a test installed; else the system's box on a
// real display; else, with no person to ask, the text on standard error and the first button.
BoxResult StandaloneMessageBox(const std::string& text, const std::string& title,
                               BoxButtons buttons, BoxIcon icon);
void SetStandaloneBoxAnswerer(std::function<BoxResult(const BoxView& box)> answerer);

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
    // Destroys a child push button; nothing for an unknown id.
    void RemoveControl(int id);
    bool IsControlShown(int id) const;
    // False for an unknown id.
    bool ControlRectOf(int id, ControlRect& rect) const;
    // The push button's caption (Windows-1252); empty for an unknown id.
    std::string ControlCaption(int id) const;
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

    struct MenuTrack; // the open menu while it is tracked

    // The window's menu (the caller keeps it alive), or none.
    void SetMenu(Menu* menu);
    Menu* GetMenu() const { return menu; }
    void SetAccelerators(std::vector<Accelerator> table);
    // Whether a menu is being tracked.
    bool IsMenuOpen() const { return tracking != nullptr; }
    std::vector<MenuEntryView> MenuEntries() const;
    // Redraws the bar (the system's DrawMenuBar).
    void DrawMenuBar();

    // Runs a modal dialog; its result is what End was given (0 when a quit ended it unanswered).
    int DialogBox(const DialogTemplate& dialog, Dialog* owner, DialogProcedure procedure);
    // The newest open dialog, or nullptr.
    Dialog* OpenDialog();
    int OpenDialogCount() const { return static_cast<int>(dialogs.size()); }

    // The open-file dialog: the files of the folder whose names end in the pattern's extension
    // ("*.sav"), sorted; true with the chosen name (no folder), false when cancelled.
    bool OpenFileDialog(const std::string& title, const std::string& folder,
                        const std::string& pattern, std::string& chosen);
    // The help viewer: topic `context` of a help file (topics are separated by form feeds), in a
    // modal box titled after the file; a box saying so when the file or topic cannot be read.
    void ShowHelp(const std::string& path, int context);

    // The width in pixels of one line of text in the controls' font (bold: the title bars').
    int TextWidth(const std::string& text, bool bold = false) const;
    // Whether the fonts (plain and bold) have a glyph for every character of the text (line breaks
    // and tabs aside).
    bool FontCovers(const std::string& text) const;
    // The height a text takes wrapped to a width, in the controls' font.
    int TextHeight(const std::string& text, int wrapWidth) const;

private:
    friend class Dialog;
    struct PushButton;
    struct Box;
    bool Modal() const { return !boxes.empty() || !dialogs.empty() || tracking; }
    bool TopIsDialog() const;
    bool FilterMenu(const WindowMessage& message);
    bool FilterDialog(Dialog& dialog, const WindowMessage& message);
    void DefaultHandler(const WindowMessage& message);
    void TrackMenu(int position, bool byKeyboard);
    void LayOutMenus();
    void DrawMenus();
    void DrawDialog(Dialog& dialog, bool top);
    int BarTop() const;
    bool BarShown() const;
    int BarEntryAt(int x, int y) const;
    void RunNestedTurn(const std::function<bool()>& finished);
    explicit UserInterface(MainWindow& window);
    bool Filter(const WindowMessage& message);
    void BuildFrame(bool present);
    std::uint64_t BuildSettledFrame();
    // Builds the controls' picture; true when it differs from the one last shown.
    bool Refresh();
    std::uint64_t BuildOneFrame();
    void FeedInput(const WindowMessage& message);
    void DrawOverlay();
    void LayOut(Box& box) const;
    void DrawBox(Box& box, bool top);
    int Strip() const;
    // The controls' own pixels (the overlay's) against client pixels: the same windowed; in full
    // screen over a small display the overlay is larger (MainWindow::OverlayWidth).
    int UiWidth() const { return window.OverlayWidth(); }
    int UiHeight() const { return window.OverlayHeight() - Strip(); }
    ControlRect ToUi(const ControlRect& rect) const;
    ControlRect ToClient(const ControlRect& rect) const;
    WindowMessage ToUi(const WindowMessage& message) const;

    MainWindow& window;
    std::vector<std::unique_ptr<PushButton>> buttons;
    std::vector<std::unique_ptr<Box>> boxes;
    std::vector<Dialog*> dialogs;
    Menu* menu = nullptr;
    std::vector<Accelerator> accelerators;
    std::unique_ptr<MenuTrack> tracking;
    bool altAlone = false; // Alt is down and no other key came since
    int layerSerials = 0;
    std::vector<int> commands; // button ids clicked in the frame just built
    std::vector<std::uint16_t> glyphRanges;
    mutable BoxView clientView; // the topmost box in client pixels
    PixelRect covered{};        // what the controls' picture covers, in the overlay's pixels
    std::uint64_t shownHash = 0;
    std::int64_t lastFrame = 0;
    bool pressOwned = false; // a press that began on a control, until its release
    bool building = false;
    bool settled = false; // ImGui has seen the controls as they are now
};

} // namespace platform
