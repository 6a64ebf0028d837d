#pragma once
// The one 32 KB ring that every BinaryFileInStream decodes into. It holds the bytes decoded but
// not yet handed to the reader, and its last 512 bytes written are the LZ window. Readers are
// strictly sequential, so one ring serves them all; its contents survive a reader's close.
#include <cstdint>
#include <cstring>

class CircularBuffer {
public:
    static constexpr std::uint32_t SIZE = 32768;
    static constexpr std::uint32_t MASK = SIZE - 1;

    // The process-wide ring, built on first use; at a normal exit it checks that it was drained.
    static CircularBuffer& Shared() { return instance ? *instance : Create(); }

    std::uint32_t Unread() const { return (writePosition - readPosition) & MASK; }
    bool IsEmpty() const { return writePosition == readPosition; }
    void Reset() { readPosition = writePosition = 0; }

    // Appends n bytes; fatal when they would overwrite unread bytes.
    void Write(const std::uint8_t* source, std::uint32_t n);
    // Removes n bytes; fatal when fewer are unread.
    void Read(std::uint8_t* destination, std::uint32_t n);
    // Copies count bytes that start distance bytes before the write position; count <= distance.
    void CopyBack(std::uint8_t* destination, std::uint32_t distance, std::uint32_t count) const;

    // The decoder's appends. The caller keeps unread bytes below SIZE - n (a decode starts on an
    // empty ring and never runs more than one chunk and one token ahead) and distance within the
    // bytes written, so these skip the checks of Write.
    void AppendLiteral(const std::uint8_t* source, std::uint32_t n) {
        const std::uint32_t first = n < SIZE - writePosition ? n : SIZE - writePosition;
        std::memcpy(bytes + writePosition, source, first);
        std::memcpy(bytes, source + first, n - first);
        writePosition = (writePosition + n) & MASK;
    }
    void AppendMatch(std::uint32_t distance, std::uint32_t length);
    // Read without the check, for a caller that has compared n with Unread().
    void Take(std::uint8_t* destination, std::uint32_t n) {
        const std::uint32_t first = n < SIZE - readPosition ? n : SIZE - readPosition;
        std::memcpy(destination, bytes + readPosition, first);
        std::memcpy(destination + first, bytes, n - first);
        readPosition = (readPosition + n) & MASK;
    }

private:
    CircularBuffer() = default;
    static CircularBuffer& Create();
    // Constant-initialised: no start-up order to depend on.
    static inline CircularBuffer* instance = nullptr;

    std::uint8_t bytes[SIZE];
    std::uint32_t readPosition = 0;
    std::uint32_t writePosition = 0;
};

inline void CircularBuffer::AppendMatch(std::uint32_t distance, std::uint32_t length) {
    std::uint32_t w = writePosition;
    const std::uint32_t from = (w - distance) & MASK;
    if (w + length <= SIZE && from + length <= SIZE && from < w) {
        std::uint8_t* to = bytes + w;
        if (distance >= length) {
            std::memcpy(to, bytes + from, length);
        } else if (distance == 1) {
            std::memset(to, bytes[from], length);
        } else {
            // The run repeats with period `distance`: copy one period, then double what is done.
            std::memcpy(to, bytes + from, distance);
            std::uint32_t done = distance;
            while (done < length) {
                const std::uint32_t step = done < length - done ? done : length - done;
                std::memcpy(to + done, to, step);
                done += step;
            }
        }
        writePosition = (w + length) & MASK;
        return;
    }
    for (std::uint32_t i = 0; i < length; ++i) {
        bytes[w] = bytes[(w - distance) & MASK];
        w = (w + 1) & MASK;
    }
    writePosition = w;
}
