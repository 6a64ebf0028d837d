/*
 * Passes bytes through a fixed ring shared by the whole program. Write appends at writePosition
 * and Read drains from readPosition, while CopyBack looks again at recent bytes without moving
 * either position. Misuse ends in a fatal error, as does leaving unread bytes at exit.
 */
#include "data/CircularBuffer.h"

#include "framework/FatalError.h"

#include <cstdlib>
#include <new>

namespace {

void CheckDrainedAtExit() {
    if (!CircularBuffer::Shared().IsEmpty())
        FatalError("Circular buffer is being destroyed without having read all the bytes off it.");
}

} // namespace

CircularBuffer& CircularBuffer::Shared() {
    // Never destroyed: the exit check below is what the destructor would do.
    static CircularBuffer* ring = [] {
        auto* r = new CircularBuffer;
        std::atexit(CheckDrainedAtExit);
        return r;
    }();
    return *ring;
}

void CircularBuffer::Write(const std::uint8_t* source, std::uint32_t n) {
    // At most SIZE - 1 bytes may wait unread: a write that would fill the ring exactly is refused
    // too.
    if (Unread() + n >= SIZE) {
        if (writePosition + n > SIZE)
            FatalError("Requested write to circular buffer will overwrite unread data.");
        FatalError("Requested write to circular buffer will overwrite unread data");
    }
    AppendLiteral(source, n);
}

void CircularBuffer::Read(std::uint8_t* destination, std::uint32_t n) {
    if (n > Unread()) FatalError("Trying to read more bytes than have been written!");
    // The copy is cut where the ring ends: with 3 bytes left before the end and n = 5, it takes 3,
    // then 2 from the start.
    const std::uint32_t first = n < SIZE - readPosition ? n : SIZE - readPosition;
    std::memcpy(destination, bytes + readPosition, first);
    std::memcpy(destination + first, bytes, n - first);
    readPosition = (readPosition + n) & MASK;
}

void CircularBuffer::CopyBack(std::uint8_t* destination, std::uint32_t distance,
                              std::uint32_t count) const {
    if (count > distance) FatalError("You cannot copy more bytes than have been written.");
    // The unsigned subtraction may wrap below zero; the mask brings it back into the ring.
    std::uint32_t from = (writePosition - distance) & MASK;
    for (std::uint32_t i = 0; i < count; ++i) {
        destination[i] = bytes[from];
        from = (from + 1) & MASK;
    }
}
