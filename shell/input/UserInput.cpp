/*
 * Turns joystick and keyboard readings into three axes and three latched buttons. Poll refreshes
 * the axes and keeps the two devices apart until GetAxes merges them; PollButtons merges the
 * devices at once and feeds the latches. The getters read no device, so their answers are as old
 * as the last poll. A latched press waits until TakeButtonPress consumes it.
 */
#include "shell/input/UserInput.h"

#include "framework/core/FatalError.h"
#include "platform/clock/Clock.h"
#include "platform/input/Input.h"

namespace {

constexpr std::uint32_t VK_SHIFT = 0x10;
constexpr std::uint32_t VK_CONTROL = 0x11;
constexpr std::uint32_t VK_CLEAR = 0x0C;
constexpr std::uint32_t VK_SPACE = 0x20;
constexpr std::uint32_t VK_PRIOR = 0x21;
constexpr std::uint32_t VK_HOME = 0x24;
constexpr std::uint32_t VK_LEFT = 0x25;
constexpr std::uint32_t VK_UP = 0x26;
constexpr std::uint32_t VK_RIGHT = 0x27;
constexpr std::uint32_t VK_DOWN = 0x28;

// The two keys of each button.
constexpr std::uint32_t BUTTON_KEYS[3][2] = {{'F', VK_SPACE}, {'D', VK_SHIFT}, {'S', VK_CONTROL}};

// Maps 0 to 65535 onto -1 to 1. The middle, 32768, gives about 0.00002, not exactly zero.
float AxisFromPosition(std::uint32_t position) {
    return static_cast<float>(position) * (1.0f / 65535.0f) * 2.0f - 1.0f;
}

void CheckButton(int button) {
    if (button < 0 || button > 2) FatalError("button out of range");
}

// Cut to 32 bits, the clock wraps around; the unsigned differences taken from it stay right across
// the wrap.
std::uint32_t Now() {
    return static_cast<std::uint32_t>(platform::Milliseconds());
}

} // namespace

// The joystick is looked for only here. One that does not answer now counts as absent, and Poll is
// fatal if joystickInUse is switched on all the same.
UserInput::UserInput() {
    platform::JoystickState state;
    joystickPresent = platform::Joystick0().Read(state) == platform::JoystickResult::Ok;
    if (joystickPresent) {
        platform::JoystickCaps caps;
        platform::Joystick0().Capabilities(caps);
        if (caps.axes < 2) FatalError("Tolvek Bug requires a joystick with at least 2 axes");
        rudderPresent = caps.hasRudder;
    }
    joystickInUse = joystickPresent;
    keyboardInUse = true;
}

UserInput::~UserInput() = default;

// Clearing heldSinceLatch makes a button that is still down count as a new press at the next
// PollButtons. Device choice and button masks are kept.
void UserInput::Reset() {
    joystickX = joystickY = joystickR = 0.0f;
    keyboardX = keyboardY = keyboardR = 0.0f;
    for (int i = 0; i < 3; ++i) {
        buttonDown[i] = false;
        pressLatched[i] = false;
        pressTime[i] = 0;
        heldSinceLatch[i] = false;
    }
}

void UserInput::Poll() {
    if (joystickInUse) {
        if (!joystickPresent) FatalError("tried to read joystick but none available");
        platform::JoystickState state;
        const platform::JoystickResult result = platform::Joystick0().Read(state);
        if (result == platform::JoystickResult::Error)
            FatalError("unknown error reading joystick position");
        if (result == platform::JoystickResult::Ok) {
            joystickX = AxisFromPosition(state.x);
            // Negated so that position 0 gives +1, the sign the up key gives.
            joystickY = -AxisFromPosition(state.y);
            joystickR = AxisFromPosition(rudderPresent ? state.r : 32768);
        }
    } else {
        joystickX = joystickY = joystickR = 0.0f;
    }
    if (keyboardInUse) {
        using platform::IsKeyDown;
        // With both keys of an axis down, the negative one wins: left over right, down over up.
        AdjustXKeyboard(IsKeyDown(VK_LEFT) ? NEGATIVE : IsKeyDown(VK_RIGHT) ? POSITIVE : NONE);
        AdjustYKeyboard(IsKeyDown(VK_CLEAR) || IsKeyDown(VK_DOWN) ? NEGATIVE
                        : IsKeyDown(VK_UP)                        ? POSITIVE
                                                                  : NONE);
        AdjustRKeyboard(IsKeyDown(VK_HOME) || IsKeyDown('E')    ? NEGATIVE
                        : IsKeyDown(VK_PRIOR) || IsKeyDown('R') ? POSITIVE
                                                                : NONE);
    } else {
        keyboardX = keyboardY = keyboardR = 0.0f;
    }
}

