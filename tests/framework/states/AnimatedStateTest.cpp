/*
 * Checks the constant definitions of motives, intents, actions and effects, and the arithmetic
 * that turns elapsed seconds into a position within an animation. Motives and intents have just an
 * index and a duration, while actions and effects share AnimatedState and may carry an animation
 * with scale, play style, repeats and clipping. The duration table runs through ActionState and
 * the index table through EffectState, so both derived classes exercise the shared base. Bad
 * definitions must be fatal, most of them in the constructor and some not until the state is used.
 */
#include "framework/states/ActionState.h"
#include "framework/states/EffectState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"

#include "TestCharacters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";
// At scale 1 and without clipping, 0.5 s into this animation is index 0.25.
const TestAnimation TWO_SECONDS(2.0f, 24);

TEST(AnimatedStateTest, DefaultsAndPlainDefinitions) {
    const MotiveState motive;
    const IntentState intent;
    const ActionState action;
    const EffectState effect(3, 2.5f);
    EXPECT_EQ(motive.Index(), 0);
    // Left out, the duration is 1 s for motives and intents but 0 for actions; a state of 0 s does
    // not expire by time.
    EXPECT_EQ(motive.DurationSeconds(), 1.0f);
    EXPECT_EQ(intent.DurationSeconds(), 1.0f);
    EXPECT_EQ(action.DurationSeconds(), 0.0f);
    EXPECT_EQ(effect.Index(), 3);
    EXPECT_EQ(effect.DurationSeconds(), 2.5f);
    // The casts give both list elements one pointer type, which the braced list needs. Without an
    // animation, every derived value must be 0, with no division by a missing length.
    for (const AnimatedState* s :
         {static_cast<const AnimatedState*>(&action), static_cast<const AnimatedState*>(&effect)}) {
        EXPECT_EQ(s->Animation(), nullptr);
        EXPECT_EQ(s->CycleDuration(), 0.0f);
        EXPECT_EQ(s->AnimationDuration(), 0.0f);
        EXPECT_EQ(s->ClipStart(), 0.0f);
        EXPECT_EQ(s->ClipEnd(), 0.0f);
    }
}

