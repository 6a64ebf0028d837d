/*
 * Pins down the millisecond arithmetic of Duration and Time with fixed inputs and expected counts.
 * Durations are unsigned and built from float seconds or whole milliseconds; adding or subtracting
 * one moves a signed Time, and subtracting two Times gives a Duration back. The last test runs the
 * misuses in child processes, since each ends the program.
 */
#include "framework/time/Time.h"
#include "framework/time/Duration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A regular expression, as are the messages joined to it, hence the escaped plus in 5e\\+06. The
// caret here and the newline and $ added at the check leave no room for other output.
const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

TEST(DurationTest, SecondsRoundToNearestMillisecondHalvesUp) {
    struct Case {
        float seconds;
        std::uint32_t ms;
    } cases[] = {{0.0334f, 33}, {0.0336f, 34}, {0.1f, 100},  {0.0005f, 1},
                 {-0.0f, 0},    {0.0f, 0},     {1.0f, 1000}, {4000000.0f, 4000000000u}};
    for (const Case& c : cases)
        EXPECT_EQ(Duration(c.seconds).Milliseconds(), c.ms) << c.seconds;
}

// 1001 / 2 is 500.5 and rounds up to 501. 3000000000 ms is past the signed 32-bit maximum, so a
// signed reading would come out negative.
TEST(DurationTest, DivisionRoundsAndSecondsReadUnsigned) {
    EXPECT_EQ((Duration::FromMilliseconds(1000) / 3.0f).Milliseconds(), 333u);
    EXPECT_EQ((Duration::FromMilliseconds(1001) / 2.0f).Milliseconds(), 501u);
    EXPECT_FLOAT_EQ(Duration::FromMilliseconds(3000000000u).Seconds(), 3000000.0f);
}

TEST(TimeTest, ArithmeticAndSignedOrder) {
    const Time t = Time::FromMilliseconds(5000);
    EXPECT_EQ((t + Duration(1.5f)).Milliseconds(), 6500);
    // 5000 - 6000 leaves a Time of -1000, which is allowed; only a Duration may not go below zero.
    EXPECT_EQ((t - Duration(6.0f)).Milliseconds(), -1000);
    EXPECT_EQ((t - Time::FromMilliseconds(1200)).Milliseconds(), 3800u);
    EXPECT_EQ((t - t).Milliseconds(), 0u);
    EXPECT_LT(TIME_UNSET, Time());
    EXPECT_EQ(TIME_UNSET.Milliseconds(), -1000);
    Time u;
    u += Duration(0.25f);
    EXPECT_EQ(u.Milliseconds(), 250);
    EXPECT_EQ(Time(Duration(2.0f)).Milliseconds(), 2000);
}

// -1e30 is also out of range, but the sign is tested first. NaN is not below zero, so it reaches
// the range message.
TEST(TimeDeathTest, EveryMisuseIsFatal) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] { Duration(-0.001f); }, "attempt to construct negative Duration"},
        {[] { Duration(-1e30f); }, "attempt to construct negative Duration"},
        {[] { (void)(Duration::FromMilliseconds(5) / 0.0f); },
         "attempt to divide Duration by 0 or negative float"},
        {[] { (void)(Duration::FromMilliseconds(5) / -2.0f); },
         "attempt to divide Duration by 0 or negative float"},
        {[nan] { Duration{nan}; }, "attempt to construct Duration out of range: nan"},
        {[] { Duration(5000000.0f); }, "attempt to construct Duration out of range: 5e\\+06"},
        {[] { (void)(Duration::FromMilliseconds(4000000000u) / 0.5f); },
         "attempt to construct Duration out of range: 8e\\+06"},
        {[] { (void)(Time::FromMilliseconds(10) - Time::FromMilliseconds(11)); },
         "subtracting two Times resulted in negative Duration"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

} // namespace
