#pragma once
// A menu bar and its popups, as the system's menus keep them: items with a command id, a caption,
// a check mark and a greyed flag; separators and popups carry an id too (0 for none).
//
// "By command" operations look for the first item with that id in the menu and its popups, depth
// first; "by position" ones take the item at that index of this menu. Each answers false when the
// item is not there, and then changes nothing (the system's -1 / FALSE). Captions are
// Windows-1252; a tab separates the accelerator's name, drawn right-aligned.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Menu;

struct MenuItem {
    int id = 0;
    std::string caption;
    bool separator = false;
    bool checked = false;
    bool greyed = false;
    std::unique_ptr<Menu> popup;
};

class Menu {
public:
    Menu() = default;
    Menu(const Menu& other);
    Menu& operator=(const Menu& other);
    Menu(Menu&&) = default;
    Menu& operator=(Menu&&) = default;

    std::vector<MenuItem>& Items() { return items; }
    const std::vector<MenuItem>& Items() const { return items; }

    MenuItem* Find(int id);
    const MenuItem* Find(int id) const;
    // The positions on the way to the item found by command: the bar's, then each popup's down to
    // the item's own; empty when the menu does not hold it.
    std::vector<int> PathOf(int id) const;
    // Whether the item found by command, or a popup on the way to it, is greyed: a person cannot
    // choose it. False when the menu does not hold it.
    bool Greyed(int id) const;

    bool EnableByCommand(int id, bool enabled);
    bool EnableByPosition(int position, bool enabled);
    bool CheckByCommand(int id, bool checked);
    // Removes the item (with its popup) from whichever menu holds it.
    bool RemoveByCommand(int id);
    bool RemoveByPosition(int position);
    // A text item inserted before the item `beforeId`, in that item's menu.
    bool InsertByCommand(int beforeId, int id, const std::string& caption);
    void Append(int id, const std::string& caption);

    // Bumped by every change, so that a drawing can tell it is out of date.
    unsigned Version() const { return version; }

private:
    bool Locate(int id, Menu*& holder, std::size_t& index);

    std::vector<MenuItem> items;
    unsigned version = 0;
};

// One line per item, indented two blanks per level: "[x]" when checked, "(grey)" when greyed,
// "----" for a separator, the id and the caption (tab shown as "\t").
std::string DescribeMenu(const Menu& menu);

} // namespace platform
