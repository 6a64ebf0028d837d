#pragma once
// The largest float: what a range of 0 stands for in the ray casts and nearest-surface searches.
#include <limits>

inline constexpr float UNLIMITED_RANGE = std::numeric_limits<float>::max();
