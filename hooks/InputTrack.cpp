#include "hooks/InputTrack.h"

#include "framework/time/FrameTiming.h"

#include <algorithm>
#include <cmath>

namespace {

// The device's reading that UserInput turns back into the value: 0..65535, 32768 the centre.
std::uint32_t Position(float value) {
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround((clamped + 1.0f) * 0.5f * 65535.0f));
}

} // namespace

InputTrack::InputTrack(std::vector<InputStep> steps_) : steps(std::move(steps_)) {
    platform::InstallJoystick(this);
    platform::SetKeyStateSource([](std::uint32_t) { return false; });
}

InputTrack::~InputTrack() {
    platform::SetKeyStateSource(nullptr);
    platform::InstallJoystick(nullptr);
}

platform::JoystickResult InputTrack::Capabilities(platform::JoystickCaps& caps) {
    caps.axes = 3;
    caps.hasRudder = true;
    caps.buttons = 3;
    return platform::JoystickResult::Ok;
}

platform::JoystickResult InputTrack::Read(platform::JoystickState& state) {
    const InputStep now = Now();
    state.x = Position(now.x);
    // The device's y grows towards the player.
    state.y = Position(-now.y);
    state.r = Position(now.r);
    state.buttons = now.buttons;
    return platform::JoystickResult::Ok;
}

InputStep InputTrack::Now() const {
    const float seconds = gameClock.Seconds();
    InputStep found{0.0f, 0.0f, 0.0f, 0.0f, 0};
    for (const InputStep& step : steps) {
        if (step.at > seconds) break;
        found = step;
    }
    return found;
}

void InputTrack::Hold(float x, float y, float r, std::uint32_t buttons) {
    // The steps already begun are behind the new one, and those to come are replaced: so a track
    // held anew every frame stays one step long.
    steps.clear();
    steps.push_back({gameClock.Seconds(), x, y, r, buttons});
}
