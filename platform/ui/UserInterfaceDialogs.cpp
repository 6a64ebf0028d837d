// Modal dialogs: their controls, the loop that runs them, the open-file dialog and the help viewer.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/surfaces/Windows1252.h"
#include "platform/ui/UiShared.h"
#include "platform/ui/UserInterface.h"
#include "platform/ui/Win95Style.h"

namespace platform {

using namespace ui;

namespace {

constexpr int BOX_SIZE = 13;    // radio button and check box
constexpr int TRACK_INSET = 10; // from the track bar's ends to the channel's
// FilterDialog hit-tests the title bar's close button with this size and DrawDialog draws it with
// the same one, so both must keep using it.
constexpr int CLOSE_WIDTH = 16;
constexpr int CLOSE_HEIGHT = 14;

// The kinds that can be pressed and focused. IndexAt looks through labels and group boxes to what
// lies under them, and Tab and the initial focus skip them.
bool Interactive(ControlKind kind) {
    return kind != ControlKind::Text && kind != ControlKind::GroupBox;
}

// A read-only field counts here, so it sends the focus and change notifications too; the code that
// accepts typing tests for ControlKind::Edit itself.
bool IsEdit(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::ReadOnly;
}

bool IsButton(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::DefButton;
}

} // namespace

// Nothing is sent to the procedure from here: DialogBox first puts the dialog on the stack of open
// ones and then sends InitDialog, so the procedure can already open something above it.
Dialog::Dialog(UserInterface& ui, const DialogTemplate& dialog, Dialog* owner, DialogProcedure proc)
    : ui(ui), templateId(dialog.id), title(dialog.title), owner(owner), procedure(std::move(proc)) {
    for (const ControlTemplate& spec : dialog.controls) {
        Control control;
        control.spec = spec;
        control.enabled = !spec.disabled;
        // A track bar shows no text; its template caption can still be read through Caption.
        if (spec.kind != ControlKind::TrackBar) control.text = spec.caption;
        // The order is the template's, and focus, pressed and the group searches are indexes into
        // it.
        controls.push_back(std::move(control));
    }
    // The template gives the size of the inside only, so the border is added on both sides and the
    // title bar when there is a title. A frame 400 wide in a 640 client area starts at x = 120;
    // one wider than the client area starts at 0, not at a negative x.
    const int width = dialog.width + 2 * static_cast<int>(win95::FRAME);
    const int height = dialog.height + 2 * static_cast<int>(win95::FRAME) +
                       (title.empty() ? 0 : static_cast<int>(win95::CAPTION_HEIGHT));
    // Where the template puts it: the middle of the main window.
    frame = {std::max(0, (ui.Window().ClientWidth() - width) / 2),
             std::max(0, (ui.Window().ClientHeight() - height) / 2), width, height};
}

// Ownership matters here only for placing: a procedure can centre its dialog on this rectangle. An
// owning dialog's rectangle includes its frame and title bar.
ControlRect Dialog::OwnerRect() const {
    if (owner) return owner->Rect();
    return {0, 0, ui.Window().ClientWidth(), ui.Window().ClientHeight()};
}

// The position is taken as given, with no clamping to the client area. Clearing settled, here and
// in the other setters, marks that ImGui has not yet seen the controls as they now are.
void Dialog::MoveTo(int x, int y) {
    frame.x = x;
    frame.y = y;
    ui.settled = false;
}

// The first result wins. The dialog does not vanish at once: the flag stops further messages and
// DialogBox's loop leaves when it next tests it, so the procedure may finish its work after
// calling this.
void Dialog::End(int value) {
    if (ended) return;
    ended = true;
    result = value;
    joystickPeriod = 0;
}

Dialog::Control* Dialog::Find(int id) {
    // Labels share the id -1, so it names no single control. For other ids the first match in
    // template order is taken.
    if (id == -1) return nullptr;
    for (Control& control : controls)
        if (control.spec.id == id) return &control;
    return nullptr;
}

// Casting const away is sound because the other overload changes nothing, and the result is handed
// out as const again.
const Dialog::Control* Dialog::Find(int id) const {
    return const_cast<Dialog*>(this)->Find(id);
}

// The first row below the border and the title bar, from which the template's y coordinates count.
int Dialog::ClientTop() const {
    return frame.y + static_cast<int>(win95::FRAME) +
           (title.empty() ? 0 : static_cast<int>(win95::CAPTION_HEIGHT));
}

// Both the hit test and the drawing place controls through this, so moving the frame moves the
// controls with it and a press lands where the control is seen.
ControlRect Dialog::Place(const ControlTemplate& control) const {
    return {frame.x + static_cast<int>(win95::FRAME) + control.x, ClientTop() + control.y,
            control.width, control.height};
}

// An unknown id gives an empty rectangle, which contains no point.
ControlRect Dialog::ControlRectOf(int id) const {
    const Control* control = Find(id);
    return control ? Place(control->spec) : ControlRect{};
}

// This is the template's caption, which SetText does not change; Text gives the current content.
// The open-file dialog relies on it to get a file's name back from its radio button.
std::string Dialog::Caption(int id) const {
    const Control* control = Find(id);
    return control ? control->spec.caption : std::string();
}

// There is one entry per control, labels included, so -1 can appear several times.
std::vector<int> Dialog::ControlIds() const {
    std::vector<int> ids;
    for (const Control& control : controls)
        ids.push_back(control.spec.id);
    return ids;
}

// The pointers lead into the running dialog and must not be kept after DialogBox returns, since
// the dialog is a local variable there.
std::vector<const ControlTemplate*> Dialog::Controls() const {
    std::vector<const ControlTemplate*> specs;
    for (const Control& control : controls)
        specs.push_back(&control.spec);
    return specs;
}

// A control disabled while it has the focus keeps it, which is why Click and the typing code test
// the flag themselves.
void Dialog::Enable(int id, bool enabled) {
    if (Control* control = Find(id)) {
        control->enabled = enabled;
        ui.settled = false;
    }
}

bool Dialog::IsEnabled(int id) const {
    const Control* control = Find(id);
    return control && control->enabled;
}

// Unlike Click, this changes one control only: it clears no other radio button of the group and
// sends no notification. A procedure that sets up a group ticks and clears each button itself.
void Dialog::Check(int id, bool checked) {
    if (Control* control = Find(id)) {
        control->checked = checked;
        ui.settled = false;
    }
}

bool Dialog::IsChecked(int id) const {
    const Control* control = Find(id);
    return control && control->checked;
}

// The dialog's messages pass this gate. When two are sent in a row and the procedure ends the
// dialog on the first, the second is dropped. The procedure's answer is not used here.
void Dialog::Send(const DialogMessage& message) {
    if (!ended && procedure) procedure(*this, message);
}

void Dialog::Notify(const Control& control, int code) {
    Send(DialogMessage{DialogMessageId::Command, control.spec.id, code, 0});
}

// Typing and Backspace come through here as well, so the procedure sees the same two notifications
// whoever changed the text. If it sets the same edit again while handling one of them, they are
// sent again, nested, so it needs a condition that stops this.
void Dialog::SetText(int id, const std::string& text) {
    Control* control = Find(id);
    if (!control) return;
    // Stored before the notifications, so that a procedure that reads the text while handling them
    // gets the new one.
    control->text = text;
    ui.settled = false;
    if (IsEdit(control->spec.kind)) {
        const ControlTemplate spec = control->spec; // the procedure may change the controls
        Send(DialogMessage{DialogMessageId::Command, spec.id, EN_UPDATE, 0});
        Send(DialogMessage{DialogMessageId::Command, spec.id, EN_CHANGE, 0});
    }
}

// One character is one byte in Windows-1252, so the limit can cut anywhere: "PARTIE.SAV" with a
// limit of 6 gives "PARTIE".
std::string Dialog::Text(int id, std::size_t maxChars) const {
    const Control* control = Find(id);
    return control ? control->text.substr(0, maxChars) : std::string();
}

// The new focus is stored before either notification, so Focus() already answers with the new
// control while the old edit hears that it lost the focus. Setting the focus where it already is
// sends nothing.
void Dialog::SetFocusIndex(int index) {
    if (index == focus) return;
    const int old = focus;
    focus = index;
    ui.settled = false;
    if (old >= 0 && IsEdit(controls[static_cast<std::size_t>(old)].spec.kind))
        Notify(controls[static_cast<std::size_t>(old)], EN_KILLFOCUS);
    // The procedure may move the focus while handling EN_KILLFOCUS. Comparing with focus again
    // keeps a control that has already lost it from being told that it gained it.
    if (index >= 0 && index == focus && IsEdit(controls[static_cast<std::size_t>(index)].spec.kind))
        Notify(controls[static_cast<std::size_t>(index)], EN_SETFOCUS);
}

// Neither the kind nor the enabled state is tested, so the caller must name a control that can use
// the focus.
void Dialog::SetFocus(int id) {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].spec.id == id && id != -1) SetFocusIndex(static_cast<int>(i));
}

