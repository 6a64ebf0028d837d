#include "framework/random/BooleanEngine.h"
#include "framework/random/FloatEngine.h"
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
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

// A seed whose first rand() result is `first`.
std::optional<std::uint32_t> SeedDrawingFirst(int first) {
    for (std::uint32_t seed = 0; seed < 300000; ++seed) {
        platform::Srand(seed);
        if (platform::Rand() == first) return seed;
    }
    return std::nullopt;
}

// The largest draw (rand 32767) must still give high when low is negative.
TEST_F(RandomTest, IntegerEngineWithANegativeLowReachesHighButNotBeyond) {
    const auto seed = SeedDrawingFirst(platform::RAND_MAXIMUM);
    ASSERT_TRUE(seed);
    platform::Srand(*seed);
    IntegerEngine engine(-3, -1, 0.0f, 0);
    EXPECT_EQ(engine.Value(), -1);
}

// Ranges as wide as 32-bit integers go: high - low + 1 does not fit in 32 bits.
TEST_F(RandomTest, IntegerEngineCoversRangesWiderThan32Bits) {
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    const auto smallest = SeedDrawingFirst(0);
    const auto largest = SeedDrawingFirst(platform::RAND_MAXIMUM);
    ASSERT_TRUE(smallest && largest);
    const struct {
        std::int32_t low, high;
    } cases[] = {{MIN, MAX}, {0, MAX}, {-1, MAX}, {MIN, 0}, {MIN + 1, MAX - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
        const std::int64_t width = std::int64_t{c.high} - c.low + 1;
        platform::Srand(*smallest);
        EXPECT_EQ(IntegerEngine(c.low, c.high, 0.0f, 0).Value(), c.low);
        // The largest draw falls in the last 1/32768 of the range.
        platform::Srand(*largest);
        const std::int32_t top = IntegerEngine(c.low, c.high, 0.0f, 0).Value();
        EXPECT_LE(top, c.high);
        EXPECT_GE(top, c.high - width / 32768 - 1);

        platform::Srand(777);
        IntegerEngine engine(c.low, c.high, 0.0f, 0);
        std::int64_t below = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t v = engine.Value();
            ASSERT_TRUE(v >= c.low && v <= c.high) << v;
            below += v < c.low + width / 2;
        }
        EXPECT_NEAR(static_cast<double>(below) / 2000, 0.5, 0.05);
    }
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

// However often it is asked in one frame, a trigger answers once: the later calls repeat the
// answer and neither start a new period nor draw new instants.
TEST_F(RandomTest, TriggerAnswersOncePerFrameHoweverOftenAsked) {
    // A period of 0 ends as soon as it starts: it fires every frame, once, drawing one new
    // period (count + 1 draws of the shared generator) per frame.
    const std::uint32_t seed = 4242;
    platform::Srand(seed);
    gameClock = Time::FromMilliseconds(700);
    RandomTrigger zero(0.0f, 3, 0.0f);
    for (int frame = 1; frame <= 3; ++frame) {
        Frame(33);
        for (int call = 0; call < 4; ++call)
            EXPECT_TRUE(zero.IsTriggered()) << frame << ' ' << call;
    }
    const int next = platform::Rand();
    platform::Srand(seed);
    for (int draw = 0; draw < 4 * 4; ++draw) // the first period and one per frame
        platform::Rand();
    EXPECT_EQ(next, platform::Rand());

    // A trigger far behind catches up one period per frame, not one per call.
    gameClock = Time::FromMilliseconds(0);
    RandomTrigger behind(1.0f, 1, 0.0f);
    gameClock = Time::FromMilliseconds(10000);
    for (int frame = 1; frame <= 3; ++frame) {
        Frame(0);
        for (int call = 0; call < 3; ++call)
            behind.IsTriggered();
        EXPECT_EQ(behind.PeriodStart().Milliseconds(), 1000 * frame);
    }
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
        {[] { RandomTrigger(1.0f, -1, 0.0f); },
         "Invalid count passed to RandomTrigger constructor: -1"},
        {[] { RandomTrigger(10.0f, -7, 0.5f); },
         "Invalid count passed to RandomTrigger constructor: -7"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$") << c.message;
}

} // namespace
