// The menu bar, its popups and the loop that tracks an open menu.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/surfaces/Windows1252.h"
#include "platform/ui/UiShared.h"
#include "platform/ui/UserInterface.h"
#include "platform/ui/Win95Style.h"

namespace platform {

using namespace ui;

namespace {

constexpr int ITEM_HEIGHT = 18;
constexpr int SEPARATOR_HEIGHT = 9;
// Counted on both sides of a popup, so its height and width each grow by 6 pixels, and a submenu
// overlaps its parent by this much.
constexpr int POPUP_FRAME = 3;
constexpr int CHECK_COLUMN = 20;
// Reserved at the right of every popup, even when none of its items opens a submenu. The
// accelerator text ends where this column begins.
constexpr int ARROW_COLUMN = 20;
constexpr int ACCEL_GAP = 24;
constexpr int BAR_PADDING = 8;

// With no tab, find gives npos and substr returns the whole caption. "Open\tCtrl+O" gives "Open"
// here and "Ctrl+O" from AcceleratorText.
std::string Label(const std::string& caption) {
    return caption.substr(0, caption.find('\t'));
}

std::string AcceleratorText(const std::string& caption) {
    const std::size_t tab = caption.find('\t');
    return tab == std::string::npos ? std::string() : caption.substr(tab + 1);
}

// Measures the UTF-8 form because that is what gets drawn, and rounds up so that a fractional
// width never makes a slot narrower than its text.
int Width(const std::string& windows1252) {
    const std::string utf8 = Windows1252ToUtf8(windows1252);
    return static_cast<int>(
        std::ceil(BodyFont()->CalcTextSizeA(FONT_PIXELS, FLT_MAX, 0, utf8.c_str()).x));
}

// Tells whether an item may be chosen, not whether it may be highlighted: the highlight can rest
// on a greyed item. Callers test for a popup separately, since such an item opens instead of
// sending a command.
bool Selectable(const MenuItem& item) {
    return !item.separator && !item.greyed;
}

} // namespace

// Keeps only the pointer, so the menu must stay alive for as long as it is set here. Null takes
// the bar away, because BarShown tests it.
void UserInterface::SetMenu(Menu* newMenu) {
    menu = newMenu;
    settled = false;
}

void UserInterface::SetAccelerators(std::vector<Accelerator> table) {
    accelerators = std::move(table);
}

void UserInterface::DrawMenuBar() {
    BuildFrame(true);
}

bool UserInterface::BarShown() const {
    return menu && window.HasMenuStrip();
}

// In client coordinates. In a window the bar lies above the client area, so its y is negative; in
// full screen it covers the top rows of the client area.
int UserInterface::BarTop() const {
    return window.IsFullScreen() ? 0 : -MENU_STRIP_HEIGHT;
}

namespace {

// The bar's entries: x and width of each, in client pixels.
std::vector<ControlRect> BarEntries(const Menu& menu, int top) {
    std::vector<ControlRect> entries;
    int x = 2;
    for (const MenuItem& item : menu.Items()) {
        const int width = Width(item.caption) + 2 * BAR_PADDING;
        entries.push_back({x, top + 1, width, ITEM_HEIGHT});
        x += width;
    }
    return entries;
}

// A popup at (x, y), kept inside the picture: the client area and the strip above it (from top).
void LayOutPopup(UserInterface::MenuTrack::Level& level, int x, int y, int top, int clientWidth,
                 int clientHeight) {
    // Labels and accelerators are measured apart so that each forms its own column. Two items with
    // a separator between them give a height of 6 + 18 + 9 + 18 = 51.
    int labels = 0, accels = 0, height = 2 * POPUP_FRAME;
    for (const MenuItem& item : level.menu->Items()) {
        labels = std::max(labels, Width(Label(item.caption)));
        const std::string accel = AcceleratorText(item.caption);
        if (!accel.empty()) accels = std::max(accels, Width(accel));
        height += item.separator ? SEPARATOR_HEIGHT : ITEM_HEIGHT;
    }
    // The gap is added only when some item has an accelerator. Labels of 60 and accelerators of 40
    // give 6 + 20 + 60 + 24 + 40 + 20 = 170; without accelerators it is 106.
    const int width =
        2 * POPUP_FRAME + CHECK_COLUMN + labels + (accels ? ACCEL_GAP + accels : 0) + ARROW_COLUMN;
    // The outer max wins when the popup is larger than the space, so its left and top edges stay
    // visible and the far side is cut off. In a client 640 wide, a popup of 170 asked for at x 600
    // moves to 470.
    x = std::max(0, std::min(x, clientWidth - width));
    y = std::max(top, std::min(y, clientHeight - height));
    level.rect = {x, y, width, height};
    // The same level is laid out again and again while it is open, so old rectangles must go
    // first. Separators get one too, which keeps level.items index for index with the menu's
    // items.
    level.items.clear();
    int at = y + POPUP_FRAME;
    for (const MenuItem& item : level.menu->Items()) {
        const int h = item.separator ? SEPARATOR_HEIGHT : ITEM_HEIGHT;
        level.items.push_back({x + POPUP_FRAME, at, width - 2 * POPUP_FRAME, h});
        at += h;
    }
}

} // namespace

// Returns -1 for no entry or no bar. Greyed entries are found as well; OpenEntry is what refuses
// them a popup.
int UserInterface::BarEntryAt(int x, int y) const {
    if (!BarShown()) return -1;
    const std::vector<ControlRect> entries = BarEntries(*menu, BarTop());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Contains(x, y)) return static_cast<int>(i);
    return -1;
}