// No focus is -1 inside the class but 0 to callers, because the field holds an index and this
// answers with an id.
int Dialog::Focus() const {
    return focus >= 0 ? controls[static_cast<std::size_t>(focus)].spec.id : 0;
}

// The position is pulled into the new range without an HScroll: at 80 in 0 to 100, a new range of
// 0 to 10 leaves it at 10.
void Dialog::SetTrackBarRange(int id, int low, int high) {
    if (Control* control = Find(id)) {
        control->low = low;
        // std::clamp needs its lower bound not to exceed the upper one, so a reversed range
        // shrinks to the single value low.
        control->high = std::max(low, high);
        control->position = std::clamp(control->position, control->low, control->high);
        ui.settled = false;
    }
}

// No HScroll is sent, so a procedure can correct the position while handling one without being
// called again.
void Dialog::SetTrackBarPosition(int id, int position) {
    if (Control* control = Find(id)) {
        control->position = std::clamp(position, control->low, control->high);
        ui.settled = false;
    }
}

int Dialog::TrackBarPosition(int id) const {
    const Control* control = Find(id);
    return control ? control->position : 0;
}

// Zero means no capture, so the period is raised to at least 1 ms. The first message comes a full
// period from now, and a second call restarts the wait.
void Dialog::CaptureJoystick(int periodMs) {
    joystickPeriod = std::max(1, periodMs);
    joystickDue = Milliseconds() + joystickPeriod;
}

void Dialog::ReleaseJoystick() {
    joystickPeriod = 0;
}

// A disabled control is found too, so that a press on it is not passed to whatever lies beneath;
// callers test enabled.
int Dialog::IndexAt(int x, int y) const {
    // The last control drawn at a point is the one on top (a group box lies under its buttons).
    for (int i = static_cast<int>(controls.size()) - 1; i >= 0; --i) {
        const Control& control = controls[static_cast<std::size_t>(i)];
        if (Interactive(control.spec.kind) && Place(control.spec).Contains(x, y)) return i;
    }
    return -1;
}

