/*
 * Implements a tree of menus in which each item may own a popup that is itself a Menu. The
 * operations by command share one depth-first search, Locate, which yields the menu holding the
 * item and its index; those by position check the index against this menu's own list. Successful
 * edits raise the version of the menu they were called on, even when the item sits in a popup
 * below it.
 */
#include "platform/ui/Menu.h"

namespace platform {

// Popups are held by unique_ptr, which cannot be copied, so each one is cloned through this same
// constructor, level by level. A field added to MenuItem has to be added here too, or copies lose
// it.
Menu::Menu(const Menu& other) : version(other.version) {
    items.reserve(other.items.size());
    for (const MenuItem& item : other.items) {
        MenuItem copy;
        copy.id = item.id;
        copy.caption = item.caption;
        copy.separator = item.separator;
        copy.checked = item.checked;
        copy.greyed = item.greyed;
        if (item.popup) copy.popup = std::make_unique<Menu>(*item.popup);
        items.push_back(std::move(copy));
    }
}

Menu& Menu::operator=(const Menu& other) {
    // The copy is complete before the move assignment replaces anything, so an exception while
    // copying leaves this menu as it was.
    if (this != &other) *this = Menu(other);
    return *this;
}

// An item is tested before its popup, and the popup before the next item. The two outputs are
// written on success and left alone otherwise.
bool Menu::Locate(int id, Menu*& holder, std::size_t& index) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].id == id) {
            holder = this;
            index = i;
            return true;
        }
        if (items[i].popup && items[i].popup->Locate(id, holder, index)) return true;
    }
    return false;
}

MenuItem* Menu::Find(int id) {
    // The pointer handed back points into the holder's vector: inserting, appending or removing
    // items there can leave it dangling.
    Menu* holder = nullptr;
    std::size_t index = 0;
    return Locate(id, holder, index) ? &holder->items[index] : nullptr;
}

const MenuItem* Menu::Find(int id) const {
    return const_cast<Menu*>(this)->Find(id);
}

namespace {

// Each index is pushed before its item is looked at and popped when the search there fails, so the
// path holds the way to the hit alone. An item third in the popup of the second bar entry gives 1,
// 2.
bool Trace(const Menu& menu, int id, std::vector<int>& path) {
    const auto& items = menu.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        path.push_back(static_cast<int>(i));
        if (items[i].id == id) return true;
        if (items[i].popup && Trace(*items[i].popup, id, path)) return true;
        path.pop_back();
    }
    return false;
}

} // namespace

std::vector<int> Menu::PathOf(int id) const {
    std::vector<int> path;
    Trace(*this, id, path);
    return path;
}

bool Menu::Greyed(int id) const {
    const Menu* level = this;
    for (const int position : PathOf(id)) {
        const MenuItem& item = level->items[static_cast<std::size_t>(position)];
        if (item.greyed) return true;
        // This is null for an item without a popup, which can be so for the last position of the
        // path alone: the earlier ones were passed through their popups.
        level = item.popup.get();
    }
    return false;
}

bool Menu::EnableByCommand(int id, bool enabled) {
    MenuItem* item = Find(id);
    if (!item) return false;
    item->greyed = !enabled;
    ++version;
    return true;
}

bool Menu::EnableByPosition(int position, bool enabled) {
    if (position < 0 || position >= static_cast<int>(items.size())) return false;
    items[position].greyed = !enabled;
    ++version;
    return true;
}

bool Menu::CheckByCommand(int id, bool checked) {
    MenuItem* item = Find(id);
    if (!item) return false;
    item->checked = checked;
    ++version;
    return true;
}

bool Menu::RemoveByCommand(int id) {
    Menu* holder = nullptr;
    std::size_t index = 0;
    if (!Locate(id, holder, index)) return false;
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(index));
    ++version;
    return true;
}

bool Menu::RemoveByPosition(int position) {
    if (position < 0 || position >= static_cast<int>(items.size())) return false;
    items.erase(items.begin() + position);
    ++version;
    return true;
}

bool Menu::InsertByCommand(int beforeId, int id, const std::string& caption) {
    Menu* holder = nullptr;
    std::size_t index = 0;
    if (!Locate(beforeId, holder, index)) return false;
    MenuItem item;
    item.id = id;
    item.caption = caption;
    holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(item));
    ++version;
    return true;
}

void Menu::Append(int id, const std::string& caption) {
    MenuItem item;
    item.id = id;
    item.caption = caption;
    items.push_back(std::move(item));
    ++version;
}

namespace {

void Describe(const Menu& menu, int depth, std::string& out) {
    for (const MenuItem& item : menu.Items()) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        if (item.separator) {
            out += "---- " + std::to_string(item.id);
        } else {
            out += item.checked ? "[x] " : "[ ] ";
            // A popup without an id shows its caption alone, while a plain item shows its id even
            // when that is 0.
            if (item.id != 0 || !item.popup) out += std::to_string(item.id) + ' ';
            out += '"';
            for (char c : item.caption)
                out += c == '\t' ? std::string("\\t") : std::string(1, c);
            out += '"';
        }
        if (item.greyed) out += " (grey)";
        out += '\n';
        if (item.popup) Describe(*item.popup, depth + 1, out);
    }
}

} // namespace

std::string DescribeMenu(const Menu& menu) {
    std::string out;
    Describe(menu, 0, out);
    return out;
}

} // namespace platform
