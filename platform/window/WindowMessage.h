#pragma once
// The messages a main window hands to its procedure. The ids keep the values of the system's
// window messages, so the game's procedure reads as it was designed.
//
// Move: x, y the client area's top-left corner on the desktop. Timer: value the timer id.
// MouseMove and the buttons: x, y in the game's logical screen (the client area, whatever the
// real window's scale); NonClientMouseMove when the pointer is over the menu strip.
// KeyDown and KeyUp: value the virtual-key code (letters and digits as their capitals, VK_*
// values for the rest). Close: the user asked to close the window. Command: value the id of the
// control that sends it (a push button that was clicked), x its notification code (0).
#include <cstdint>

namespace platform {

enum class MessageId : std::uint32_t {
    Move = 0x0003,
    Close = 0x0010,
    ActivateApp = 0x001C,
    NonClientMouseMove = 0x00A0,
    KeyDown = 0x0100,
    KeyUp = 0x0101,
    Command = 0x0111,
    Timer = 0x0113,
    MouseMove = 0x0200,
    LeftButtonDown = 0x0201,
    LeftButtonUp = 0x0202,
    RightButtonDown = 0x0204,
    RightButtonUp = 0x0205,
};

struct WindowMessage {
    MessageId id = MessageId::Move;
    std::uint32_t value = 0;
    int x = 0;
    int y = 0;
};

} // namespace platform
