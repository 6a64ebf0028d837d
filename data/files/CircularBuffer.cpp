/*
 * These are the ring's checked operations and its creation; Write and Read test their bounds and
 * then hand over to the unchecked inline AppendLiteral and Take. The first use of Shared() builds
 * the ring and registers the exit check, which ends the program with an error if bytes are still
 * unread.
 */
#include "data/files/CircularBuffer.h"

#include "framework/core/FatalError.h"

#include <cstdlib>
#include <new>

namespace {

void CheckDrainedAtExit() {
    if (!CircularBuffer::Shared().IsEmpty())
        FatalError("Circular buffer is being destroyed without having read all the bytes off it.");
}

} // namespace

CircularBuffer& CircularBuffer::Create() {
    // Never destroyed: the exit check is what its destructor would do.
    instance = new CircularBuffer;
    std::atexit(CheckDrainedAtExit);
    return *instance;
}

void CircularBuffer::Write(const std::uint8_t* source, std::uint32_t n) {
    // The ring holds at most 32767 unread bytes: with 32768 the two positions would be equal,
    // which means empty.
    if (Unread() + n >= SIZE) {
        if (writePosition + n > SIZE)
            FatalError("Requested write to circular buffer will overwrite unread data.");
        FatalError("Requested write to circular buffer will overwrite unread data");
    }
    AppendLiteral(source, n);
}

void CircularBuffer::Read(std::uint8_t* destination, std::uint32_t n) {
    if (n > Unread()) FatalError("Trying to read more bytes than have been written!");
    Take(destination, n);
}

void CircularBuffer::CopyBack(std::uint8_t* destination, std::uint32_t distance,
                              std::uint32_t count) const {
    if (count > distance) FatalError("You cannot copy more bytes than have been written.");
    // The mask carries the unsigned subtraction round the ring: write position 10 and distance 30
    // give 32748.
    std::uint32_t from = (writePosition - distance) & MASK;
    for (std::uint32_t i = 0; i < count; ++i) {
        destination[i] = bytes[from];
        from = (from + 1) & MASK;
    }
}
