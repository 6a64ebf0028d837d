#pragma once
// An intrusive doubly linked list: the link lives in the listed object (the member Link), so
// joining, leaving and walking never allocate. Objects are appended at the tail; the count is a
// 16-bit number. A list must be empty when it is destroyed.
#include "framework/core/DoubleLink.h"
#include "framework/core/FatalError.h"

#include <cstdint>

template <class T, DoubleLink<T> T::*Link>
class DoubleList {
public:
    DoubleList() = default;
    DoubleList(const DoubleList&) = delete;
    DoubleList& operator=(const DoubleList&) = delete;
    ~DoubleList() {
        if (count) FatalError("non-empty DoubleList was deleted");
        if (head || tail) FatalError("dirty DoubleList was deleted");
    }

    T* Head() const { return head; }
    T* Tail() const { return tail; }
    std::int16_t Count() const { return count; }
    bool IsEmpty() const { return count == 0; }
    static T* Next(const T* object) { return (object->*Link).next; }
    static T* Prev(const T* object) { return (object->*Link).prev; }

    void Append(T* object) { InsertBefore(object, nullptr); }

    // Inserts before the given member of this list, or at the tail when it is null.
    void InsertBefore(T* object, T* before) {
        DoubleLink<T>& link = object->*Link;
        if (link.owner) FatalError("object already linked in InsertFirst");
        if (before && (before->*Link).owner != this)
            FatalError("InsertBefore has object not on this list");
        link.owner = this;
        link.next = before;
        link.prev = before ? (before->*Link).prev : tail;
        (link.prev ? (link.prev->*Link).next : head) = object;
        (before ? (before->*Link).prev : tail) = object;
        ++count;
    }

    void Remove(T* object) {
        DoubleLink<T>& link = object->*Link;
        if (link.owner != this) FatalError("DoubleList Remove has link from wrong list");
        (link.prev ? (link.prev->*Link).next : head) = link.next;
        (link.next ? (link.next->*Link).prev : tail) = link.prev;
        link.prev = nullptr;
        link.next = nullptr;
        link.owner = nullptr;
        --count;
    }

private:
    T* head = nullptr;
    T* tail = nullptr;
    std::int16_t count = 0;
};
