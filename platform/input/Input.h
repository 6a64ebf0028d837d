#pragma once
// The keyboard's state and joystick 0, read when asked (nothing here waits for messages).
//
// Keys are named by the system's virtual-key codes ('A' to 'Z', VK_LEFT 0x25, VK_SHIFT 0x10 and
// the rest) and read from SDL's keyboard state by scan code, so a key is found where it lies on
// any layout; with Num Lock off the keypad's arrows, Home, Page Up and 5 (Clear) count as those
// keys. The state is what SDL saw when the window last pumped its events.
//
// Joystick 0: the first device SDL finds, as a game controller where SDL has a mapping for it,
// else as a plain joystick. Positions are 0..65535 per axis (32768 the centre), a small dead zone
// around the centre reads as 32768; buttons are bits, button 1 in bit 0. The twist axis (R): a
// controller's right stick across; on a plain joystick the first axis after X and Y that lies
// near its centre both in the device's first report and when it is opened, so a trigger resting
// at one end never reads as a constant turn. No device, or one pulled out, answers Unplugged, a
// normal state: the next read after one is plugged in opens it.
//
// Tests install their own state with SetKeyStateSource and InstallJoystick.
#include <cstdint>
#include <functional>

namespace platform {

bool IsKeyDown(std::uint32_t virtualKey);
// Replaces the system's keyboard state; nullptr gives it back.
void SetKeyStateSource(std::function<bool(std::uint32_t virtualKey)> source);

enum class JoystickResult { Ok, Unplugged, Error };

struct JoystickCaps {
    int axes = 0;
    bool hasRudder = false;
    int buttons = 0;
};

struct JoystickState {
    std::uint32_t x = 32768;
    std::uint32_t y = 32768;
    std::uint32_t r = 32768;
    std::uint32_t buttons = 0;
};

class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    virtual JoystickResult Capabilities(JoystickCaps& caps) = 0;
    virtual JoystickResult Read(JoystickState& state) = 0;
};

// The installed device, else SDL's joystick 0.
JoystickDevice& Joystick0();
// nullptr gives SDL's back. The device must outlive its installation.
void InstallJoystick(JoystickDevice* device);

} // namespace platform
