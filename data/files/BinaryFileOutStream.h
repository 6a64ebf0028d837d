#pragma once
// Collects a payload in memory and, when closed (destroyed), compresses it and writes the
// container. Nothing reaches the disk before the close, and the file is then replaced
// atomically: a failure never leaves a half-written file where a good one was.
#include "data/files/BinaryFileStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BinaryFileOutStream : public BinaryFileStream {
public:
    // method: 0 stored, 16 LZ, 256 the smaller of the two (what the converters pass).
    BinaryFileOutStream(std::string_view path, int method);
    ~BinaryFileOutStream();
    BinaryFileOutStream(const BinaryFileOutStream&) = delete;
    BinaryFileOutStream& operator=(const BinaryFileOutStream&) = delete;

    void Write(const void* source, std::size_t n);
    void WriteInt8(std::int8_t v) { Write(&v, sizeof v); }
    void WriteInt16(std::int16_t v) { Write(&v, sizeof v); }
    void WriteInt32(std::int32_t v) { Write(&v, sizeof v); }
    // A four-character section tag of the converters.
    void WriteTag(std::uint32_t v) { Write(&v, sizeof v); }
    void WriteFloat(float v) { Write(&v, sizeof v); }

    // Compresses the payload and writes header and payload.
    void WriteHeader();

private:
    std::string path;
    std::vector<std::uint8_t> bytes;
    bool written = false;
};
