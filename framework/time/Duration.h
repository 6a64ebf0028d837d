#pragma once
// A length of time on the game clock: whole milliseconds in one unsigned 32-bit word, never
// negative. Seconds are rounded to the nearest millisecond, halves up.
#include <compare>
#include <cstdint>

class Duration {
public:
    constexpr Duration() = default;
    // Fatal for a negative value (minus zero is fine), and for NaN or a value that does not fit
    // in 32-bit milliseconds.
    explicit Duration(float seconds);

    static constexpr Duration FromMilliseconds(std::uint32_t milliseconds) {
        Duration d;
        d.ms = milliseconds;
        return d;
    }

    constexpr std::uint32_t Milliseconds() const { return ms; }
    float Seconds() const { return static_cast<float>(ms * 0.001); }

    // Fatal for a divisor that is not above zero.
    Duration operator/(float divisor) const;

    friend constexpr auto operator<=>(Duration, Duration) = default;

private:
    // Rounds milliseconds to the nearest whole one; fatal when the result is no 32-bit count.
    static std::uint32_t RoundMilliseconds(double milliseconds, float shown);

    std::uint32_t ms = 0;
};
