#pragma once
// The messages a main window hands to its procedure. The ids keep the values of the system's
// window messages, so the game's procedure reads as it was designed.
//
// Move: x, y the client area's top-left corner on the desktop. Timer: value the timer id.
// MouseMove and the buttons: x, y in the game's logical screen (the client area, whatever the
// real window's scale); NonClientMouseMove when the pointer is over the menu strip.
// KeyDown and KeyUp: value the virtual-key code (letters and digits as their capitals, VK_*
// values for the rest). Close: the user asked to close the window. Command: value the id of the
// control that sends it (a push button that was clicked, a menu item chosen), x its notification
// code (0; 1 for an accelerator). Char: value one Windows-1252 character typed. NonClientLeft-
// ButtonDown: a press on the menu bar, x, y in client coordinates. SysCommand: value the system
// command (SC_KEYMENU 0xF100: the menu bar asked for from the keyboard; SC_MOUSEMENU 0xF090 with
// the mouse, x, y the press on the bar: the menu opens only when the procedure passes it on).
// Paint: the picture must be drawn again. InitMenu: a menu is about to open. HScroll: value the
// scroll code, x the id of the track bar that sends it.
#include <cstdint>

namespace platform {

inline constexpr std::uint32_t SC_KEYMENU = 0xF100;
inline constexpr std::uint32_t SC_MOUSEMENU = 0xF090;

enum class MessageId : std::uint32_t {
    Move = 0x0003,
    Paint = 0x000F,
    Close = 0x0010,
    ActivateApp = 0x001C,
    NonClientMouseMove = 0x00A0,
    NonClientLeftButtonDown = 0x00A1,
    KeyDown = 0x0100,
    KeyUp = 0x0101,
    Char = 0x0102,
    Command = 0x0111,
    SysCommand = 0x0112,
    Timer = 0x0113,
    HScroll = 0x0114,
    InitMenu = 0x0116,
    MouseMove = 0x0200,
    LeftButtonDown = 0x0201,
    LeftButtonUp = 0x0202,
    RightButtonDown = 0x0204,
    RightButtonUp = 0x0205,
    MiddleButtonDown = 0x0207,
    MiddleButtonUp = 0x0208,
};

struct WindowMessage {
    MessageId id = MessageId::Move;
    std::uint32_t value = 0;
    int x = 0;
    int y = 0;
};

} // namespace platform
