#pragma once
// The part shared by action and effect definitions: an optional animation with the way it is
// played. One cycle lasts the used part of the animation (its length less both clips) times the
// scale, twice that when played forward then backward, and nothing for the two hold styles.
// The clips are given in seconds of the animation and kept as fractions of its length.
#include "framework/states/State.h"

#include <cstdint>

class StateAnimation;

enum PlayStyle : std::int32_t {
    PLAY_FORWARD = 0,
    PLAY_BACKWARD = 1,
    PLAY_FORWARD_BACKWARD = 2,
    HOLD_FIRST = 3,
    HOLD_LAST = 4,
};

// Seconds of one cycle. Fatal without an animation, for a scale not above 0, for a negative clip
// and for clips that leave no time.
float FindCycleDuration(const StateAnimation* animation, float scale, std::int32_t playStyle,
                        float clipStart, float clipEnd);

class AnimatedState : public State {
public:
    // DURATION_FROM_ANIMATION takes repeatCount cycles as the duration (0 without repeats).
    AnimatedState(std::uint16_t index, const StateAnimation* animation, float duration, float scale,
                  std::int32_t playStyle, std::int32_t repeatCount, float clipStart, float clipEnd);

    // The phase 0..1 to pose after the given seconds in the state. Once the animated duration
    // has passed the phase stays at the end of the cycle.
    float TimeToAnimationIndex(float seconds) const;

    const StateAnimation* Animation() const { return animation; }
    float Scale() const { return scale; }
    std::int32_t Style() const { return playStyle; }
    std::int32_t RepeatCount() const { return repeatCount; }
    float CycleDuration() const { return cycleDuration; }
    float AnimationDuration() const { return animationDuration; }
    float ClipStart() const { return clipStart; }
    float ClipEnd() const { return clipEnd; }

private:
    const StateAnimation* animation;
    float scale;
    std::int32_t playStyle;
    std::int32_t repeatCount;
    float cycleDuration = 0.0f;
    float animationDuration = 0.0f;
    float clipStart = 0.0f;
    float clipEnd = 0.0f;
};
