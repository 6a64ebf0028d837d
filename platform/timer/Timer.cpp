#include "platform/timer/Timer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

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
        const auto deadline = Clock::now() + std::chrono::milliseconds(delayMs);
        queue.emplace(deadline, Pending{id, std::move(callback)});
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
        if (std::this_thread::get_id() != thread)
            finished.wait(lock, [&] { return running != id; });
        return true;
    }

    bool OnThread() {
        std::lock_guard lock(mutex);
        return started && std::this_thread::get_id() == thread;
    }

private:
    // Skips 0 and the ids still in use.
    TimerId NextId() {
        for (std::uint64_t tries = 0; tries <= 0xffffffffull; ++tries) {
            const TimerId id = ++lastId;
            if (id != 0 && !alive.contains(id)) return id;
        }
        return 0;
    }

    void Run() {
        std::unique_lock lock(mutex);
        thread = std::this_thread::get_id();
        for (;;) {
            if (queue.empty()) {
                wake.wait(lock);
                continue;
            }
            const auto first = queue.begin();
            // A copy: while this thread waits, a kill may erase the entry.
            const Clock::time_point deadline = first->first;
            if (deadline > Clock::now()) {
                wake.wait_until(lock, deadline);
                continue;
            }
            Pending due = std::move(first->second);
            queue.erase(first);
            running = due.id;
            lock.unlock();
            due.callback(due.id);
            due.callback = nullptr;
            lock.lock();
            running = 0;
            alive.erase(due.id);
            finished.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::multimap<Clock::time_point, Pending> queue;
    std::unordered_set<TimerId> alive;
    TimerId lastId = 0;
    TimerId running = 0;
    bool started = false;
    std::thread::id thread;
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

} // namespace platform
