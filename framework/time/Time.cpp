/*
 * Measures the gap between two clock points, fatal when it would be negative.
 */
#include "framework/time/Time.h"

#include "framework/core/FatalError.h"

Duration Time::operator-(Time earlier) const {
    if (ms < earlier.ms) FatalError("subtracting two Times resulted in negative Duration");
    // Widened first, since 2000000000 minus -2000000000 overflows 32 signed bits.
    const std::int64_t difference = static_cast<std::int64_t>(ms) - earlier.ms;
    return Duration::FromMilliseconds(static_cast<std::uint32_t>(difference));
}
