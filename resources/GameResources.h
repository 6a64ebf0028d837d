#pragma once
// The game's resource script (menus, accelerators, dialogs), as resources/tvek.rc holds it.
#include <string_view>

std::string_view GameResourceScript();
