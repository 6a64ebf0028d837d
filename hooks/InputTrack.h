#pragma once
// A scripted player: the stick and the buttons it holds, step by step on the game clock, fed to
// UserInput as the joystick (a stand-in device with X, Y, the rudder R and three buttons) while
// the keyboard stays silent. A button that goes down latches a press as a real one does, when
// UserInput polls its buttons. Install it before UserInput is made, which looks for a joystick
// once; it uninstalls itself and the keyboard source when it goes.
#include "platform/input/Input.h"

#include <cstdint>
#include <vector>

// From `at` seconds of game time on, until the next step: X, Y and R in -1..1 (Y positive
// forward) and the buttons held, bit n for button n.
struct InputStep {
    float at;
    float x;
    float y;
    float r;
    std::uint32_t buttons;
};

class InputTrack : public platform::JoystickDevice {
public:
    // Steps in time order.
    explicit InputTrack(std::vector<InputStep> steps);
    ~InputTrack() override;
    InputTrack(const InputTrack&) = delete;
    InputTrack& operator=(const InputTrack&) = delete;

    platform::JoystickResult Capabilities(platform::JoystickCaps& caps) override;
    platform::JoystickResult Read(platform::JoystickState& state) override;

    // The step in force now: the last that has begun, else all at rest.
    InputStep Now() const;
    // Replaces the steps with one that holds from now until the next change.
    void Hold(float x, float y, float r, std::uint32_t buttons);

private:
    std::vector<InputStep> steps;
};