// Releasing the mouse, Enter, Space and the arrows in a radio group all end up here. The tick
// changes before BN_CLICKED is sent, so the procedure reads the new state with IsChecked.
void Dialog::Click(int index) {
    Control& control = controls[static_cast<std::size_t>(index)];
    if (!control.enabled) return;
    if (control.spec.kind == ControlKind::Radio) {
        // An automatic radio button ticks itself and clears the others of its group.
        int first = index;
        // The group flag marks the first control of a group, so the search goes back to it and
        // then forward to the next one. With flags on controls 0 and 3, a click on radio 1 clears
        // 0 and 2, ticks 1 and stops at 3.
        while (first > 0 && !controls[static_cast<std::size_t>(first)].spec.group)
            --first;
        for (int i = first; i < static_cast<int>(controls.size()); ++i) {
            Control& other = controls[static_cast<std::size_t>(i)];
            // The first control carries the flag itself, so only a later one ends the group.
            if (i > first && other.spec.group) break;
            if (other.spec.kind == ControlKind::Radio) other.checked = i == index;
        }
    } else if (control.spec.kind == ControlKind::Check) {
        control.checked = !control.checked;
    }
    ui.settled = false;
    Notify(control, BN_CLICKED);
}

void Dialog::MoveTrack(Control& control, int position, int code) {
    position = std::clamp(position, control.low, control.high);
    // While the thumb is dragged, mouse moves within the same step send nothing. The key codes are
    // sent even when the position cannot change, as with the right arrow at the high end.
    if (code == TB_THUMBTRACK && position == control.position) return;
    control.position = position;
    ui.settled = false;
    Send(DialogMessage{DialogMessageId::HScroll, control.spec.id, code,
                       static_cast<std::uint32_t>(position)});
}

namespace {

// Rounds to the nearest position; adding half the divisor before dividing does it in whole
// numbers. For a bar at x 0, 120 wide, with range 0 to 10, the channel runs from 10 to 110: x = 34
// gives 580 / 200 = 2 and x = 35 gives 600 / 200 = 3.
int TrackPositionAt(const ControlRect& r, int low, int high, int x) {
    const int x0 = r.x + TRACK_INSET, x1 = r.x + r.width - TRACK_INSET;
    // Avoids dividing by zero on a bar too narrow for its insets, and gives an empty range its one
    // value.
    if (x1 <= x0 || high <= low) return low;
    const int span = high - low;
    // A pointer beyond either end of the channel counts as being at that end, so a drag can leave
    // the bar.
    const int offset = std::clamp(x - x0, 0, x1 - x0);
    return low + (offset * span * 2 + (x1 - x0)) / (2 * (x1 - x0));
}

// The way back from TrackPositionAt, used for the ticks and the thumb. On a bar 120 wide at x 0
// with range 0 to 10, position 3 is at 10 + 3 * 100 / 10 = 40.
int TrackX(const ControlRect& r, int low, int high, int position) {
    const int x0 = r.x + TRACK_INSET, x1 = r.x + r.width - TRACK_INSET;
    if (high <= low) return x0;
    return x0 + (position - low) * (x1 - x0) / (high - low);
}

} // namespace

