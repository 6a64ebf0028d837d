#pragma once
// Looking for sounds in a mix: one channel as numbers around 0, the power of one frequency in a
// stretch of it (Goertzel), and the loudest that frequency gets over windows half overlapping.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

using Channel = std::vector<double>;

// The power of one frequency in samples [from, from + count) of a channel at 22050 Hz.
inline double Power(const Channel& channel, std::size_t from, std::size_t count, double frequency) {
    const double w = 2.0 * std::numbers::pi * frequency / 22050.0;
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = from; i < from + count && i < channel.size(); ++i) {
        const double s = channel[i] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / static_cast<double>(count * count);
}

inline double Loudest(const Channel& channel, double frequency, std::size_t window) {
    double loudest = 0.0;
    for (std::size_t at = 0; at + window <= channel.size(); at += window / 2)
        loudest = std::max(loudest, Power(channel, at, window, frequency));
    return loudest;
}