// Recomputes every open popup from the bar entry and the highlights. It must run after levels
// change and before anything reads their rectangles, because a newly opened level has none yet.
void UserInterface::LayOutMenus() {
    if (!tracking || !menu) return;
    MenuTrack& track = *tracking;
    const std::vector<ControlRect> entries = BarEntries(*menu, BarTop());
    for (std::size_t n = 0; n < track.levels.size(); ++n) {
        MenuTrack::Level& level = track.levels[n];
        int x = 0, y = 0;
        if (n == 0) {
            const ControlRect& entry = entries[static_cast<std::size_t>(track.bar)];
            x = entry.x;
            y = entry.y + entry.height;
        } else {
            // Levels run from the outermost inward, so the parent already has its rectangles. A
            // level with a child always has a highlight: openSubmenu adds a child only under a
            // highlighted item, and the arrow keys move only the deepest level.
            const MenuTrack::Level& parent = track.levels[n - 1];
            const ControlRect& item = parent.items[static_cast<std::size_t>(parent.highlight)];
            x = parent.rect.x + parent.rect.width - POPUP_FRAME;
            // Going up by the frame lines up the submenu's first item with the item that opened
            // it, unless LayOutPopup has to move it to fit.
            y = item.y - POPUP_FRAME;
        }
        LayOutPopup(level, x, y, BarTop(), UiWidth(), UiHeight());
    }
}

void UserInterface::DefaultHandler(const WindowMessage& clientMessage) {
    const WindowMessage message = ToUi(clientMessage);
    if (message.id == MessageId::NonClientLeftButtonDown) {
        // As the system does: a press on the bar becomes the mouse-menu command, which the
        // window's procedure sees (and may swallow) before the menu opens.
        if (BarEntryAt(message.x, message.y) >= 0)
            window.Dispatch(
                WindowMessage{MessageId::SysCommand, SC_MOUSEMENU, message.x, message.y});
    } else if (message.id == MessageId::SysCommand && message.value == SC_MOUSEMENU) {
        // The entry is looked up again from the position, since the command carries only
        // coordinates and may arrive without a press on the bar before it.
        const int entry = BarEntryAt(message.x, message.y);
        if (entry >= 0) TrackMenu(entry, false);
    } else if (message.id == MessageId::SysCommand && message.value == SC_KEYMENU) {
        // The keyboard starts at the first entry, with an item of its popup already highlighted so
        // that the arrows and Enter have something to act on.
        if (BarShown()) TrackMenu(0, true);
    }
}

