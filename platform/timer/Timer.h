#pragma once
// One-shot timers, the stand-in for the system's multimedia timers.
//
// Every callback runs on one timer thread, started by the first timer and kept for the rest of
// the process, in the order of the deadlines (equal deadlines in the order they were set). A
// timer fires once, delayMs milliseconds (0 or more, at 1 ms resolution) after it was set, and
// is then forgotten.
//
// Ids are never 0 and never reused while their timer is pending or its callback runs, so a
// stale id names nothing. KillTimer takes a pending timer out; when the timer's callback is
// running on the timer thread it waits for the callback to return (except on the timer thread
// itself, which cannot wait for itself). So a caller must never kill while holding a lock that
// the callback takes: release it, kill, then take it again.
#include <cstdint>
#include <functional>

namespace platform {

using TimerId = std::uint32_t;
using TimerCallback = std::function<void(TimerId id)>;

// 0 when the timer could not be set (no thread, or no free id).
TimerId SetOneShotTimer(std::uint32_t delayMs, TimerCallback callback);
// True when the timer was pending or running; false for 0 and stale ids.
bool KillTimer(TimerId id);
// True on the timer thread, inside a callback.
bool OnTimerThread();

} // namespace platform
