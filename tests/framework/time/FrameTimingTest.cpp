#include "framework/time/FrameTiming.h"

#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::int64_t wallClock = 0;
std::int64_t FakeClock() {
    return wallClock;
}

// A frame as the tick runs it: the frame takes its time, then timing and the clock advance.
struct ClockFixture : testing::Test {
    void SetUp() override {
        platform::SetClockSource(FakeClock);
        wallClock = 7777;
        StartFrameTiming();
    }
    void TearDown() override { platform::SetClockSource(nullptr); }

    void Frame(std::int64_t ms) {
        wallClock += ms;
        UpdateFrameTiming();
        AdvanceGameClock();
    }
};

TEST_F(ClockFixture, FrameTimesAreCutAndRounded) {
    struct Case {
        std::int64_t wallMs;
        float dt;
        std::int32_t clockAfter;
    } cases[] = {
        {5000, 0.1f, 100}, // the first frame is 0.1 s whatever the real time
        {250, 0.1f, 200},  // a slow frame is cut to 0.1 s
        {100, 0.1f, 300},  // exactly 0.1 s stays
        {33, 0.033f, 333}, // short frames count in full
        {0, 0.0f, 333},    // a frame in the same millisecond
        {101, 0.1f, 433},
    };
    std::uint32_t frame = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(frameCounter, frame);
        Frame(c.wallMs);
        EXPECT_FLOAT_EQ(dt, c.dt) << c.wallMs;
        EXPECT_EQ(gameClock.Milliseconds(), c.clockAfter) << c.wallMs;
        EXPECT_EQ(frameCounter, ++frame);
    }
}

TEST_F(ClockFixture, ClockAdvancesByDeltaRoundedToNearestMillisecond) {
    struct Case {
        float dt;
        std::int32_t advance;
    } cases[] = {{0.0334f, 33}, {0.0336f, 34}, {0.1f, 100}, {0.0f, 0}, {0.0005f, 1}};
    for (const Case& c : cases) {
        const Time before = gameClock;
        dt = c.dt;
        AdvanceGameClock();
        EXPECT_EQ(gameClock.Milliseconds() - before.Milliseconds(), c.advance) << c.dt;
    }
}

TEST_F(ClockFixture, FrameRateIsTenForThirtyTicksThenTheAverage) {
    Frame(0); // first frame: 0.1 s
    for (int i = 2; i <= 30; ++i) {
        Frame(20);
        EXPECT_FLOAT_EQ(frameRate, 10.0f) << i;
    }
    Frame(20); // frame 31 replaces the first frame's 0.1 s: thirty frames of 0.02 s
    EXPECT_NEAR(frameRate, 50.0f, 0.01f);
    for (int i = 0; i < 30; ++i)
        Frame(40);
    EXPECT_NEAR(frameRate, 25.0f, 0.01f);
}

TEST_F(ClockFixture, ThirtyZeroFramesKeepThePreviousRate) {
    for (int i = 0; i < 31; ++i)
        Frame(25);
    EXPECT_NEAR(frameRate, 40.0f, 0.01f);
    for (int i = 0; i < 29; ++i)
        Frame(0);
    // One 25 ms frame is left in the ring.
    EXPECT_NEAR(frameRate, 1200.0f, 0.1f);
    const float before = frameRate;
    Frame(0);
    Frame(0);
    EXPECT_EQ(frameRate, before);
    EXPECT_TRUE(std::isfinite(frameRate));
    Frame(30);
    EXPECT_NEAR(frameRate, 1000.0f, 0.1f);
}

} // namespace