namespace {

// Opens the bar entry's popup (not for a greyed entry), highlighting its first choosable item
// when the keyboard opened it.
void OpenEntry(UserInterface::MenuTrack& track, Menu& menu, int entry, bool highlightFirst) {
    // Set even when no popup follows, so a greyed entry still counts as the open one and Left and
    // Right go on from it. The levels are then empty, which the key handling allows for.
    track.bar = entry;
    track.levels.clear();
    MenuItem& item = menu.Items()[static_cast<std::size_t>(entry)];
    if (item.greyed || !item.popup) return;
    UserInterface::MenuTrack::Level level;
    level.menu = item.popup.get();
    if (highlightFirst) {
        const auto& items = level.menu->Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Only separators are passed over. A greyed item can take the highlight here, but
            // FilterMenu will not choose it.
            if (!items[i].separator) {
                level.highlight = static_cast<int>(i);
                break;
            }
        }
    }
    track.levels.push_back(level);
}

// Moves the highlight one item up or down, wrapping at the ends and skipping separators. With no
// highlight, down starts at the first item and up at the last.
void Step(UserInterface::MenuTrack::Level& level, int direction) {
    const auto& items = level.menu->Items();
    const int count = static_cast<int>(items.size());
    if (count == 0) return;
    int at = level.highlight;
    // At most one full round, so a menu of nothing but separators ends with its highlight
    // unchanged. With three items, the middle one a separator, down from 0 tries 1 and settles on
    // 2; down again gives (2 + 1 + 3) % 3 = 0.
    for (int n = 0; n < count; ++n) {
        at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
        if (!items[static_cast<std::size_t>(at)].separator) {
            level.highlight = at;
            return;
        }
    }
}

} // namespace

// Runs its own message loop and returns only when the menu has closed, so the caller is held up
// meanwhile. A second call while one is running does nothing.
void UserInterface::TrackMenu(int position, bool byKeyboard) {
    if (!menu || tracking || position < 0 || position >= static_cast<int>(menu->Items().size()))
        return;
    // Sent before anything opens, so the window's procedure can still change the items. It may
    // also take the menu away, hence the second test.
    window.Dispatch(WindowMessage{MessageId::InitMenu, 0, 0, 0});
    if (!menu) return;
    tracking = std::make_unique<MenuTrack>();
    OpenEntry(*tracking, *menu, position, byKeyboard);
    pressOwned = false;
    BuildFrame(true);
    while (!tracking->done) {
        if (!window.PumpMessages()) break;
        if (tracking->done) break;
        // The observer runs once each round and may end the menu, so done is tested again before
        // the wait.
        if (const auto& observer = ui::Observer()) observer(*this);
        // Waits up to 10 ms for input rather than spinning. The null argument leaves the event in
        // SDL's queue for the next PumpMessages.
        if (!tracking->done && !window.HasPostedMessages()) SDL_WaitEventTimeout(nullptr, 10);
    }
    // Read before tracking is released, and the command goes out only after that. Its handler
    // therefore runs with the menu closed and may open another one. An id of 0 means nothing was
    // chosen and sends no command.
    const int chosen = tracking->chosen;
    tracking.reset();
    BuildFrame(true);
    if (chosen != 0)
        window.Dispatch(
            WindowMessage{MessageId::Command, static_cast<std::uint32_t>(chosen), 0, 0});
}

