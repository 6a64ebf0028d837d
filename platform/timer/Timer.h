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
//
// Timers driven by the clock (DriveTimersByTheClock(true), for a program whose clock is its own,
// platform/clock's SetClockSource): deadlines are then on Milliseconds(), and nothing fires by
// itself; RunDueTimers fires, on the calling thread, every timer whose deadline the clock has
// reached, in deadline order (equal ones in the order they were set), so that what they do falls
// at the same point of the program's own time however fast it runs. A callback may set timers
// (one already due fires in the same call) and kill any, itself included. Switching the mode keeps
// each pending timer's time still to run. OnTimerThread is true inside a driven callback too.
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

// Timers driven by the clock (true), or by the timer thread on the real clock (false, the start).
void DriveTimersByTheClock(bool driven);
// Driven: fires the timers that are due. Otherwise nothing.
void RunDueTimers();

} // namespace platform
