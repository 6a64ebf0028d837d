#pragma once
// The screen rectangle: left, top, right, bottom, right and bottom exclusive. It is checked on
// every change and never turns inside out (an empty rect is valid).
#include <cstdint>

#include "platform/surfaces/PixelFormat.h"
#include "render/display/ScreenPoint.h"

class Rect {
public:
    Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    Rect(const Rect& other);
    explicit Rect(const ScreenPoint& point)
        : left(point.x), top(point.y), right(point.x + 1), bottom(point.y + 1) {}
    Rect& operator=(const Rect& other) = default;
    ~Rect() = default;

    void Set(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void SetRect(const ScreenPoint& first, const ScreenPoint& second);
    std::int32_t GetSide(int n) const;
    void SetSide(int n, std::int32_t value);
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    void Offset(std::int32_t dx, std::int32_t dy);
    void Intersect(const Rect& other);
    bool IsValid() const { return right >= left && bottom >= top; }
    bool operator==(const Rect& other) const = default;

    platform::PixelRect ToPixelRect() const { return {left, top, right, bottom}; }

    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