// Handles one message while a menu is open, so tracking must be set. True means the menu used the
// message up; false leaves it to the caller. It only marks the menu as done, and TrackMenu's loop
// does the closing.
bool UserInterface::FilterMenu(const WindowMessage& message) {
    MenuTrack& track = *tracking;
    LayOutMenus();
    const auto popupAt = [&track](int x, int y, int& item) {
        // Deepest first, because a submenu lies over its parent's edge. On a popup's frame the
        // level is returned with item -1; outside all popups the result is -1 and item is left as
        // it was.
        for (int n = static_cast<int>(track.levels.size()) - 1; n >= 0; --n) {
            const auto& level = track.levels[static_cast<std::size_t>(n)];
            if (!level.rect.Contains(x, y)) continue;
            item = -1;
            for (std::size_t i = 0; i < level.items.size(); ++i)
                if (level.items[i].Contains(x, y)) item = static_cast<int>(i);
            return n;
        }
        return -1;
    };
    // Makes level n the deepest, then opens the popup of its highlighted item, if it has one and
    // is not greyed. Moving to a plain item thus closes any submenu beside it.
    const auto openSubmenu = [&track](std::size_t n) {
        auto& level = track.levels[n];
        track.levels.resize(n + 1);
        if (level.highlight < 0) return;
        MenuItem& item = level.menu->Items()[static_cast<std::size_t>(level.highlight)];
        if (item.popup && !item.greyed) {
            MenuTrack::Level sub;
            sub.menu = item.popup.get();
            track.levels.push_back(sub);
        }
    };
    switch (message.id) {
    case MessageId::MouseMove:
    case MessageId::NonClientMouseMove: {
        int item = -1;
        const int n = popupAt(message.x, message.y, item);
        if (n >= 0) {
            auto& level = track.levels[static_cast<std::size_t>(n)];
            const bool usable =
                item >= 0 && !level.menu->Items()[static_cast<std::size_t>(item)].separator;
            // Over the frame or a separator the highlight is cleared, which also closes deeper
            // levels. Outside all popups the highlight stays.
            level.highlight = usable ? item : -1;
            openSubmenu(static_cast<std::size_t>(n));
        } else {
            const int entry = BarEntryAt(message.x, message.y);
            // Once a menu is open, merely pointing at another bar entry switches to it. The open
            // entry is left alone, or each move over it would drop its submenus.
            if (entry >= 0 && entry != track.bar) OpenEntry(track, *menu, entry, false);
        }
        break;
    }
    case MessageId::LeftButtonDown:
    case MessageId::NonClientLeftButtonDown:
    case MessageId::RightButtonDown: {
        int item = -1;
        // A press inside a popup does nothing, since items are chosen on release. That lets one
        // drag from the bar to an item open and choose.
        if (popupAt(message.x, message.y, item) >= 0) break;
        const int entry = BarEntryAt(message.x, message.y);
        if (entry >= 0 && entry != track.bar) {
            OpenEntry(track, *menu, entry, false);
        } else {
            track.done = true; // outside the menus, or the open entry again
        }
        break;
    }
    case MessageId::LeftButtonUp:
    case MessageId::RightButtonUp: {
        int item = -1;
        const int n = popupAt(message.x, message.y, item);
        // A release off the items leaves the menu open, as happens when the click that opened it
        // ends on the bar.
        if (n < 0 || item < 0) break;
        const MenuItem& chosen =
            track.levels[static_cast<std::size_t>(n)].menu->Items()[static_cast<std::size_t>(item)];
        if (Selectable(chosen) && !chosen.popup) {
            track.chosen = chosen.id;
            track.done = true;
        }
        break;
    }
    case MessageId::KeyDown: {
        const int entries = static_cast<int>(menu->Items().size());
        // Keys act on the deepest popup. It is null when the current bar entry has none, and then
        // only the moves along the bar and Escape have an effect.
        MenuTrack::Level* deepest = track.levels.empty() ? nullptr : &track.levels.back();
        switch (message.value) {
        case VK_ESCAPE:
            if (track.levels.size() > 1) {
                track.levels.pop_back();
            } else {
                track.done = true;
            }
            break;
        case VK_UP:
        case VK_DOWN:
            if (deepest) Step(*deepest, message.value == VK_DOWN ? 1 : -1);
            break;
        case VK_RIGHT:
            if (deepest && deepest->highlight >= 0 &&
                deepest->menu->Items()[static_cast<std::size_t>(deepest->highlight)].popup) {
                openSubmenu(track.levels.size() - 1);
                // Read afresh through back(), because adding the level may have moved the vector's
                // elements and left deepest dangling.
                if (track.levels.size() > 1) Step(track.levels.back(), 1);
            } else {
                // Wraps around the bar: with four entries, Right from 3 goes to 0. Left adds the
                // count before subtracting one, so from 0 it reaches (0 + 4 - 1) % 4 = 3 and never
                // goes negative.
                OpenEntry(track, *menu, (track.bar + 1) % entries, true);
            }
            break;
        case VK_LEFT:
            if (track.levels.size() > 1) {
                track.levels.pop_back();
            } else {
                OpenEntry(track, *menu, (track.bar + entries - 1) % entries, true);
            }
            break;
        case VK_RETURN:
        case VK_SPACE:
            if (deepest && deepest->highlight >= 0) {
                const MenuItem& item =
                    deepest->menu->Items()[static_cast<std::size_t>(deepest->highlight)];
                if (item.popup) {
                    openSubmenu(track.levels.size() - 1);
                    if (track.levels.size() > 1) Step(track.levels.back(), 1);
                } else if (Selectable(item)) {
                    track.chosen = item.id;
                    track.done = true;
                }
            }
            break;
        default:
            break;
        }
        break;
    }
    // Used up without effect, so typing does not reach the window behind an open menu.
    case MessageId::KeyUp:
    case MessageId::Char:
        break;
    case MessageId::ActivateApp:
    case MessageId::Close:
        track.done = true;
        // The menu ends, but the message is still passed on, since losing the focus or closing
        // concerns the window as well.
        return false;
    default:
        return false;
    }
    settled = false;
    BuildFrame(false);
    return true;
}