// True means that the dialog kept the message; false lets it go on. A procedure called from here
// may open another dialog and run its whole loop before returning. This dialog outlives that,
// because its own DialogBox call is still waiting further up the stack.
bool UserInterface::FilterDialog(Dialog& dialog, const WindowMessage& message) {
    using Control = Dialog::Control;
    // Worked out at each use, since the dialog may have moved between the press and the release.
    const auto closeRect = [&dialog] {
        const ControlRect f = dialog.Rect();
        return ControlRect{f.x + f.width - static_cast<int>(win95::FRAME) - CLOSE_WIDTH - 2,
                           f.y + static_cast<int>(win95::FRAME) + 2, CLOSE_WIDTH, CLOSE_HEIGHT};
    };
    // This only asks: the dialog stays open unless its procedure calls End.
    const auto cancel = [&dialog] {
        dialog.Send(DialogMessage{DialogMessageId::Command, IDCANCEL, BN_CLICKED, 0});
    };
    switch (message.id) {
    case MessageId::LeftButtonDown: {
        // Without a title there is no title bar and so no close button to hit.
        if (!dialog.title.empty() && closeRect().Contains(message.x, message.y)) {
            dialog.closePressed = true;
            break;
        }
        const int index = dialog.IndexAt(message.x, message.y);
        if (index < 0) break;
        Control& control = dialog.controls[static_cast<std::size_t>(index)];
        // A press on a disabled control is swallowed: no focus change, no capture.
        if (!control.enabled) break;
        // Kept until the release, which counts as a click only over the same control.
        dialog.pressed = index;
        dialog.SetFocusIndex(index);
        if (control.spec.kind == ControlKind::TrackBar) {
            dialog.dragging = true;
            const ControlRect r = dialog.Place(control.spec);
            // The thumb jumps to the pointer at the press and follows it from there.
            dialog.MoveTrack(control, TrackPositionAt(r, control.low, control.high, message.x),
                             TB_THUMBTRACK);
        }
        break;
    }
    case MessageId::MouseMove:
        // Only x counts during a drag, so the pointer may wander above or below the bar.
        if (dialog.dragging && dialog.pressed >= 0) {
            Control& control = dialog.controls[static_cast<std::size_t>(dialog.pressed)];
            const ControlRect r = dialog.Place(control.spec);
            dialog.MoveTrack(control, TrackPositionAt(r, control.low, control.high, message.x),
                             TB_THUMBTRACK);
        }
        break;
    case MessageId::LeftButtonUp: {
        const int pressed = dialog.pressed;
        // Cleared before anything is sent, so the control no longer counts as held while the
        // procedure runs, even if it opens another dialog.
        dialog.pressed = -1;
        if (dialog.closePressed) {
            dialog.closePressed = false;
            if (closeRect().Contains(message.x, message.y)) cancel();
            break;
        }
        if (dialog.dragging) {
            dialog.dragging = false;
            Control& control = dialog.controls[static_cast<std::size_t>(pressed)];
            dialog.Send(DialogMessage{DialogMessageId::HScroll, control.spec.id, TB_THUMBPOSITION,
                                      static_cast<std::uint32_t>(control.position)});
            // The position is read again, so a correction the procedure made on TB_THUMBPOSITION
            // is what the end of the drag reports.
            dialog.Send(DialogMessage{DialogMessageId::HScroll, control.spec.id, TB_ENDTRACK,
                                      static_cast<std::uint32_t>(control.position)});
            break;
        }
        // An edit took the focus at the press and has no click to report.
        if (pressed >= 0 && dialog.IndexAt(message.x, message.y) == pressed &&
            !IsEdit(dialog.controls[static_cast<std::size_t>(pressed)].spec.kind))
            dialog.Click(pressed);
        break;
    }
    case MessageId::KeyDown: {
        const int focus = dialog.focus;
        Control* focused = focus >= 0 ? &dialog.controls[static_cast<std::size_t>(focus)] : nullptr;
        // Without a focus the kind stands at Text, which matches none of the key cases below.
        const ControlKind kind = focused ? focused->spec.kind : ControlKind::Text;
        switch (message.value) {
        case VK_TAB: {
            const int count = static_cast<int>(dialog.controls.size());
            const int step = ImGui::GetIO().KeyShift ? -1 : 1;
            int at = focus;
            // At most one full round, so the focus stays put when no other control can take it.
            for (int n = 0; n < count; ++n) {
                // Adding count keeps the remainder from going negative: backwards from 0 among 5
                // controls gives (0 - 1 + 5) % 5 = 4. With no focus yet, the search starts at
                // control 0 in either direction.
                at = at < 0 ? 0 : (at + step + count) % count;
                const Control& next = dialog.controls[static_cast<std::size_t>(at)];
                // In a radio group Tab stops at the ticked button or at the one that opens the
                // group; the arrows reach the others.
                if (Interactive(next.spec.kind) && next.enabled &&
                    (next.spec.kind != ControlKind::Radio || next.checked || next.spec.group)) {
                    dialog.SetFocusIndex(at);
                    break;
                }
            }
            break;
        }
        case VK_RETURN: {
            if (focused && IsButton(kind) && focused->enabled) {
                dialog.Click(focus);
                break;
            }
            // If a template has several default buttons, the last one counts.
            int id = IDOK;
            for (const Control& control : dialog.controls)
                if (control.spec.kind == ControlKind::DefButton) id = control.spec.id;
            // A template without a control of this id still gets the command; a disabled default
            // button makes Enter do nothing.
            if (const Control* target = dialog.Find(id); !target || target->enabled)
                dialog.Send(DialogMessage{DialogMessageId::Command, id, BN_CLICKED, 0});
            break;
        }
        case VK_ESCAPE:
            cancel();
            break;
        case VK_SPACE:
            if (focused &&
                (IsButton(kind) || kind == ControlKind::Radio || kind == ControlKind::Check))
                dialog.Click(focus);
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            if (focused && kind == ControlKind::TrackBar) {
                // A page is a fifth of the range: 20 for 0 to 100. A range of 0 to 3 would give 0,
                // so it is raised to 1.
                const int page = std::max(1, (focused->high - focused->low) / 5);
                int position = focused->position, code = TB_LINEDOWN;
                switch (message.value) {
                case VK_LEFT:
                case VK_UP:
                    position -= 1;
                    code = TB_LINEUP;
                    break;
                case VK_RIGHT:
                case VK_DOWN:
                    position += 1;
                    break;
                case VK_PRIOR:
                    position -= page;
                    code = TB_PAGEUP;
                    break;
                case VK_NEXT:
                    position += page;
                    code = TB_PAGEDOWN;
                    break;
                case VK_HOME:
                    position = focused->low;
                    code = TB_TOP;
                    break;
                default:
                    position = focused->high;
                    code = TB_BOTTOM;
                    break;
                }
                const int id = focused->spec.id;
                dialog.MoveTrack(*focused, position, code);
                // Read back by id after the move, so the value is the clamped one and includes any
                // change the procedure made in answer to the first message.
                dialog.Send(DialogMessage{DialogMessageId::HScroll, id, TB_ENDTRACK,
                                          static_cast<std::uint32_t>(dialog.TrackBarPosition(id))});
            } else if (focused && kind == ControlKind::Radio && message.value >= VK_LEFT &&
                       message.value <= VK_DOWN) {
                // The arrows move through the radio buttons of the group and tick them.
                const int step = message.value == VK_LEFT || message.value == VK_UP ? -1 : 1;
                // The group's two ends, found by the same flag as in Click. In a group of controls
                // 3 to 5 with the focus on 4, Down goes to 5; another Down looks at 6, beyond
                // last, and does nothing, so the arrows do not wrap round.
                int first = focus;
                while (first > 0 && !dialog.controls[static_cast<std::size_t>(first)].spec.group)
                    --first;
                int last = focus;
                while (last + 1 < static_cast<int>(dialog.controls.size()) &&
                       !dialog.controls[static_cast<std::size_t>(last + 1)].spec.group)
                    ++last;
                for (int at = focus + step; at >= first && at <= last; at += step) {
                    const Control& next = dialog.controls[static_cast<std::size_t>(at)];
                    // Disabled radio buttons and other kinds of control inside the group are
                    // stepped over.
                    if (next.spec.kind == ControlKind::Radio && next.enabled) {
                        dialog.SetFocusIndex(at);
                        dialog.Click(at);
                        break;
                    }
                }
            }
            break;
        case VK_BACK:
            // There is no caret position: deleting and typing both work at the end of the text,
            // which is where DrawDialog puts the caret.
            if (focused && kind == ControlKind::Edit && focused->enabled &&
                !focused->text.empty()) {
                std::string text = focused->text;
                text.pop_back();
                dialog.SetText(focused->spec.id, text);
            }
            break;
        default:
            break;
        }
        break;
    }
    case MessageId::Char:
        if (dialog.focus >= 0) {
            Control& focused = dialog.controls[static_cast<std::size_t>(dialog.focus)];
            // The value is cut down to one byte, a Windows-1252 character, which is what the
            // edit's text holds.
            if (focused.spec.kind == ControlKind::Edit && focused.enabled)
                dialog.SetText(focused.spec.id, focused.text + static_cast<char>(message.value));
        }
        break;
    // The dialog does nothing with these, but they are still fed to ImGui below and kept from the
    // window's procedure.
    case MessageId::KeyUp:
    case MessageId::RightButtonDown:
    case MessageId::RightButtonUp:
    case MessageId::NonClientLeftButtonDown:
    case MessageId::NonClientMouseMove:
        break;
    case MessageId::Close:
        cancel();
        // Close goes on after the dialog has been asked to cancel.
        return false;
    default:
        return false;
    }
    // The frame is built after the procedure has run, so that it shows what the message changed. A
    // dialog that ended stays in the picture until DialogBox removes it.
    FeedInput(message);
    settled = false;
    BuildFrame(false);
    return true;
}

