#pragma once
// A meter of whole points with a maximum: lives, ammunition and the like. Users read both fields
// directly; the points are not held to the maximum here.
#include <cstdint>

class Pool {
public:
    // Fatal for negative points, then for a negative maximum.
    Pool(std::int32_t maximum, std::int32_t points);

    // Also refills the meter.
    void SetMaximum(std::int32_t n);
    void SetPoints(std::int32_t n);
    void Empty() { points = 0; }

    std::int32_t maximum;
    std::int32_t points;
};
