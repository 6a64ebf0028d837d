/*
 * Keeps one-shot timers in a multimap ordered by deadline and fires them from a detached thread
 * that sleeps until the first deadline, or from the caller of RunDueTimers when the program's own
 * clock drives them. The public functions forward to one TimerQueue, whose mutex guards its state.
 * Both ways of firing go through Fire, which releases the mutex around the callback and records
 * the running id, so that Kill can tell a pending timer from a running one.
 */
#include "platform/timer/Timer.h"

#include "platform/clock/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

using Nanoseconds = std::chrono::nanoseconds;
constexpr std::int64_t NS_PER_MS = 1000000;

struct Pending {
    TimerId id;
    TimerCallback callback;
};

// The deadline queue and its thread. Never destroyed: the thread may still wait on it while the
// process ends.
class TimerQueue {
public:
    TimerId Set(std::uint32_t delayMs, TimerCallback callback) {
        std::unique_lock lock(mutex);
        // The thread starts under the lock, so its Run blocks until this call lets go. On a failed
        // start the flag stays false and the next call tries again.
        if (!started) {
            try {
                std::thread(&TimerQueue::Run, this).detach();
            } catch (const std::system_error&) {
                return 0;
            }
            started = true;
        }
        const TimerId id = NextId();
        if (id == 0) return 0;
        // A delay of 250 at clock value 1000000000 gives the key 1250000000. An equal key goes in
        // after those already present, which keeps the order of setting.
        queue.emplace(Now() + static_cast<std::int64_t>(delayMs) * NS_PER_MS,
                      Pending{id, std::move(callback)});
        alive.insert(id);
        wake.notify_all();
        return id;
    }

    bool Kill(TimerId id) {
        if (id == 0) return false;
        std::unique_lock lock(mutex);
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (it->second.id != id) continue;
            queue.erase(it);
            alive.erase(id);
            return true;
        }
        if (running != id) return false;
        // The callback's own thread skips the wait: Fire clears running after the callback
        // returns, so waiting here would never end.
        if (std::this_thread::get_id() != runningOn)
            finished.wait(lock, [&] { return running != id; });
        return true;
    }

    bool OnThread() {
        std::lock_guard lock(mutex);
        return (started && std::this_thread::get_id() == thread) ||
               (running != 0 && std::this_thread::get_id() == runningOn);
    }

    void Drive(bool on) {
        std::lock_guard lock(mutex);
        if (on == driven) return;
        // Each pending timer keeps the time it still has to run, on the other clock.
        const std::int64_t before = Now();
        driven = on;
        const std::int64_t after = Now();
        std::multimap<std::int64_t, Pending> moved;
        // With 30 ms left, a timer lands 30 ms after the new clock's present; an overdue one
        // counts as 0 and is due at once.
        for (auto& [deadline, pending] : queue)
            moved.emplace(after + std::max<std::int64_t>(0, deadline - before), std::move(pending));
        queue.swap(moved);
        wake.notify_all();
    }

    void RunDue() {
        std::unique_lock lock(mutex);
        // Tested again after each callback, which may have set a due timer, killed others or
        // switched the mode.
        while (driven && !queue.empty() && queue.begin()->first <= Now())
            Fire(lock);
    }

private:
    // Skips 0 and the ids still in use.
    TimerId NextId() {
        // After 4294967295 the counter wraps to 0, which is skipped. The bound gives each 32-bit
        // value one try.
        for (std::uint64_t tries = 0; tries <= 0xffffffffull; ++tries) {
            const TimerId id = ++lastId;
            if (id != 0 && !alive.contains(id)) return id;
        }
        return 0;
    }

    // The queue's clock, in nanoseconds: the program's own when driven, else the real one.
    std::int64_t Now() const {
        if (driven) return Milliseconds() * NS_PER_MS;
        return std::chrono::duration_cast<Nanoseconds>(Clock::now().time_since_epoch()).count();
    }

    // The first timer, out of the queue, its callback run without the lock.
    void Fire(std::unique_lock<std::mutex>& lock) {
        const auto first = queue.begin();
        Pending due = std::move(first->second);
        queue.erase(first);
        running = due.id;
        runningOn = std::this_thread::get_id();
        lock.unlock();
        due.callback(due.id);
        // The callback's captures are destroyed while the lock is free, so a destructor that calls
        // back into the timers cannot deadlock.
        due.callback = nullptr;
        lock.lock();
        running = 0;
        runningOn = std::thread::id();
        // The id stays in alive until here, so NextId cannot hand it out during the callback.
        alive.erase(due.id);
        finished.notify_all();
    }

    void Run() {
        std::unique_lock lock(mutex);
        thread = std::this_thread::get_id();
        for (;;) {
            if (queue.empty() || driven) {
                wake.wait(lock);
                continue;
            }
            // A copy: while this thread waits, a kill may erase the entry.
            const std::int64_t deadline = queue.begin()->first;
            const std::int64_t now = Now();
            if (deadline > now) {
                wake.wait_for(lock, Nanoseconds(deadline - now));
                continue;
            }
            Fire(lock);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::multimap<std::int64_t, Pending> queue;
    std::unordered_set<TimerId> alive;
    TimerId lastId = 0;
    TimerId running = 0;
    bool started = false;
    bool driven = false;
    std::thread::id thread;
    std::thread::id runningOn;
};

TimerQueue& Queue() {
    static auto* queue = new TimerQueue;
    return *queue;
}

} // namespace

TimerId SetOneShotTimer(std::uint32_t delayMs, TimerCallback callback) {
    return Queue().Set(delayMs, std::move(callback));
}

bool KillTimer(TimerId id) {
    return Queue().Kill(id);
}

bool OnTimerThread() {
    return Queue().OnThread();
}

void DriveTimersByTheClock(bool driven) {
    Queue().Drive(driven);
}

void RunDueTimers() {
    Queue().RunDue();
}

} // namespace platform