// The dialog lives in this call and the list holds only a pointer to it, valid until the erase
// below. A procedure that opens another dialog calls this again, nested, which keeps the newest
// one last in the list.
int UserInterface::DialogBox(const DialogTemplate& spec, Dialog* owner, DialogProcedure procedure) {
    Dialog dialog(*this, spec, owner, std::move(procedure));
    // Gives the dialog's ImGui window a name of its own, so two open copies of one template do not
    // merge.
    dialog.serial = ++layerSerials;
    dialogs.push_back(&dialog);
    // A press that began on one of the window's controls is forgotten, because the dialog now
    // takes the mouse.
    pressOwned = false;
    // The character of the key that opened the dialog (N for "Nouveau") is not typed into it.
    window.DiscardTypedCharacters();
    dialog.Send(DialogMessage{DialogMessageId::InitDialog, 0, 0, 0});
    // Done after InitDialog, so controls the procedure disabled there are passed over. If it ended
    // the dialog there, the loop below does not run and its result is returned.
    if (dialog.focus < 0 && !dialog.ended) {
        for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
            const auto& control = dialog.controls[i];
            if (Interactive(control.spec.kind) && control.enabled) {
                dialog.SetFocusIndex(static_cast<int>(i));
                break;
            }
        }
    }
    BuildFrame(true);
    while (!dialog.ended) {
        if (!window.PumpMessages()) {
            // The procedure gets the chance to end with its own result first; End(0) then changes
            // nothing, and supplies the result only if it did not.
            dialog.Send(DialogMessage{DialogMessageId::Command, IDCANCEL, BN_CLICKED, 0});
            dialog.End(0);
            break;
        }
        if (dialog.joystickPeriod > 0 && Milliseconds() >= dialog.joystickDue) {
            // Counted from now, so late turns are not made up for: with a period of 50 due at 100,
            // a turn at 130 sends one message and sets the next for 180.
            dialog.joystickDue = Milliseconds() + dialog.joystickPeriod;
            dialog.Send(DialogMessage{DialogMessageId::JoystickMove, 0, 0, 0});
            settled = false;
            BuildFrame(false);
        }
        if (dialog.ended) break;
        if (const auto& observer = ui::Observer()) observer(*this);
        // The observer may have ended the dialog, hence the new test. A posted message is not an
        // event SDL would wake for, so the wait is skipped when there is one. The null pointer
        // leaves the event in SDL's queue for the next PumpMessages, and a joystick period below
        // 10 ms shortens the wait to match.
        if (!dialog.ended && !window.HasPostedMessages())
            SDL_WaitEventTimeout(
                nullptr, dialog.joystickPeriod > 0 ? std::min(10, dialog.joystickPeriod) : 10);
    }
    // Removed before the last frame is built, so that frame no longer shows the dialog.
    std::erase(dialogs, &dialog);
    BuildFrame(true);
    return dialog.result;
}

Dialog* UserInterface::OpenDialog() {
    return dialogs.empty() ? nullptr : dialogs.back();
}

