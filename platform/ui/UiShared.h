#pragma once
// What the user interface's source files share; inside platform/ui only (it includes ImGui).
#include <imgui.h>

#include <functional>
#include <vector>

#include "platform/ui/UserInterface.h"

namespace platform {

// The open menu: the bar entry and the popups shown, each with its highlighted item.
struct UserInterface::MenuTrack {
    struct Level {
        Menu* menu = nullptr;
        int highlight = -1;
        ControlRect rect;
        std::vector<ControlRect> items;
    };
    int bar = -1;
    std::vector<Level> levels;
    bool done = false;
    int chosen = 0;
};

namespace ui {

// MS Sans Serif 8 point on a 96-dpi screen: a 13-pixel cell.
inline constexpr float FONT_PIXELS = 13.0f;
inline constexpr float MARGIN = 11.0f;
inline constexpr float BUTTON_GAP = 6.0f;
inline constexpr float ICON_SIZE = 32.0f;

inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;
inline constexpr std::uint32_t VK_NEXT = 0x22;
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_F10 = 0x79;

inline ImVec2 Vec(float x, float y) {
    return ImVec2(x, y);
}

inline ImFont* BodyFont() {
    return ImGui::GetIO().Fonts->Fonts[0];
}

// The process-wide observer of nested loops (tests answer boxes and take screenshots there).
std::function<void(UserInterface&)>& Observer();

} // namespace ui
} // namespace platform
