#pragma once
// A program's resources (menus, accelerator tables, dialog templates) written as a small text
// script, UTF-8 in the source tree and Windows-1252 once parsed, like every string of the game.
//
//   MENU 103                        ACCELERATORS 110          DIALOG 111 "Title" 490 250
//     POPUP "Jeu"                     KEY F2 40132              RADIO 1009 "Caption" x y w h GROUP
//       ITEM 40091 "Nouveau jeu..."   KEY F3 40131              ...
//       SEPARATOR 40128             END                       END
//       POPUP "Sub" ... END
//     END
//   END
//
// Strings are in double quotes with \t, \n, \" and \\ escapes. A line whose first word starts
// with '#' is a comment. A dialog's size is its client area in pixels (the title bar and frame
// are added around it; an empty title means no title bar); a control's rectangle is in client
// pixels. Control kinds: TEXT, GROUPBOX, BUTTON, DEFBUTTON, RADIO (automatic), CHECK (automatic),
// EDIT, READONLY (an edit the user cannot type into), TRACKBAR. Flags after the rectangle: GROUP
// starts a group (automatic radio buttons tick one per group: the controls from one GROUP to the
// next), DISABLED. The id -1 marks a control nobody addresses.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Menu.h"

namespace platform {

struct Accelerator {
    std::uint32_t virtualKey = 0;
    int command = 0;
};

enum class ControlKind {
    Text,
    GroupBox,
    Button,
    DefButton,
    Radio,
    Check,
    Edit,
    ReadOnly,
    TrackBar
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Text;
    int id = -1;
    std::string caption;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool group = false;
    bool disabled = false;
};

struct DialogTemplate {
    int id = 0;
    std::string title;
    int width = 0;
    int height = 0;
    std::vector<ControlTemplate> controls;
};

struct ResourceSet {
    std::map<int, Menu> menus;
    std::map<int, std::vector<Accelerator>> accelerators;
    std::map<int, DialogTemplate> dialogs;
};

// False with "line N: what" in error for a script that does not follow the form above.
bool ParseResourceScript(std::string_view script, ResourceSet& resources, std::string& error);

} // namespace platform
