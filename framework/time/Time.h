#pragma once
// A point on the game clock: signed 32-bit milliseconds. The clock starts at 0; comparisons and
// differences are signed, and adding or taking away a Duration wraps like the 32-bit word it is.
#include "framework/time/Duration.h"

#include <compare>
#include <cstdint>

class Time {
public:
    constexpr Time() = default;
    // The Duration's milliseconds read as a point on the clock.
    constexpr explicit Time(Duration d) : ms(static_cast<std::int32_t>(d.Milliseconds())) {}

    static constexpr Time FromMilliseconds(std::int32_t milliseconds) {
        Time t;
        t.ms = milliseconds;
        return t;
    }

    constexpr std::int32_t Milliseconds() const { return ms; }
    float Seconds() const { return static_cast<float>(ms * 0.001); }

    constexpr Time operator+(Duration d) const {
        return FromMilliseconds(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(ms) + d.Milliseconds()));
    }
    constexpr Time& operator+=(Duration d) { return *this = *this + d; }
    constexpr Time operator-(Duration d) const {
        return FromMilliseconds(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(ms) - d.Milliseconds()));
    }
    // Fatal when this Time is earlier than the other.
    Duration operator-(Time earlier) const;

    friend constexpr auto operator<=>(Time, Time) = default;

private:
    std::int32_t ms = 0;
};

// Start and end of a state record that was never set: minus one second.
inline constexpr Time TIME_UNSET = Time::FromMilliseconds(-1000);
