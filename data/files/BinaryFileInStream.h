#pragma once
// Reads one container file and hands out its payload as a byte stream.
//
// Only one reader may be open at a time: all of them decode through the one CircularBuffer.
// Decoding is lazy, a 4096-byte chunk (plus the rest of its last token) at a time, so a reader
// that stops early leaves decoded bytes in the ring and the next open is fatal; every reader
// reads its payload to the end. Everything is bounded by the header: a payload shorter than its
// tokens need, a match reaching before the file's first byte, or output or a read past the
// uncompressed size ends the program with "Bad BinaryFileStream".
#include "data/files/BinaryFileStream.h"
#include "data/files/CircularBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class BinaryFileInStream : public BinaryFileStream {
public:
    explicit BinaryFileInStream(std::string_view path);
    ~BinaryFileInStream();
    BinaryFileInStream(const BinaryFileInStream&) = delete;
    BinaryFileInStream& operator=(const BinaryFileInStream&) = delete;

    // Delivers the next n payload bytes.
    void Read(void* destination, std::size_t n) {
        CircularBuffer& ring = CircularBuffer::Shared();
        if (n <= ring.Unread()) {
            // Most reads are small and already decoded.
            ring.Take(static_cast<std::uint8_t*>(destination), static_cast<std::uint32_t>(n));
            delivered += static_cast<std::int64_t>(n);
            return;
        }
        ReadBeyondRing(destination, n);
    }

    std::int8_t ReadInt8() { return ReadValue<std::int8_t>(); }
    std::int16_t ReadInt16() { return ReadValue<std::int16_t>(); }
    std::uint16_t ReadUInt16() { return ReadValue<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
    float ReadFloat() { return ReadValue<float>(); }

    // Payload bytes not yet delivered.
    std::int64_t Remaining() const { return uncompressedSize - delivered; }
    // A stored 32-bit count of items of bytesEach bytes (at least 1) that must still follow in
    // the payload; a count the file cannot hold is fatal "Impossible count in game data file:"
    // with the count, before anything is allocated for it.
    std::uint32_t ReadCount(std::size_t bytesEach);

private:
    template <class T>
    T ReadValue() {
        T value;
        Read(&value, sizeof value);
        return value;
    }
    void ReadBeyondRing(void* destination, std::size_t n);
    // Decodes at least `chunk` bytes into the ring (whole tokens) and returns how many.
    std::uint32_t Decode(std::uint32_t chunk);

    std::vector<std::uint8_t> payload;
    std::size_t consumed = 0; // payload bytes used so far
    std::int64_t decoded = 0; // payload bytes produced so far (stored or decoded)
    std::int64_t delivered = 0;
};
