/*
 * Holds a pixel position that Offset moves in place by a signed distance.
 */
#pragma once
// A screen position.
#include <cstdint>

class ScreenPoint {
public:
    ScreenPoint(std::int32_t x, std::int32_t y) : x(x), y(y) {}
    void Offset(std::int32_t dx, std::int32_t dy) {
        x += dx;
        y += dy;
    }

    std::int32_t x;
    std::int32_t y;
};
