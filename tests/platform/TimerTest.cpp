#include "platform/timer/Timer.h"

#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

using Steady = std::chrono::steady_clock;

TEST(TimerTest, ATimerFiresOnceAfterItsDelayOnTheTimerThread) {
    std::promise<std::pair<TimerId, bool>> fired;
    std::atomic<int> calls{0};
    const auto start = Steady::now();
    const TimerId id = SetOneShotTimer(30, [&](TimerId called) {
        if (calls++ == 0) fired.set_value({called, OnTimerThread()});
    });
    ASSERT_NE(id, 0u);
    auto result = fired.get_future();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_GE(Steady::now() - start, 30ms);
    const auto [called, onThread] = result.get();
    EXPECT_EQ(called, id);
    EXPECT_TRUE(onThread);
    EXPECT_FALSE(OnTimerThread());
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(calls.load(), 1) << "one-shot";
    EXPECT_FALSE(KillTimer(id)) << "a timer that fired is stale";
}

TEST(TimerTest, DeadlinesDecideTheOrderAndEqualOnesKeepTheirs) {
    std::mutex mutex;
    std::vector<int> order;
    std::promise<void> done;
    auto note = [&](int n) {
        return [&, n](TimerId) {
            std::lock_guard lock(mutex);
            order.push_back(n);
            if (order.size() == 4) done.set_value();
        };
    };
    SetOneShotTimer(40, note(4));
    SetOneShotTimer(20, note(2));
    SetOneShotTimer(20, note(3));
    SetOneShotTimer(0, note(1));
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(TimerTest, KillingAPendingTimerStopsItAndStaleIdsNameNothing) {
    std::atomic<bool> fired{false};
    const TimerId id = SetOneShotTimer(50, [&](TimerId) { fired = true; });
    EXPECT_TRUE(KillTimer(id));
    EXPECT_FALSE(KillTimer(id));
    EXPECT_FALSE(KillTimer(0));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fired.load());
    // Later timers never come back with an id still alive, and never with 0.
    std::vector<TimerId> ids;
    for (int i = 0; i < 100; ++i)
        ids.push_back(SetOneShotTimer(10000, [](TimerId) {}));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    for (TimerId each : ids)
        EXPECT_TRUE(KillTimer(each));
}

// The timer thread sleeps until the first deadline; killing that timer under it must leave the
// thread a deadline of its own (a freed one is a use after free under the sanitizer), and the
// next timer still fires on time.
TEST(TimerTest, KillingTheTimerTheThreadWaitsForLeavesItServing) {
    const TimerId far = SetOneShotTimer(5000, [](TimerId) {});
    std::this_thread::sleep_for(30ms); // the thread now waits for `far`
    ASSERT_TRUE(KillTimer(far));
    std::promise<void> fired;
    const auto start = Steady::now();
    SetOneShotTimer(10, [&](TimerId) { fired.set_value(); });
    ASSERT_EQ(fired.get_future().wait_for(2s), std::future_status::ready);
    EXPECT_LT(Steady::now() - start, 2s);
}

TEST(TimerTest, KillWaitsForARunningCallback) {
    std::promise<void> entered;
    std::atomic<bool> finished{false};
    const TimerId id = SetOneShotTimer(0, [&](TimerId) {
        entered.set_value();
        std::this_thread::sleep_for(80ms);
        finished = true;
    });
    entered.get_future().wait();
    EXPECT_TRUE(KillTimer(id));
    EXPECT_TRUE(finished.load()) << "Kill returned while the callback still ran";
}

TEST(TimerTest, ACallbackMayKillItselfAndArmTheNextTimer) {
    std::promise<bool> second;
    std::atomic<TimerId> first{0};
    std::promise<void> armed;
    first = SetOneShotTimer(0, [&](TimerId self) {
        armed.get_future().wait();
        EXPECT_TRUE(KillTimer(self)); // returns at once: it cannot wait for itself
        SetOneShotTimer(1, [&](TimerId) { second.set_value(OnTimerThread()); });
    });
    armed.set_value();
    auto result = second.get_future();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(result.get());
}

// Timers driven by a program's own clock: nothing fires while only the real clock runs; each
// fires on the calling thread at the first RunDueTimers after the clock reaches its deadline, in
// deadline order; a callback's own due timer fires in the same call, and a kill from a callback
// needs no wait. A pending timer keeps its time to run across a change of mode.
TEST(TimerTest, TimersDrivenByTheProgramsClockFireWhenItReachesThem) {
    static std::int64_t now = 1000;
    SetClockSource([] { return now; });
    DriveTimersByTheClock(true);
    std::vector<std::string> fired;
    bool onThread = false;
    TimerId later = 0;
    SetOneShotTimer(30, [&](TimerId) { fired.push_back("30"); });
    SetOneShotTimer(10, [&](TimerId) {
        fired.push_back("10");
        onThread = OnTimerThread();
        SetOneShotTimer(0, [&](TimerId) { fired.push_back("10+0"); });
        EXPECT_TRUE(KillTimer(later));
    });
    later = SetOneShotTimer(20, [&](TimerId) { fired.push_back("killed"); });
    std::this_thread::sleep_for(60ms);
    RunDueTimers();
    EXPECT_TRUE(fired.empty()) << "the real clock moves no driven timer";
    now += 9;
    RunDueTimers();
    EXPECT_TRUE(fired.empty());
    now += 1;
    RunDueTimers();
    EXPECT_EQ(fired, (std::vector<std::string>{"10", "10+0"}));
    EXPECT_TRUE(onThread);
    EXPECT_FALSE(OnTimerThread());
    now += 100;
    RunDueTimers();
    EXPECT_EQ(fired, (std::vector<std::string>{"10", "10+0", "30"}));

    // 40 to run when the real clock takes over again: not before 40 ms, then on the timer thread.
    std::promise<bool> back;
    SetOneShotTimer(40, [&](TimerId) { back.set_value(OnTimerThread()); });
    DriveTimersByTheClock(false);
    SetClockSource(nullptr);
    const auto start = Steady::now();
    auto result = back.get_future();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_GE(Steady::now() - start, 39ms);
    EXPECT_TRUE(result.get());
    RunDueTimers(); // nothing to do, undriven
}

} // namespace
