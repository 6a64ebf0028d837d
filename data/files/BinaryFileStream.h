#pragma once
// The container of every binary data file: an 11-byte header and a payload that is stored or
// LZ-compressed. All values little-endian.
//
//   offset 0  2 bytes  magic 0xBF50
//          2  1 byte   method: 0 stored, 16 LZ
//          3  4 bytes  payload size (bytes after the header)
//          7  4 bytes  uncompressed size
#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the data files are little-endian");

class BinaryFileStream {
public:
    static constexpr std::uint16_t MAGIC = 0xBF50;
    static constexpr int HEADER_SIZE = 11;
    static constexpr int STORED = 0;
    static constexpr int LZ = 16;
    // Writers only: whichever of LZ and stored is smaller.
    static constexpr int SMALLEST = 256;

    int Method() const { return method; }
    std::int32_t PayloadSize() const { return payloadSize; }
    std::int32_t UncompressedSize() const { return uncompressedSize; }

protected:
    std::uint16_t magic = 0;
    int method = 0;
    std::int32_t payloadSize = 0;
    std::int32_t uncompressedSize = 0;
};
