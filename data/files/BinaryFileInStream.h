#pragma once
// Reads one container file and hands out its payload as a byte stream.
//
// Only one reader may be open at a time: all of them decode through the one CircularBuffer.
// Decoding is lazy, a 4096-byte chunk (plus the rest of its last token) at a time, so a reader
// that stops early leaves decoded bytes in the ring and the next open is fatal; every reader
// reads its payload to the end. Everything is bounded by the header: a payload shorter than its
// tokens need, a match reaching before the file's first byte, or output or a read past the
// uncompressed size ends the program with "Bad BinaryFileStream".
//
// The header's uncompressed size is a claim that only the payload can back: a stored payload
// holds at most its own size, and an LZ payload at most MAXIMUM_EXPANSION times its size (every
// byte of a longest match). A larger claim is refused when the file is opened, and nothing is
// allocated from a size or count the file claims before the bytes that back it have been read.
//
// While the file is open, a fatal check names it on standard error (FileBeingRead): what the
// container found wrong (a header field, a token or a read at its payload byte), else the payload
// byte its reader had reached. The box keeps the game's text.
#include "data/files/BinaryFileStream.h"
#include "data/files/CircularBuffer.h"
#include "data/files/FileBeingRead.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class BinaryFileInStream : public BinaryFileStream {
public:
    // Bytes one LZ payload byte can stand for: a 3-byte match copies up to 16386 bytes.
    static constexpr std::int64_t MAXIMUM_EXPANSION = 16386 / 3;

    explicit BinaryFileInStream(std::string_view path);
    ~BinaryFileInStream() = default;
    BinaryFileInStream(const BinaryFileInStream&) = delete;
    BinaryFileInStream& operator=(const BinaryFileInStream&) = delete;

    // Delivers the next n payload bytes; 0 bytes return at once.
    void Read(void* destination, std::size_t n) {
        if (n == 0) return;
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

    // Appends count items of plain bytes, growing the vector only as their bytes are read.
    template <class T>
    void ReadArray(std::vector<T>& items, std::size_t count);
    // Appends the rest of the payload, growing the vector only as its bytes are decoded.
    void ReadToEnd(std::vector<std::uint8_t>& bytes) {
        ReadArray(bytes, static_cast<std::size_t>(Remaining()));
    }
    // The end of a reader whose file holds nothing after what it read: bytes left over are
    // fatal, naming the file, rather than blamed on the next file opened.
    void ExpectEnd(std::string_view path) const;
    // What the reader found wrong, said on the fatal path in place of where it stopped.
    void SetDamage(std::string found) const;

private:
    template <class T>
    T ReadValue() {
        T value;
        Read(&value, sizeof value);
        return value;
    }
    void ReadBeyondRing(void* destination, std::size_t n);
    [[noreturn]] void Refuse(std::string found) const;
    // Decodes at least `chunk` bytes into the ring (whole tokens) and returns how many.
    std::uint32_t Decode(std::uint32_t chunk);

    // Counts the open readers from the start of the constructor to the end of the destructor, so
    // that a fatal check left by a throwing exit hook leaves the count right.
    struct OpenCount {
        OpenCount();
        ~OpenCount();
        OpenCount(const OpenCount&) = delete;
        OpenCount& operator=(const OpenCount&) = delete;
    };

    OpenCount open;
    // Set once the file is open; mutable so that a const check can say what it found.
    mutable std::optional<FileBeingRead> named;
    std::vector<std::uint8_t> payload;
    std::size_t consumed = 0; // payload bytes used so far
    std::int64_t decoded = 0; // payload bytes produced so far (stored or decoded)
    std::int64_t delivered = 0;
};

template <class T>
void BinaryFileInStream::ReadArray(std::vector<T>& items, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    // A step of 64 KiB keeps the copying of the growth small beside the decoding.
    constexpr std::size_t STEP = 65536 / sizeof(T) ? 65536 / sizeof(T) : 1;
    while (count > 0) {
        const std::size_t n = count < STEP ? count : STEP;
        const std::size_t at = items.size();
        items.resize(at + n);
        Read(items.data() + at, n * sizeof(T));
        count -= n;
    }
}