// Lists what the menus show, in client coordinates: level 0 is the bar, and popup n in the track
// is level n + 1. Bar captions are given whole, popup captions without their accelerator.
std::vector<MenuEntryView> UserInterface::MenuEntries() const {
    std::vector<MenuEntryView> views;
    if (!BarShown()) return views;
    const std::vector<ControlRect> entries = BarEntries(*menu, BarTop());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuItem& item = menu->Items()[i];
        views.push_back({0, item.id, item.caption, false, item.greyed, false,
                         tracking && tracking->bar == static_cast<int>(i), ToClient(entries[i])});
    }
    if (!tracking) return views;
    // Levels opened since the last layout have no rectangles, and items[i] is read below. The cast
    // is needed because this method is const; the layout writes only to the tracking state.
    const_cast<UserInterface*>(this)->LayOutMenus();
    for (std::size_t n = 0; n < tracking->levels.size(); ++n) {
        const auto& level = tracking->levels[n];
        const auto& items = level.menu->Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            views.push_back({static_cast<int>(n) + 1, items[i].id, Label(items[i].caption),
                             items[i].separator, items[i].greyed, items[i].checked,
                             level.highlight == static_cast<int>(i), level.items[i]});
        }
    }
    // Bar entries were converted when they were added, so only popup entries are converted here;
    // doing both would shift the bar twice.
    for (MenuEntryView& view : views)
        if (view.level > 0) view.rect = ToClient(view.rect);
    return views;
}

