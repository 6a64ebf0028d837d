#pragma once
// A state definition: what a character class declares for each of its states. The index
// becomes the type of the record when the state starts; the duration (seconds) sets its end.
// A duration of 0 means the state never ends by time.
#include <cstdint>

// A duration argument asking for the animated duration of the state.
inline constexpr float DURATION_FROM_ANIMATION = -1.0f;

class State {
public:
    // A negative duration is fatal "bad state duration:".
    State(std::uint16_t index, float duration);
    virtual ~State() = default;

    std::uint16_t Index() const { return index; }
    float DurationSeconds() const { return duration; }

private:
    std::uint16_t index;
    float duration;
};
