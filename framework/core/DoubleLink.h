#pragma once
// The link a listed object carries for one DoubleList: its neighbours and the list it is on.
// An object must leave its list before it dies; both checks guard against a list left pointing
// into freed memory.
#include "framework/core/FatalError.h"

template <class T>
class DoubleLink {
public:
    DoubleLink() = default;
    DoubleLink(const DoubleLink&) = delete;
    DoubleLink& operator=(const DoubleLink&) = delete;
    ~DoubleLink() {
        if (owner) FatalError("linked DoubleLink was deleted");
        if (prev || next) FatalError("dirty DoubleLink was deleted");
    }

    bool IsLinked() const { return owner != nullptr; }

    T* prev = nullptr;
    T* next = nullptr;
    const void* owner = nullptr;
};