namespace {

// Takes an int because Direction is private to UserInput. It relies on the order of that enum:
// NEGATIVE is 0, POSITIVE 1, NONE 2.
float Value(int direction) {
    return direction == 0 ? -1.0f : direction == 1 ? 1.0f : 0.0f;
}

} // namespace

void UserInput::AdjustXKeyboard(Direction direction) {
    keyboardX = Value(direction);
}

void UserInput::AdjustYKeyboard(Direction direction) {
    keyboardY = Value(direction);
}

void UserInput::AdjustRKeyboard(Direction direction) {
    keyboardR = Value(direction);
}

void UserInput::GetAxes(float& x, float& y, float& r) const {
    if (!joystickInUse && !keyboardInUse) FatalError("neither keyboard nor joystick is in use");
    if (!joystickInUse) {
        x = keyboardX, y = keyboardY, r = keyboardR;
    } else if (!keyboardInUse) {
        x = joystickX, y = joystickY, r = joystickR;
    } else {
        // Chosen axis by axis, so the keyboard can steer X while the joystick still gives Y.
        // Keyboard values are exactly -1, 0 or 1, which makes the comparison with zero exact.
        x = keyboardX != 0.0f ? keyboardX : joystickX;
        y = keyboardY != 0.0f ? keyboardY : joystickY;
        r = keyboardR != 0.0f ? keyboardR : joystickR;
    }
}

void UserInput::PollButtons() {
    if (!joystickInUse && !keyboardInUse)
        FatalError("neither joystick nor keyboard are enabled for input");
    bool pressed[3] = {};
    if (joystickInUse) {
        platform::JoystickState state;
        const platform::JoystickResult result = platform::Joystick0().Read(state);
        if (result == platform::JoystickResult::Error)
            FatalError("unknown error reading joystick buttons");
        // Unplugged, the joystick's buttons are simply not pressed; the keyboard still counts.
        if (result == platform::JoystickResult::Ok) {
            for (int i = 0; i < 3; ++i)
                pressed[i] = (state.buttons & buttonMask[i]) != 0;
        }
    }
    if (keyboardInUse) {
        for (int i = 0; i < 3; ++i)
            pressed[i] = pressed[i] || platform::IsKeyDown(BUTTON_KEYS[i][0]) ||
                         platform::IsKeyDown(BUTTON_KEYS[i][1]);
    }
    for (int i = 0; i < 3; ++i) {
        if (pressed[i]) {
            buttonDown[i] = true;
            // Two flags make one press count once. A press at 1000 ms is latched; taken at 1250 it
            // yields 250. While the button stays down, heldSinceLatch blocks a second latch;
            // letting go clears it. A press released before it is taken stays latched with its
            // first time.
            if (!pressLatched[i] && !heldSinceLatch[i]) {
                pressLatched[i] = true;
                heldSinceLatch[i] = true;
                pressTime[i] = Now();
            }
        } else {
            buttonDown[i] = false;
            heldSinceLatch[i] = false;
        }
    }
}

// Gives the milliseconds since the press, whether or not the button is still down, and clears the
// latch. Zero means no press, so a press taken within the same millisecond returns 1.
std::uint32_t UserInput::TakeButtonPress(int button) {
    CheckButton(button);
    if (!pressLatched[button]) return 0;
    const std::uint32_t held = Now() - pressTime[button];
    pressLatched[button] = false;
    pressTime[button] = 0;
    return held == 0 ? 1 : held;
}

// Like TakeButtonPress but leaves the latch set. Once the press is taken this returns 0, even with
// the button still down; IsButtonDown tells that.
std::uint32_t UserInput::ButtonHeldTime(int button) const {
    CheckButton(button);
    if (!pressLatched[button]) return 0;
    const std::uint32_t held = Now() - pressTime[button];
    return held == 0 ? 1 : held;
}

bool UserInput::IsButtonDown(int button) const {
    CheckButton(button);
    return buttonDown[button];
}

std::uint32_t UserInput::DefaultButtonMask(int button) {
    CheckButton(button);
    // Buttons 0, 1 and 2 get the masks 1, 2 and 4.
    return 1u << button;
}

void UserInput::SetButtonMask(int button, std::uint32_t mask) {
    CheckButton(button);
    buttonMask[button] = mask;
}

std::uint32_t UserInput::ButtonMask(int button) const {
    CheckButton(button);
    return buttonMask[button];
}
