#pragma once
// The game's menus, accelerators and dialog templates, read once from the resource script built
// into the program. A resource the script lacks, or a script that does not parse, is fatal.
#include <memory>
#include <vector>

#include "platform/ui/ResourceScript.h"

inline constexpr int MAIN_MENU = 103;
inline constexpr int MAIN_ACCELERATORS = 110;

// A fresh copy of the menu; fatal "Unable to load menu".
std::unique_ptr<platform::Menu> LoadGameMenu(int id);
const std::vector<platform::Accelerator>& LoadGameAccelerators(int id);
// Fatal "Unable to load dialog" and the id.
const platform::DialogTemplate& GameDialogTemplate(int id);
