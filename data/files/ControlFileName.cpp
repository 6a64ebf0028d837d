/*
 * Keeps static name objects in a doubly linked list: a constructor appends its object at the tail,
 * and the destructor unlinks it from any position.
 */
#include "data/files/ControlFileName.h"

#include "framework/core/FatalError.h"

namespace {

ControlFileName* head = nullptr;
ControlFileName* tail = nullptr;

} // namespace

ControlFileName::ControlFileName(const char* name_) : name(name_) {
    if (!name) FatalError("ControlFileName without a name");
    prev = tail;
    (tail ? tail->next : head) = this;
    tail = this;
}

ControlFileName::~ControlFileName() {
    (prev ? prev->next : head) = next;
    (next ? next->prev : tail) = prev;
}

const ControlFileName* ControlFileName::First() {
    return head;
}
