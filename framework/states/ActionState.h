#pragma once
// The definition of an action: what the character's body does, usually with an animation.
#include "framework/states/AnimatedState.h"

class ActionState : public AnimatedState {
public:
    // No animation.
    explicit ActionState(std::uint16_t index = 0, float duration = 0.0f)
        : AnimatedState(index, nullptr, duration, 1.0f, PLAY_FORWARD, 0, 0.0f, 0.0f) {}
    // Clips in seconds of the animation; 0 leaves that end unclipped.
    ActionState(std::uint16_t index, const StateAnimation* animation, float scale,
                std::int32_t playStyle, std::int32_t repeatCount, float duration,
                float clipStart = 0.0f, float clipEnd = 0.0f)
        : AnimatedState(index, animation, duration, scale, playStyle, repeatCount, clipStart,
                        clipEnd) {}
};