// The ImGui window serves only as a canvas: it takes no input, and FilterDialog does all the
// hit-testing. What looks pressed, focused or ticked is read from the dialog's own fields.
void UserInterface::DrawDialog(Dialog& dialog, bool top) {
    const float strip = static_cast<float>(Strip());
    // Dialog rectangles count from the client area, while the overlay also covers the menu strip
    // above it.
    const auto at = [strip](int x, int y) {
        return Vec(static_cast<float>(x), static_cast<float>(y) + strip);
    };
    const ControlRect& f = dialog.frame;
    ImGui::SetNextWindowPos(at(f.x, f.y));
    ImGui::SetNextWindowSize(Vec(static_cast<float>(f.width), static_cast<float>(f.height)));
    // Keeps the newest dialog in front of the ones below it.
    if (top) ImGui::SetNextWindowFocus();
    const std::string name = "##dialog" + std::to_string(dialog.serial);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoInputs);
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImFont* font = BodyFont();
    const ImVec2 min = at(f.x, f.y), max = at(f.x + f.width, f.y + f.height);
    list->AddRectFilled(min, max, win95::FACE);
    win95::DrawWindowFrame(list, min, max);
    const float fr = win95::FRAME;
    if (!dialog.title.empty()) {
        const ImVec2 barMin = Vec(min.x + fr, min.y + fr);
        const ImVec2 barMax = Vec(max.x - fr, min.y + fr + win95::CAPTION_HEIGHT);
        list->AddRectFilled(barMin, barMax, top ? win95::CAPTION : win95::SHADOW);
        const std::string title = Windows1252ToUtf8(dialog.title);
        // The close button starts 18 pixels from the bar's right end (16 wide, 2 of margin), so
        // cutting the title at 20 keeps a long one clear of it.
        list->PushClipRect(barMin, Vec(barMax.x - 20, barMax.y), true);
        list->AddText(
            ImGui::GetIO().Fonts->Fonts[1], FONT_PIXELS,
            Vec(barMin.x + 3, barMin.y + std::floor((win95::CAPTION_HEIGHT - FONT_PIXELS) / 2)),
            win95::CAPTION_TEXT, title.c_str());
        list->PopClipRect();
        const ImVec2 closeAt = Vec(max.x - fr - CLOSE_WIDTH - 2, min.y + fr + 2);
        win95::DrawPushButton(list, closeAt, Vec(CLOSE_WIDTH, CLOSE_HEIGHT), "",
                              dialog.closePressed, false, true);
        const float shift = dialog.closePressed ? 1.0f : 0.0f;
        const ImVec2 c = Vec(closeAt.x + 4 + shift, closeAt.y + 3 + shift);
        // The cross is seven rows of two blocks, each 2 pixels wide: at columns 0 and 6 in the
        // first row, both at 3 in the middle one, and at 6 and 0 in the last.
        for (int row = 0; row < 7; ++row)
            for (float x : {c.x + row, c.x + 6 - row})
                list->AddRectFilled(Vec(x, c.y + row), Vec(x + 2, c.y + row + 1), win95::TEXT);
    }

    // ImGui takes UTF-8, so the code page's text is converted on the way. A wrap of 0 means no
    // wrapping.
    const auto label = [&](const std::string& windows1252, ImVec2 where, float wrap, bool enabled) {
        const std::string utf8 = Windows1252ToUtf8(windows1252);
        if (enabled) {
            list->AddText(font, FONT_PIXELS, where, win95::TEXT, utf8.c_str(), nullptr, wrap);
        } else {
            win95::DrawGreyText(list, font, FONT_PIXELS, where, utf8.c_str(), wrap);
        }
    };
    // Template order, the reverse of IndexAt's search, so the control drawn on top is also the one
    // a press finds.
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const Dialog::Control& control = dialog.controls[i];
        const ControlRect r = dialog.Place(control.spec);
        const ImVec2 p = at(r.x, r.y), q = at(r.x + r.width, r.y + r.height);
        const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
        const bool focused = dialog.focus == static_cast<int>(i);
        switch (control.spec.kind) {
        case ControlKind::Text:
            label(control.text, p, w, control.enabled);
            break;
        case ControlKind::GroupBox: {
            const float y = p.y + 6;
            // A light outline with a dark one a pixel up and to the left gives the etched line. It
            // starts 6 pixels down, so that it runs behind the caption.
            list->AddRect(Vec(p.x + 1, y + 1), q, win95::HIGHLIGHT);
            list->AddRect(Vec(p.x, y), Vec(q.x - 1, q.y - 1), win95::SHADOW);
            const std::string utf8 = Windows1252ToUtf8(control.text);
            const float tw = font->CalcTextSizeA(FONT_PIXELS, FLT_MAX, 0, utf8.c_str()).x;
            // Wipes the line behind the caption, with 2 pixels to spare on each side of the text
            // drawn next.
            list->AddRectFilled(Vec(p.x + 6, p.y), Vec(p.x + 10 + tw, p.y + FONT_PIXELS + 1),
                                win95::FACE);
            label(control.text, Vec(p.x + 8, p.y), 0, control.enabled);
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefButton: {
            // The button stays drawn in for as long as the mouse holds it, even with the pointer
            // moved away, although a release there does nothing.
            const bool down = dialog.pressed == static_cast<int>(i) && !dialog.dragging;
            const std::string utf8 = Windows1252ToUtf8(control.text);
            ImGui::PushFont(font);
            win95::DrawPushButton(list, p, Vec(w, h), utf8.c_str(), down,
                                  control.spec.kind == ControlKind::DefButton || (focused && top),
                                  control.enabled);
            ImGui::PopFont();
            break;
        }
        case ControlKind::Radio:
        case ControlKind::Check: {
            // Centred on the control's height and rounded down to a whole pixel: in a control 16
            // high the box starts 1 pixel below the top.
            const float by = std::floor(p.y + (h - BOX_SIZE) / 2);
            const ImVec2 b0 = Vec(p.x, by), b1 = Vec(p.x + BOX_SIZE, by + BOX_SIZE);
            const ImU32 inside = control.enabled ? win95::HIGHLIGHT : win95::FACE;
            const ImU32 mark = control.enabled ? win95::TEXT : win95::GREY_TEXT;
            if (control.spec.kind == ControlKind::Check) {
                list->AddRectFilled(b0, b1, inside);
                win95::DrawSunken(list, b0, b1);
                if (control.checked) {
                    // The tick is seven columns, each 3 pixels tall, whose offsets run 2, 3, 3, 2,
                    // 1, 0, -1: a short stroke down, then a longer one up to the right.
                    for (int k = 0; k < 7; ++k) {
                        const float dy =
                            k < 2 ? static_cast<float>(2 + k) : static_cast<float>(5 - k);
                        list->AddRectFilled(Vec(b0.x + 3 + k, b0.y + 3 + dy),
                                            Vec(b0.x + 4 + k, b0.y + 6 + dy), mark);
                    }
                }
            } else {
                const ImVec2 c = Vec(b0.x + 6, b0.y + 6);
                // Three discs laid over each other leave a dark rim at the upper left and a light
                // one at the lower right, which makes the circle look sunken.
                list->AddCircleFilled(c, 6, win95::SHADOW, 12);
                list->AddCircleFilled(Vec(c.x + 0.5f, c.y + 0.5f), 5.5f, win95::HIGHLIGHT, 12);
                list->AddCircleFilled(Vec(c.x + 0.5f, c.y + 0.5f), 4.5f, inside, 12);
                if (control.checked)
                    list->AddRectFilled(Vec(c.x - 1, c.y - 1), Vec(c.x + 2, c.y + 2), mark);
            }
            const std::string utf8 = Windows1252ToUtf8(control.text);
            const float tw = w - BOX_SIZE - 5;
            const float th = font->CalcTextSizeA(FONT_PIXELS, FLT_MAX, tw, utf8.c_str()).y;
            const ImVec2 textAt = Vec(p.x + BOX_SIZE + 5, std::floor(p.y + (h - th) / 2));
            label(control.text, textAt, tw, control.enabled);
            if (focused && top) {
                const float width = font->CalcTextSizeA(FONT_PIXELS, FLT_MAX, tw, utf8.c_str()).x;
                // One pixel in every two gives the dotted focus lines above and below the label.
                for (float x = textAt.x - 1; x < textAt.x + width + 1; x += 2) {
                    list->AddRectFilled(Vec(x, textAt.y - 1), Vec(x + 1, textAt.y), win95::TEXT);
                    list->AddRectFilled(Vec(x, textAt.y + th), Vec(x + 1, textAt.y + th + 1),
                                        win95::TEXT);
                }
            }
            break;
        }
        case ControlKind::Edit:
        case ControlKind::ReadOnly: {
            // A read-only or disabled field gets the dialog's grey as background, and no caret.
            const bool writable = control.spec.kind == ControlKind::Edit && control.enabled;
            list->AddRectFilled(p, q, writable ? win95::HIGHLIGHT : win95::FACE);
            win95::DrawSunken(list, p, q);
            const std::string utf8 = Windows1252ToUtf8(control.text);
            const ImVec2 textAt = Vec(p.x + 4, std::floor(p.y + (h - FONT_PIXELS) / 2) - 1);
            // Text longer than the field is cut off inside its border; it does not scroll.
            list->PushClipRect(Vec(p.x + 2, p.y + 2), Vec(q.x - 2, q.y - 2), true);
            label(control.text, textAt, 0, control.enabled);
            if (focused && top && writable) {
                const float tw = font->CalcTextSizeA(FONT_PIXELS, FLT_MAX, 0, utf8.c_str()).x;
                list->AddRectFilled(Vec(textAt.x + tw + 1, textAt.y),
                                    Vec(textAt.x + tw + 2, textAt.y + FONT_PIXELS + 1),
                                    win95::TEXT);
            }
            list->PopClipRect();
            break;
        }
        case ControlKind::TrackBar: {
            const float cy = p.y + 8;
            const ImVec2 c0 = Vec(p.x + TRACK_INSET - 2, cy),
                         c1 = Vec(q.x - TRACK_INSET + 2, cy + 4);
            list->AddRectFilled(c0, c1, win95::HIGHLIGHT);
            win95::DrawSunken(list, c0, c1);
            // One mark per position, placed by the same function as the thumb, so the thumb always
            // stands over a mark. A wide range draws as many marks as it has values.
            for (int k = control.low; k <= control.high; ++k) {
                const float x = static_cast<float>(TrackX(r, control.low, control.high, k));
                list->AddRectFilled(Vec(x, p.y + 24), Vec(x + 1, p.y + 28), win95::TEXT);
            }
            const float tx =
                static_cast<float>(TrackX(r, control.low, control.high, control.position));
            const ImVec2 t0 = Vec(tx - 5, p.y + 1), t1 = Vec(tx + 6, p.y + 21);
            list->AddRectFilled(t0, t1, win95::FACE);
            win95::DrawRaised(list, t0, t1);
            if (focused && top) {
                for (float x = p.x; x < q.x; x += 2) {
                    list->AddRectFilled(Vec(x, p.y), Vec(x + 1, p.y + 1), win95::TEXT);
                    list->AddRectFilled(Vec(x, q.y - 1), Vec(x + 1, q.y), win95::TEXT);
                }
            }
            break;
        }
        }
    }
    // ImGui wants an End for each Begin whatever Begin answered, so its answer is not tested.
    ImGui::End();
}

