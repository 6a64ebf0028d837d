/*
 * Owns a block of elements whose length is fixed at construction; both index operators test
 * against that length before they touch the block.
 */
#pragma once
// A fixed-length array whose every access is bounds-checked.
#include "framework/core/FatalError.h"

#include <cstdint>
#include <memory>

template <class T>
class Array {
public:
    // A count of 0 or less allocates nothing and is stored as 0, so every index is then fatal.
    // Otherwise make_unique value-initialises the elements, so plain numbers start at 0.
    explicit Array(std::int32_t count)
        : items(count > 0 ? std::make_unique<T[]>(count) : nullptr), count(count > 0 ? count : 0) {}

    std::int32_t Count() const { return count; }

    T& operator[](std::int32_t i) {
        if (i < 0 || i >= count) FatalError("Array index out of range");
        return items[i];
    }
    const T& operator[](std::int32_t i) const {
        if (i < 0 || i >= count) FatalError("Array index out of range");
        return items[i];
    }

private:
    std::unique_ptr<T[]> items;
    std::int32_t count;
};
