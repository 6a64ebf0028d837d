#pragma once
// The system's millisecond clock and the C runtime's pseudo-random generator.
//
// Milliseconds() counts from the first call in this process on a monotonic clock: it never steps
// back and, being 64-bit, never wraps. A test can replace the source with SetClockSource; passing
// nullptr brings the real clock back. SleepMilliseconds gives the processor away for at least
// that long on the real clock (the system may wake it later); 0 or less returns at once.
//
// Rand() is the 15-bit linear congruential generator of the era's C runtime: results 0..32767,
// the same sequence for the same seed on every machine. The game's formulas divide by 32767 and
// index tables with it, so the range is part of the contract. Srand(seed) restarts the sequence;
// without a call the seed is 1.
#include <cstdint>

namespace platform {

std::int64_t Milliseconds();

using ClockSource = std::int64_t (*)();
void SetClockSource(ClockSource source);
void SleepMilliseconds(std::int64_t milliseconds);

inline constexpr int RAND_MAXIMUM = 32767;

void Srand(std::uint32_t seed);
int Rand();

} // namespace platform
