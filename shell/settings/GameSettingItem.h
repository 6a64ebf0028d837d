#pragma once
// One setting of GameSettings: a main-menu command or a dialog choice, its state, and what it
// needs to put itself back into the menu after a removal.
#include <cstdint>
#include <string>

namespace platform {
class Menu;
}

class GameSettingItem {
public:
    GameSettingItem(platform::Menu* menu, std::int32_t state, std::uint16_t identifier,
                    std::int32_t insertBefore, std::string label);

    // Applies the state to the menu (nothing at all when it is the current state, unless forced)
    // and keeps it.
    void SetState(std::int32_t newState, bool force);
    std::int32_t State() const { return state; }
    bool IsTicked() const { return state == 1 || state == 5; }
    bool IsRemoved() const { return state == 2 || state == 3; }

    platform::Menu* menu;
    std::int32_t state;
    std::uint16_t identifier;
    std::int32_t insertBefore;
    std::string label;
    bool menusDisabled = false;
};
