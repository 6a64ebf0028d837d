#pragma once
// A bounds-checked array that grows when full by a quarter of its capacity plus one element.
#include "framework/core/FatalError.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

template <class T>
class GrowableArray {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items.size()); }
    std::int32_t Capacity() const { return capacity; }

    void Append(T item) {
        if (Count() == capacity) {
            capacity = GrownCapacity(capacity);
            items.reserve(static_cast<std::size_t>(capacity));
        }
        items.push_back(std::move(item));
    }

    // Empties the array; the capacity stays.
    void Clear() { items.clear(); }

    T& operator[](std::int32_t i) {
        if (i < 0 || i >= Count()) FatalError("Array index out of range");
        return items[static_cast<std::size_t>(i)];
    }
    const T& operator[](std::int32_t i) const {
        if (i < 0 || i >= Count()) FatalError("Array index out of range");
        return items[static_cast<std::size_t>(i)];
    }

    // The capacity after growing a full array; fatal when the count cannot grow any further.
    static std::int32_t GrownCapacity(std::int32_t full) {
        constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
        if (full >= largest) FatalError("Array is too long");
        const std::int64_t grown = static_cast<std::int64_t>(full) + full / 4 + 1;
        return static_cast<std::int32_t>(grown < largest ? grown : largest);
    }

private:
    std::vector<T> items;
    std::int32_t capacity = 0;
};
