#pragma once
// The player's steering and buttons: three axes (X, Y and the rudder R), each from the joystick,
// the keyboard or both, and three action buttons whose presses are latched with their time until
// the hero takes them. Everything is polled; the settings choose the devices and the joystick
// buttons.
//
// Buttons: 0 fire or run, 1 plane, 2 elevator. An unplugged joystick is not an error: its axes
// keep their last values and its buttons read as not pressed, while the keyboard goes on working.
#include <cstdint>

class UserInput {
public:
    UserInput();
    ~UserInput();
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

    void Reset();
    void Poll();
    void GetAxes(float& x, float& y, float& r) const;
    void PollButtons();
    std::uint32_t TakeButtonPress(int button);
    std::uint32_t ButtonHeldTime(int button) const;
    bool IsButtonDown(int button) const;
    static std::uint32_t DefaultButtonMask(int button);
    void SetButtonMask(int button, std::uint32_t mask);
    std::uint32_t ButtonMask(int button) const;

    bool joystickPresent = false;
    bool rudderPresent = false;
    bool joystickInUse = false;
    bool keyboardInUse = true;

private:
    enum Direction { NEGATIVE, POSITIVE, NONE };
    void AdjustXKeyboard(Direction direction);
    void AdjustYKeyboard(Direction direction);
    void AdjustRKeyboard(Direction direction);

    float joystickX = 0.0f, joystickY = 0.0f, joystickR = 0.0f;
    float keyboardX = 0.0f, keyboardY = 0.0f, keyboardR = 0.0f;
    bool buttonDown[3] = {};
    bool pressLatched[3] = {};
    std::uint32_t pressTime[3] = {};
    bool heldSinceLatch[3] = {};
    std::uint32_t buttonMask[3] = {1, 2, 4};
};