// The dialog is an ordinary template built on the spot and run by DialogBox. On cancelling, chosen
// is left as it was.
bool UserInterface::OpenFileDialog(const std::string& title, const std::string& folder,
                                   const std::string& pattern, std::string& chosen) {
    // "*.sav" becomes ".sav"; a pattern that does not start with a star is used whole as the
    // ending.
    const std::string extension =
        pattern.size() > 1 && pattern[0] == '*' ? pattern.substr(1) : pattern;
    // Only A to Z change, so accented letters are compared as they stand.
    const auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    std::vector<std::string> names;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list and the
    // "no file" label instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Names on disk are UTF-8 (older ones may be Windows-1252): the game's text is the
        // code page's, and it opens the file by that text.
        const std::string name = FileNameToWindows1252(entry.path().filename().string());
        // The name must be longer than the ending, so a file called just ".sav" is left out.
        if (entry.is_regular_file(error) && name.size() > extension.size() &&
            lower(name.substr(name.size() - extension.size())) == lower(extension))
            names.push_back(name);
    }
    // Byte order, so capitals come first: "B.SAV" stands before "a.sav".
    std::sort(names.begin(), names.end());

    // One radio button per file, in columns of ten, then the name field and the two buttons.
    constexpr int ROWS = 10, COLUMN = 180, ROW = 20;
    // Rounded up: 23 files need (23 + 9) / 10 = 3 columns. An empty folder still gets one column
    // and one row, which keeps the layout below valid.
    const int columns = std::max(1, static_cast<int>((names.size() + ROWS - 1) / ROWS));
    const int rows = std::max(1, std::min(ROWS, static_cast<int>(names.size())));
    DialogTemplate spec;
    spec.title = title;
    // Three columns make 24 + 540 = 564 pixels; a single one would make 204 and is widened to 300.
    spec.width = std::max(300, 24 + columns * COLUMN);
    spec.height = 24 + rows * ROW + 80;
    spec.controls.push_back({ControlKind::Text, -1, names.empty() ? "Aucun fichier." : "Fichiers :",
                             12, 8, spec.width - 24, 16});
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Files fill a column downwards before starting the next. The thirteenth, i = 12, gets id
        // 112 and stands at x = 192, y = 68. Only the first opens a group, so all the files form
        // one group.
        spec.controls.push_back({ControlKind::Radio, 100 + static_cast<int>(i), names[i],
                                 12 + static_cast<int>(i / ROWS) * COLUMN,
                                 28 + static_cast<int>(i % ROWS) * ROW, COLUMN - 8, 18, i == 0});
    }
    const int y = 28 + rows * ROW + 8;
    // Opens a new group, which ends that of the file buttons.
    spec.controls.push_back({ControlKind::Text, -1, "Nom du fichier :", 12, y + 3, 100, 16, true});
    spec.controls.push_back({ControlKind::Edit, 3, "", 112, y, spec.width - 124, 21});
    // Centres two buttons of 80 with a gap of 10: in a width of 300 they start at 65 and 155.
    const int buttons = (spec.width - 2 * 80 - 10) / 2;
    spec.controls.push_back(
        {ControlKind::DefButton, IDOK, "Ouvrir", buttons, y + 34, 80, 23, true});
    spec.controls.push_back(
        {ControlKind::Button, IDCANCEL, "Annuler", buttons + 90, y + 34, 80, 23});
    // The procedure captures chosen by reference, which holds because DialogBox returns only once
    // the dialog is over.
    const int result = DialogBox(spec, nullptr, [&](Dialog& dialog, const DialogMessage& message) {
        if (message.id == DialogMessageId::ActivateApp) {
            // Any change of activation, gained or lost, closes the dialog as cancelled.
            dialog.End(0);
        } else if (message.id == DialogMessageId::Command) {
            if (message.control >= 100 && message.code == BN_CLICKED) {
                // Ids from 100 up are the files, and 3 is the name field. Setting its text sends
                // Commands from control 3, which no branch here takes.
                dialog.SetText(3, dialog.Caption(message.control));
            } else if (message.control == IDOK) {
                // The name is passed on as typed: it need not be in the list and gets no extension
                // added, so the caller must cope with a file that does not exist. An empty one
                // keeps the dialog open.
                const std::string name = dialog.Text(3, 259);
                if (!name.empty()) {
                    chosen = name;
                    dialog.End(1);
                }
            } else if (message.control == IDCANCEL) {
                dialog.End(0);
            }
        }
        return false;
    });
    return result == 1;
}

