/*
 * Turns seconds and quotients into whole milliseconds through one shared rounding and range check.
 */
#include "framework/time/Duration.h"

#include "framework/core/FatalError.h"

#include <cmath>

Duration::Duration(float seconds) {
    // NaN passes this test, as comparisons with it are false; RoundMilliseconds stops it.
    if (seconds < 0.0f) FatalError("attempt to construct negative Duration");
    ms = RoundMilliseconds(static_cast<double>(seconds) * 1000.0, seconds);
}

Duration Duration::operator/(float divisor) const {
    // Negated so that NaN is refused too.
    if (!(divisor > 0.0f)) FatalError("attempt to divide Duration by 0 or negative float");
    const double result = static_cast<double>(ms) / divisor;
    return FromMilliseconds(RoundMilliseconds(result, static_cast<float>(result * 0.001)));
}

std::uint32_t Duration::RoundMilliseconds(double milliseconds, float shown) {
    // Halves go up: 16.5 becomes 17, 16.4 becomes 16.
    const double rounded = std::floor(milliseconds + 0.5);
    // NaN fails both tests; a count past 32 bits would not survive the conversion.
    if (!(rounded >= 0.0 && rounded <= 4294967295.0))
        FatalErrorWithValue("attempt to construct Duration out of range:", shown);
    return static_cast<std::uint32_t>(rounded);
}