TEST(AnimatedStateTest, DurationsAndCyclesFromTheAnimation) {
    const struct {
        const char* name;
        // The scale stretches the animation: the 2 s at scale 2 last 4 s.
        float scale;
        // One cycle times the repeats is the animated time. Forward and back takes 2 + 2 = 4 s, so
        // 3 repeats give 12 s; 0 repeats give 0 while the cycle stays 4 s. The hold styles have no
        // cycle, so their repeats count for nothing.
        std::int32_t style, repeats;
        // The clips are seconds cut from each end. Cutting 0.5 s twice from 2 s leaves a 1 s cycle
        // that runs from 0.5 / 2 = 0.25 to 1.5 / 2 = 0.75 of the animation.
        float duration, clipStart, clipEnd;
        // The state's duration and the animated time are separate: with its own 7 s, the state
        // lasts 7 s although two cycles animate for 4 s.
        float expectedDuration, cycle, animated, clipStartFraction, clipEndFraction;
    } cases[] = {
        {"forward then back, 3 cycles", 1.0f, PLAY_FORWARD_BACKWARD, 3, DURATION_FROM_ANIMATION,
         0.0f, 0.0f, 12.0f, 4.0f, 12.0f, 0.0f, 1.0f},
        {"no repeats", 1.0f, PLAY_FORWARD_BACKWARD, 0, DURATION_FROM_ANIMATION, 0.0f, 0.0f, 0.0f,
         4.0f, 0.0f, 0.0f, 1.0f},
        {"hold first", 1.0f, HOLD_FIRST, 2, DURATION_FROM_ANIMATION, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         0.0f, 1.0f},
        {"hold last", 1.0f, HOLD_LAST, 2, DURATION_FROM_ANIMATION, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         0.0f, 1.0f},
        {"scaled twice as slow", 2.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION, 0.0f, 0.0f, 4.0f,
         4.0f, 4.0f, 0.0f, 1.0f},
        {"clipped at both ends", 1.0f, PLAY_BACKWARD, 2, DURATION_FROM_ANIMATION, 0.5f, 0.5f, 2.0f,
         1.0f, 2.0f, 0.25f, 0.75f},
        {"own duration", 1.0f, PLAY_FORWARD, 2, 7.0f, 0.0f, 0.0f, 7.0f, 2.0f, 4.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ActionState s(1, &TWO_SECONDS, c.scale, c.style, c.repeats, c.duration, c.clipStart,
                            c.clipEnd);
        EXPECT_FLOAT_EQ(s.DurationSeconds(), c.expectedDuration);
        EXPECT_FLOAT_EQ(s.CycleDuration(), c.cycle);
        EXPECT_FLOAT_EQ(s.AnimationDuration(), c.animated);
        EXPECT_FLOAT_EQ(s.ClipStart(), c.clipStartFraction);
        EXPECT_FLOAT_EQ(s.ClipEnd(), c.clipEndFraction);
    }
}

TEST(AnimatedStateTest, TimeToAnimationIndexForEachStyle) {
    const struct {
        const char* name;
        // With 0 repeats the animation wraps for ever: 2.5 s is 0.5 s into the second cycle, index
        // 0.25. With 1 repeat, exactly 2.0 s still wraps to 0, and only a later time rests on the
        // final pose.
        std::int32_t style, repeats;
        // The index stays within the clipped part: with 0.5 s cut from both ends it runs from 0.25
        // to 0.75, and the hold and end poses are those limits too.
        float clipStart, clipEnd, seconds, index;
    } cases[] = {
        {"forward at the start", PLAY_FORWARD, 0, 0.0f, 0.0f, 0.0f, 0.0f},
        {"forward a quarter in", PLAY_FORWARD, 0, 0.0f, 0.0f, 0.5f, 0.25f},
        {"forward wraps without repeats", PLAY_FORWARD, 0, 0.0f, 0.0f, 2.5f, 0.25f},
        {"forward at the animated end", PLAY_FORWARD, 1, 0.0f, 0.0f, 2.0f, 0.0f},
        {"forward past the animated end", PLAY_FORWARD, 1, 0.0f, 0.0f, 3.0f, 1.0f},
        {"backward a quarter in", PLAY_BACKWARD, 0, 0.0f, 0.0f, 0.5f, 0.75f},
        {"backward past the end", PLAY_BACKWARD, 1, 0.0f, 0.0f, 3.0f, 0.0f},
        {"there and back, a quarter", PLAY_FORWARD_BACKWARD, 0, 0.0f, 0.0f, 1.0f, 0.5f},
        {"there and back, half way", PLAY_FORWARD_BACKWARD, 0, 0.0f, 0.0f, 2.0f, 1.0f},
        {"there and back, three quarters", PLAY_FORWARD_BACKWARD, 0, 0.0f, 0.0f, 3.0f, 0.5f},
        {"there and back, past the end", PLAY_FORWARD_BACKWARD, 1, 0.0f, 0.0f, 9.0f, 0.0f},
        {"hold first", HOLD_FIRST, 0, 0.0f, 0.0f, 5.0f, 0.0f},
        {"hold last", HOLD_LAST, 0, 0.0f, 0.0f, 0.0f, 1.0f},
        {"clipped, at the start", PLAY_FORWARD, 0, 0.5f, 0.5f, 0.0f, 0.25f},
        {"clipped, half way", PLAY_FORWARD, 0, 0.5f, 0.5f, 0.5f, 0.5f},
        {"clipped, past the end", PLAY_FORWARD, 1, 0.5f, 0.5f, 5.0f, 0.75f},
        {"clipped hold first", HOLD_FIRST, 0, 0.5f, 0.0f, 1.0f, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state's own duration is 0 here and has no influence on the index; the repeats alone
        // set where the animation stops.
        const EffectState s(1, &TWO_SECONDS, 1.0f, c.style, c.repeats, 0.0f, c.clipStart,
                            c.clipEnd);
        EXPECT_FLOAT_EQ(s.TimeToAnimationIndex(c.seconds), c.index);
    }
}

TEST(AnimatedStateTest, BadDefinitionsAreFatal) {
    const struct {
        // Each call builds a temporary. The last two definitions are accepted by the constructor
        // and fail in TimeToAnimationIndex, so an unknown play style goes unnoticed until then.
        // Clips of 1 s at both ends of the 2 s leave exactly 0, which is already refused.
        std::function<void()> build;
        const char* message;
    } cases[] = {
        {[] { MotiveState(0, -1.0f); }, "bad state duration: -1"},
        {[] { IntentState(0, -0.5f); }, "bad state duration: -0.5"},
        {[] { ActionState(0, -2.0f); }, "bad state duration: -2"},
        {[] { ActionState(0, &TWO_SECONDS, 1.0f, PLAY_FORWARD, 1, -3.0f); },
         "bad state duration: -3"},
        {[] { ActionState(0, DURATION_FROM_ANIMATION); },
         "non-animated state cannot specify DURATION_FROM_ANIMATION"},
        {[] { ActionState(0, nullptr, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION); },
         "no animation in FindCycleDuration"},
        {[] { EffectState(0, &TWO_SECONDS, 0.0f, PLAY_FORWARD, 1, 1.0f); },
         "bad animation scale factor: 0"},
        {[] { EffectState(0, &TWO_SECONDS, 1.0f, PLAY_FORWARD, 1, 1.0f, -1.0f); },
         "bad animation clipStart time: -1"},
        {[] { EffectState(0, &TWO_SECONDS, 1.0f, PLAY_FORWARD, 1, 1.0f, 0.0f, -0.5f); },
         "bad animation clipEnd time: -0.5"},
        {[] { EffectState(0, &TWO_SECONDS, 1.0f, PLAY_FORWARD, 1, 1.0f, 1.0f, 1.0f); },
         "an animation has been clipped to at or below 0 duration"},
        {[] { ActionState(0, 1.0f).TimeToAnimationIndex(0.5f); },
         "TimeToAnimationIndex called on a state with no animation"},
        {[] { ActionState(0, &TWO_SECONDS, 1.0f, 7, 1, 1.0f).TimeToAnimationIndex(0.5f); },
         "unexpected playStyle in TimeToAnimationIndex"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(c.build(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

} // namespace