void UserInterface::ShowHelp(const std::string& path, int context) {
    std::string text;
    std::string topic;
    bool found = false;
    // A negative topic is refused before the file is read.
    if (context >= 0 && ReadTextFile(path, text)) {
        std::size_t start = 0;
        // Walks from one form feed to the next. In a text of A, B and C parted by form feeds,
        // topic 1 starts at 2, the next form feed is at 3, and the topic is B.
        for (int n = 0; n <= context; ++n) {
            const std::size_t end = text.find('\f', start);
            if (n == context) {
                // The last topic has no form feed after it and runs to the end of the text; npos
                // as the length means just that.
                topic = text.substr(start, end == std::string::npos ? end : end - start);
                found = true;
            }
            // The file has fewer topics than asked for, so found stays false and the message box
            // below says so.
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    std::string name = path;
    // Either kind of slash may part the folders; a path without one is already the name.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (found) {
        MessageBox(topic, "Aide - " + name, BoxButtons::Ok, BoxIcon::None);
    } else {
        // The French quotation marks are written as their Windows-1252 bytes, because a box's text
        // is in that code page.
        MessageBox("Impossible d'afficher l'aide \xAB " + name + " \xBB, rubrique " +
                       std::to_string(context) + ".",
                   "Aide", BoxButtons::Ok, BoxIcon::Information);
    }
}

} // namespace platform