void UserInterface::DrawMenus() {
    if (!BarShown()) return;
    const float strip = static_cast<float>(Strip());
    // Moves layout coordinates down by the strip, because the bar of a windowed picture has
    // negative y.
    const auto at = [strip](int x, int y) {
        return Vec(static_cast<float>(x), static_cast<float>(y) + strip);
    };
    ImFont* font = BodyFont();
    const auto text = [font](ImDrawList* list, ImVec2 where, const std::string& windows1252,
                             bool greyed, bool highlighted) {
        const std::string utf8 = Windows1252ToUtf8(windows1252);
        // A greyed text gets a light copy one pixel down and right, which makes it look engraved.
        // On a highlighted row the copy is left out and only the grey text is drawn.
        if (greyed && !highlighted) {
            list->AddText(font, FONT_PIXELS, Vec(where.x + 1, where.y + 1), win95::HIGHLIGHT,
                          utf8.c_str());
        }
        const ImU32 colour = greyed        ? win95::GREY_TEXT
                             : highlighted ? win95::CAPTION_TEXT
                                           : win95::TEXT;
        list->AddText(font, FONT_PIXELS, where, colour, utf8.c_str());
    };

    // The bar, behind every window.
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    const int top = BarTop();
    back->AddRectFilled(at(0, top), at(static_cast<float>(UiWidth()), top + MENU_STRIP_HEIGHT),
                        win95::FACE);
    const std::vector<ControlRect> entries = BarEntries(*menu, top);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ControlRect& r = entries[i];
        const MenuItem& item = menu->Items()[i];
        const bool open = tracking && tracking->bar == static_cast<int>(i);
        float shift = 0;
        if (open) {
            // The open entry looks pushed in.
            back->AddRectFilled(at(r.x, r.y), at(r.x + r.width, r.y + 1), win95::SHADOW);
            back->AddRectFilled(at(r.x, r.y), at(r.x + 1, r.y + r.height), win95::SHADOW);
            back->AddRectFilled(at(r.x, r.y + r.height - 1), at(r.x + r.width, r.y + r.height),
                                win95::HIGHLIGHT);
            back->AddRectFilled(at(r.x + r.width - 1, r.y), at(r.x + r.width, r.y + r.height),
                                win95::HIGHLIGHT);
            shift = 1;
        }
        const ImVec2 where = at(r.x + BAR_PADDING, r.y + 2);
        text(back, Vec(where.x + shift, where.y + shift), item.caption, item.greyed, false);
    }
    // Ended (its loop still under a box or dialog opened since), the menu shows no popup.
    if (!tracking || tracking->done) return;

    // The popups, over everything.
    LayOutMenus();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    for (const auto& level : tracking->levels) {
        const ControlRect& r = level.rect;
        list->AddRectFilled(at(r.x, r.y), at(r.x + r.width, r.y + r.height), win95::FACE);
        win95::DrawWindowFrame(list, at(r.x, r.y), at(r.x + r.width, r.y + r.height));
        const auto& items = level.menu->Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            const ControlRect& ir = level.items[i];
            if (item.separator) {
                // A dark line with a light one under it reads as a groove. In the 9 pixel row they
                // fall at offsets 3 and 4.
                const int y = ir.y + ir.height / 2 - 1;
                list->AddRectFilled(at(ir.x + 1, y), at(ir.x + ir.width - 1, y + 1), win95::SHADOW);
                list->AddRectFilled(at(ir.x + 1, y + 1), at(ir.x + ir.width - 1, y + 2),
                                    win95::HIGHLIGHT);
                continue;
            }
            const bool lit = level.highlight == static_cast<int>(i);
            if (lit)
                list->AddRectFilled(at(ir.x, ir.y), at(ir.x + ir.width, ir.y + ir.height),
                                    win95::CAPTION);
            const ImU32 mark = lit ? win95::CAPTION_TEXT : win95::TEXT;
            if (item.checked) {
                // A tick, three pixels thick, drawn line by line.
                const ImVec2 c = at(ir.x + 6, ir.y + 6);
                for (int k = 0; k < 7; ++k) {
                    // The top of each column goes 2, 3, 3, 2, 1, 0, -1: a short stroke down, then
                    // a longer one up to the right.
                    const float dy = k < 2 ? static_cast<float>(2 + k) : static_cast<float>(5 - k);
                    list->AddRectFilled(Vec(c.x + k, c.y + dy), Vec(c.x + k + 1, c.y + dy + 3),
                                        mark);
                }
            }
            text(list, at(ir.x + CHECK_COLUMN, ir.y + 2), Label(item.caption), item.greyed, lit);
            const std::string accel = AcceleratorText(item.caption);
            if (!accel.empty()) {
                // Aligned to the right edge, so accelerators of different lengths end together
                // just before the arrow column.
                text(list, at(ir.x + ir.width - ARROW_COLUMN - Width(accel), ir.y + 2), accel,
                     item.greyed, lit);
            }
            if (item.popup) {
                // The arrow is 8 pixels high and starts 5 down, which centres it in the 18 pixel
                // row.
                const ImVec2 a = at(ir.x + ir.width - 12, ir.y + 5);
                list->AddTriangleFilled(a, Vec(a.x, a.y + 8), Vec(a.x + 4, a.y + 4), mark);
            }
        }
    }
}

} // namespace platform
