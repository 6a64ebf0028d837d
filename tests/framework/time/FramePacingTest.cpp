#include "framework/time/FramePacing.h"

#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

struct FramePacingTest : testing::Test {
    void TearDown() override { CapFrameRate(); }
};

// Measured on the machine's own clock, which the pacing does not read. Only the lower bounds are
// certain on a busy machine: a frame may come later than its turn, never sooner. The turns follow
// the first frame by k / 60 s, in whole milliseconds, counted from the millisecond it came in.
TEST_F(FramePacingTest, CappedFramesComeNoSoonerThanTheirTurn) {
    using Clock = std::chrono::steady_clock;
    CapFrameRate(60);
    std::vector<Clock::time_point> presents;
    for (int frame = 0; frame <= 30; ++frame) {
        PaceFrame();
        presents.push_back(Clock::now());
    }
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (std::size_t k = 1; k < presents.size(); ++k)
        EXPECT_GT(ms(presents[k] - presents.front()), static_cast<double>(k * 1000 / 60 - 1)) << k;
}

TEST_F(FramePacingTest, AFixedFrameTimeGivesEveryFrameThatTimeWithoutWaiting) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    UseFixedFrameTime(50);
    StartFrameTiming();
    const std::int64_t start = platform::Milliseconds();
    std::vector<float> dts;
    for (int frame = 0; frame < 100; ++frame) {
        UpdateFrameTiming();
        dts.push_back(dt);
        PaceFrame();
        AdvanceGameClock();
    }
    EXPECT_EQ(dts.front(), 0.1f); // the first frame's, as always
    for (std::size_t i = 1; i < dts.size(); ++i)
        EXPECT_EQ(dts[i], 0.05f) << i;
    EXPECT_EQ(gameClock.Milliseconds(), 100 + 99 * 50);
    EXPECT_EQ(platform::Milliseconds() - start, 100 * 50);
    // Five seconds of frames, and no waiting for them.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - begin).count(), 2.5);

    // The fixed clock stands still between frames; the game's pacing takes the real one back.
    const std::int64_t stopped = platform::Milliseconds();
    platform::SleepMilliseconds(20);
    EXPECT_EQ(platform::Milliseconds(), stopped);
    CapFrameRate();
    const std::int64_t real = platform::Milliseconds();
    platform::SleepMilliseconds(20);
    EXPECT_GE(platform::Milliseconds() - real, 20);
}

} // namespace
