#include "framework/random/BooleanEngine.h"
#include "framework/random/FloatEngine.h"
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

struct RandomTest : testing::Test {
    void SetUp() override {
        StartFrameTiming();
        platform::Srand(12345);
    }
    // One frame on the game clock, with a fixed length.
    void Frame(std::int32_t ms) {
        gameClock += Duration::FromMilliseconds(static_cast<std::uint32_t>(ms));
        ++frameCounter;
    }
};

TEST_F(RandomTest, IntegerEngineStaysInItsRange) {
    struct Case {
        std::int32_t low, high;
        float shape;
    } cases[] = {{0, 2, 0.0f}, {-3, -1, 0.0f}, {-3, -1, 1.0f}, {-5, 5, -1.0f}, {10, 11, 0.0f}};
    for (const Case& c : cases) {
        IntegerEngine engine(c.low, c.high, c.shape, 0);
        std::set<std::int32_t> seen;
        for (int i = 0; i < 4000; ++i)
            seen.insert(engine.Value());
        std::set<std::int32_t> all;
        for (std::int32_t v = c.low; v <= c.high; ++v)
            all.insert(v);
        EXPECT_EQ(seen, all) << c.low << ".." << c.high;
    }
}

// The largest draw (rand 32767) must still give high when low is negative.
TEST_F(RandomTest, IntegerEngineWithANegativeLowReachesHighButNotBeyond) {
    for (std::uint32_t seed = 0; seed < 300000; ++seed) {
        platform::Srand(seed);
        if (platform::Rand() != platform::RAND_MAXIMUM) continue;
        platform::Srand(seed);
        IntegerEngine engine(-3, -1, 0.0f, 0);
        EXPECT_EQ(engine.Value(), -1);
        return;
    }
    FAIL() << "no seed draws 32767 first";
}

TEST_F(RandomTest, PerFrameEnginesHoldTheirDrawForTheFrame) {
    FloatEngine held(0.0f, 1), fresh(0.0f, 0);
    const float first = held.Value();
    EXPECT_EQ(held.Value(), first);
    EXPECT_NE(fresh.Value(), fresh.Value());
    Frame(33);
    EXPECT_NE(held.Value(), first);
    IntegerEngine integers(0, 1000, 0.0f, 1);
    const std::int32_t value = integers.Value();
    EXPECT_EQ(integers.Value(), value);
    integers.ResetRange(0, 1000, 0.0f, 1); // a new range draws anew
    EXPECT_NE(integers.Value(), value);
}

TEST_F(RandomTest, ShapeBendsTheDraw) {
    struct Case {
        float shape;
        double trueShare;
    } cases[] = {{-1.0f, 0.293}, {0.0f, 0.5}, {1.0f, 0.75}};
    for (const Case& c : cases) {
        BooleanEngine engine(c.shape, 0);
        int yes = 0;
        const int draws = 20000;
        for (int i = 0; i < draws; ++i)
            yes += engine.Value();
        EXPECT_NEAR(static_cast<double>(yes) / draws, c.trueShare, 0.02) << c.shape;
    }
    EXPECT_FLOAT_EQ(RandomEngine::Shape(0.25f, -3.0f), 0.0625f);
    EXPECT_FLOAT_EQ(RandomEngine::Shape(0.25f, 0.1f), 0.5f);
}

TEST_F(RandomTest, TriggerFiresCountTimesPerPeriodOnDifferentFrames) {
    gameClock = Time::FromMilliseconds(5000);
    RandomTrigger trigger(10.0f, 3, 0.0f);
    EXPECT_EQ(trigger.PeriodStart().Milliseconds(), 5000);
    const auto& instants = trigger.Instants();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(instants[i].Milliseconds(), 5000);
        EXPECT_LE(instants[i].Milliseconds(), 15000);
        if (i) {
            EXPECT_LE(instants[i - 1], instants[i]);
        }
    }
    std::vector<std::int32_t> firedAt;
    for (int f = 0; f < 300; ++f) { // 10 s in 33 ms frames
        if (trigger.IsTriggered()) firedAt.push_back(gameClock.Milliseconds());
        EXPECT_EQ(trigger.IsTriggered(),
                  !firedAt.empty() && firedAt.back() == gameClock.Milliseconds());
        Frame(33);
    }
    ASSERT_EQ(firedAt.size(), 3u);
    EXPECT_EQ(std::set<std::int32_t>(firedAt.begin(), firedAt.end()).size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(firedAt[static_cast<std::size_t>(i)], instants[i].Milliseconds());
}

TEST_F(RandomTest, TriggerEdgeCases) {
    // Count 0 never fires.
    RandomTrigger never(1.0f, 0, 0.0f);
    for (int f = 0; f < 100; ++f, Frame(50))
        EXPECT_FALSE(never.IsTriggered());

    // Instants in one frame fire on successive frames; a period of 0 puts them at its start.
    gameClock = Time::FromMilliseconds(700);
    RandomTrigger instant(0.0f, 3, 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(instant.Instants()[i].Milliseconds(), 700);

    // Every instant is due in the same frame: one fires per frame, then none.
    gameClock = Time::FromMilliseconds(0);
    RandomTrigger crowded(10.0f, 3, 0.0f);
    Frame(10000); // the last moment of the period
    std::vector<bool> fired;
    for (int f = 0; f < 4; ++f, Frame(0))
        fired.push_back(crowded.IsTriggered());
    EXPECT_EQ(fired, (std::vector<bool>{true, true, true, false}));

    // Reset moves one period on from the period's start, not from now.
    gameClock = Time::FromMilliseconds(1000);
    RandomTrigger reset(2.0f, 1, 0.0f);
    gameClock = Time::FromMilliseconds(1500);
    reset.Reset();
    EXPECT_EQ(reset.PeriodStart().Milliseconds(), 3000);
}

// rand() results of 0 for every gap: the instants are spread evenly instead of 0/0.
TEST_F(RandomTest, AllZeroGapsGiveEvenInstants) {
    // States whose next result is 0: bits 16..30 clear. Find two in a row, then the seed before.
    constexpr std::uint32_t A = 214013u, C = 2531011u;
    std::uint32_t inverse = A; // Newton's iteration for the inverse of A modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - A * inverse;
    std::optional<std::uint32_t> seed;
    for (std::uint32_t high = 0; high < 2 && !seed; ++high)
        for (std::uint32_t low = 0; low < 65536 && !seed; ++low) {
            const std::uint32_t state = (high << 31) | low;
            if ((((state * A + C) >> 16) & 0x7fff) == 0) seed = (state - C) * inverse;
        }
    ASSERT_TRUE(seed);
    platform::Srand(*seed);
    EXPECT_EQ(platform::Rand(), 0);
    EXPECT_EQ(platform::Rand(), 0);
    platform::Srand(*seed);
    gameClock = Time::FromMilliseconds(1000);
    RandomTrigger trigger(3.0f, 1, 0.0f);
    EXPECT_EQ(trigger.Instants()[0].Milliseconds(), 2500);
}

TEST_F(RandomTest, MisuseIsFatal) {
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] { IntegerEngine(5, 5, 0.0f, 0); }, "Bad range values in ResetRange for IntegerEngine"},
        {[] { IntegerEngine(0, 4, 0.0f, 0).ResetRange(3, 1, 0.0f, 0); },
         "Bad range values in ResetRange for IntegerEngine"},
        {[] { RandomTrigger(-2.5f, 3, 0.0f); },
         "Invalid duration passed to RandomTrigger constructor: -2.5"},
        {[] { (void)RandomTrigger(1.0f, 2, 0.0f).Instants()[2]; }, "Array index out of range"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

} // namespace
