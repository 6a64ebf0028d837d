/*
 * Answers the time from a replaceable source or the monotonic clock, and draws pseudo-random
 * numbers from one process-wide 32-bit state.
 */
#include "platform/clock/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

ClockSource clockSource = nullptr;
std::uint32_t randState = 1;

} // namespace

std::int64_t Milliseconds() { return clockSource ? clockSource() : SteadyMilliseconds(); }

void SetClockSource(ClockSource source) { clockSource = source; }

void SleepMilliseconds(std::int64_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Srand(std::uint32_t seed) { randState = seed; }

int Rand() {
    // The unsigned arithmetic wraps at 32 bits, and the sequence relies on that. From seed 1 the
    // state becomes 2745024, whose upper half gives 41.
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7fff);
}

} // namespace platform
