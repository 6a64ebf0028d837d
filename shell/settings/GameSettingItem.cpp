/*
 * Keeps one menu item in step with a state code from 0 to 5, which SetState splits into ticked,
 * removed and greyed. The stored state changes last, because IsRemoved must still see the old one.
 */
#include "shell/settings/GameSettingItem.h"

#include "platform/ui/Menu.h"

GameSettingItem::GameSettingItem(platform::Menu* menu, std::int32_t state, std::uint16_t identifier,
                                 std::int32_t insertBefore, std::string label)
    : menu(menu), state(state), identifier(identifier), insertBefore(insertBefore),
      label(std::move(label)) {}

void GameSettingItem::SetState(std::int32_t newState, bool force) {
    if (!force && newState == state) return;
    const bool ticked = newState == 1 || newState == 3 || newState == 5;
    const bool removed = newState == 2 || newState == 3;
    const bool greyed = newState == 4 || newState == 5;
    if (menu) {
        if (!removed && IsRemoved()) {
            // Back into the menu: the item may still be there, else it is inserted anew.
            if (!menu->EnableByCommand(identifier, true)) {
                if (insertBefore == -1) {
                    menu->Append(identifier, label);
                } else {
                    menu->InsertByCommand(insertBefore, identifier, label);
                }
            }
        }
        menu->CheckByCommand(identifier, ticked);
        // Greying comes before removal: while menusDisabled is set, a removed item is only greyed
        // and stays in the menu, which is why coming back tries EnableByCommand before inserting.
        if (greyed || menusDisabled) {
            menu->EnableByCommand(identifier, false);
        } else if (removed) {
            menu->RemoveByCommand(identifier);
        } else {
            menu->EnableByCommand(identifier, true);
        }
    }
    state = newState;
}
