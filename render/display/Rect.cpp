/*
 * Keeps a rectangle's sides in order. The constructors here, Set and SetSide check the order and
 * fail fatally; SetRect, Offset and Intersect need no check, because their arithmetic preserves it
 * as long as it does not overflow.
 */
#include "render/display/Rect.h"

#include <algorithm>

#include "framework/core/FatalError.h"

Rect::Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    : left(left), top(top), right(right), bottom(bottom) {
    if (!IsValid()) FatalError("Rect told to construct an invalid rectangle");
}

Rect::Rect(const Rect& other)
    : left(other.left), top(other.top), right(other.right), bottom(other.bottom) {
    // The sides are public and can change without a check, so a copy is tested again.
    if (!IsValid()) FatalError("Invalid Rect constructed");
}

void Rect::Set(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    if (!IsValid()) FatalError("Rect told to construct an invalid rectangle");
}

// The corners may come in any order: (8, 2) and (3, 6) give left 3, top 2, right 8, bottom 6, with
// column 8 and row 6 outside.
void Rect::SetRect(const ScreenPoint& first, const ScreenPoint& second) {
    left = std::min(first.x, second.x);
    top = std::min(first.y, second.y);
    right = std::max(first.x, second.x);
    bottom = std::max(first.y, second.y);
}

std::int32_t Rect::GetSide(int n) const {
    switch (n) {
    case 0:
        return left;
    case 1:
        return top;
    case 2:
        return right;
    default:
        return bottom;
    }
}

void Rect::SetSide(int n, std::int32_t value) {
    switch (n) {
    case 0:
        left = value;
        break;
    case 1:
        top = value;
        break;
    case 2:
        right = value;
        break;
    default:
        bottom = value;
        break;
    }
    // Checked after each single side, so moving (0, 0, 10, 10) to the right by 20 must set right
    // before left.
    if (!IsValid()) FatalError("Rect::SetSide logic failed consistency check");
}

void Rect::Offset(std::int32_t dx, std::int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void Rect::Intersect(const Rect& other) {
    if (left < other.right && top < other.bottom && other.left < right && other.top < bottom) {
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        right = std::min(right, other.right);
        bottom = std::min(bottom, other.bottom);
    } else {
        // No overlap leaves an empty rectangle at this one's own left and top; touching edges
        // count as no overlap.
        right = left;
        bottom = top;
    }
}
