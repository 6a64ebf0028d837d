/*
 * Works out the timing of an animated state once, at construction, and later turns elapsed seconds
 * into the animation index to pose. The constructor hands the base State a duration from
 * ResolveDuration, checks its arguments, then stores the cycle length, the total length and the
 * clips as fractions. TimeToAnimationIndex works from these stored values: it finds the phase
 * within the cycle, bends it to the play style and squeezes it into the unclipped range.
 */
#include "framework/states/AnimatedState.h"

#include "framework/core/FatalError.h"
#include "framework/states/StateAnimation.h"

#include <cmath>

namespace {

float ResolveDuration(const StateAnimation* animation, float duration, float scale,
                      std::int32_t playStyle, std::int32_t repeatCount, float clipStart,
                      float clipEnd) {
    if (duration != DURATION_FROM_ANIMATION) return duration;
    if (repeatCount == 0) return 0.0f;
    const float cycle = FindCycleDuration(animation, scale, playStyle, clipStart, clipEnd);
    return cycle == 0.0f ? 0.0f : static_cast<float>(repeatCount) * cycle;
}

} // namespace

float FindCycleDuration(const StateAnimation* animation, float scale, std::int32_t playStyle,
                        float clipStart, float clipEnd) {
    if (!animation) FatalError("no animation in FindCycleDuration");
    if (scale <= 0.0f) FatalErrorWithValue("bad animation scale factor:", scale);
    if (clipStart < 0.0f) FatalErrorWithValue("bad animation clipStart time:", clipStart);
    if (clipEnd < 0.0f) FatalErrorWithValue("bad animation clipEnd time:", clipEnd);
    if (playStyle == HOLD_FIRST || playStyle == HOLD_LAST) return 0.0f;
    // A 4 s animation clipped by 1 s at each end with scale 2 gives 2 s usable and a 4 s cycle, or
    // 8 s forward and back.
    const float usable = animation->Length() - clipEnd - clipStart;
    if (usable <= 0.0f) FatalError("an animation has been clipped to at or below 0 duration");
    const float cycle = usable * scale;
    return playStyle == PLAY_FORWARD_BACKWARD ? cycle * 2.0f : cycle;
}

AnimatedState::AnimatedState(std::uint16_t index, const StateAnimation* animation, float duration,
                             float scale, std::int32_t playStyle, std::int32_t repeatCount,
                             float clipStart, float clipEnd)
    : State(index, ResolveDuration(animation, duration, scale, playStyle, repeatCount, clipStart,
                                   clipEnd)),
      animation(animation), scale(scale), playStyle(playStyle), repeatCount(repeatCount) {
    if (duration < 0.0f && duration != DURATION_FROM_ANIMATION)
        FatalErrorWithValue("bad state duration:", duration);
    // ResolveDuration has already run for the base class. It stops on a null animation only when
    // repeatCount is not 0, so the case without repeats is caught here.
    if (duration == DURATION_FROM_ANIMATION && !animation)
        FatalError("non-animated state cannot specify DURATION_FROM_ANIMATION");
    if (!animation) return;
    cycleDuration = FindCycleDuration(animation, scale, playStyle, clipStart, clipEnd);
    animationDuration = (repeatCount == 0 || cycleDuration == 0.0f)
                            ? 0.0f
                            : static_cast<float>(repeatCount) * cycleDuration;
    const float length = animation->Length();
    // With length 4 and clips of 1 s these become 0.25 and 0.75.
    this->clipStart = clipStart == 0.0f ? 0.0f : clipStart / length;
    this->clipEnd = clipEnd == 0.0f ? 1.0f : 1.0f - clipEnd / length;
}

float AnimatedState::TimeToAnimationIndex(float seconds) const {
    if (!animation) FatalError("TimeToAnimationIndex called on a state with no animation");
    float phase = 0.0f;
    if (cycleDuration == 0.0f) {
        if (playStyle != HOLD_FIRST && playStyle != HOLD_LAST)
            FatalError("unexpected playStyle in TimeToAnimationIndex");
    } else if (animationDuration != 0.0f && animationDuration < seconds) {
        phase = 1.0f;
    } else {
        // An animationDuration of 0 sets no end, so the cycle repeats: 5 s into a 2 s cycle is 1 s
        // in, phase 0.5.
        phase = std::fmin(std::fmod(seconds, cycleDuration) / cycleDuration, 1.0f);
    }

    float index = 0.0f;
    switch (playStyle) {
    case PLAY_FORWARD:
        index = phase;
        break;
    case PLAY_BACKWARD:
        index = 1.0f - phase;
        break;
    case PLAY_FORWARD_BACKWARD: {
        // Phase 0.25 gives index 0.5 on the way up, and 0.75 gives 0.5 again on the way down.
        const float p = 2.0f * phase;
        index = p <= 1.0f ? p : 2.0f - p;
        break;
    }
    case HOLD_FIRST:
        index = 0.0f;
        break;
    case HOLD_LAST:
        index = 1.0f;
        break;
    default:
        FatalError("unexpected playStyle in TimeToAnimationIndex");
    }

    if (clipStart == 0.0f && clipEnd == 1.0f) return index;
    const float range = clipEnd - clipStart;
    if (range < 0.0f) FatalError("bad index range in TimeToAnimationIndex");
    // Clipped to 0.25..0.75, index 0 poses 0.25 and index 1 poses 0.75.
    const float result = range * index + clipStart;
    if (result < 0.0f || result > 1.0f) FatalError("bad index result in TimeToAnimationIndex");
    return result;
}
