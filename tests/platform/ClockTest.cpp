/*
 * Checks the random generator against a known sequence and its bounds, and the millisecond clock
 * first against itself, then with a replaced source. The seed and the clock source outlast a call,
 * so each generator test seeds first and the clock test puts the real source back.
 */
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Rand, FollowsTheRuntimeSequenceForASeed) {
    const int seedOne[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    platform::Srand(1);
    for (int expected : seedOne) EXPECT_EQ(platform::Rand(), expected);
    // Seeding again restarts the same sequence.
    platform::Srand(1);
    EXPECT_EQ(platform::Rand(), 41);
}

TEST(Rand, StaysWithinFifteenBitsAndReachesBothEnds) {
    platform::Srand(7);
    int lowest = platform::RAND_MAXIMUM, highest = 0;
    // 1 << 20 draws over 32768 possible values is about 32 for each, enough to meet both ends.
    for (int i = 0; i < 1 << 20; ++i) {
        const int r = platform::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, platform::RAND_MAXIMUM);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, platform::RAND_MAXIMUM);
}

std::int64_t fakeNow = 0;

TEST(Milliseconds, NeverStepsBackAndCanBeReplaced) {
    const auto a = platform::Milliseconds();
    const auto b = platform::Milliseconds();
    EXPECT_LE(a, b);
    platform::SetClockSource([] { return fakeNow; });
    fakeNow = 5'000'000'000; // past 32 bits
    EXPECT_EQ(platform::Milliseconds(), 5'000'000'000);
    platform::SetClockSource(nullptr);
    EXPECT_GE(platform::Milliseconds(), b);
}

} // namespace
