#pragma once
// The game's LZ77 variant. A payload is a sequence of tokens:
//   0x00..0x7F  control byte c, then c + 1 literal bytes
//   0x80..0xFF  three bytes, big-endian 1 LLLLLLLLLLLLLL DDDDDDDDD: length - 3 (3..16386) and
//               distance - 1 (1..512); the copy may overlap its own output.
// The encoder's choices are part of the format: the converters must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the LZ form of the input to `destination`.
void WriteLZ(const std::uint8_t* source, std::size_t n, std::vector<std::uint8_t>& destination);

// Replaces `destination` with the payload for `method` (0 stored, 16 LZ, 256 the smaller of the
// two) and returns the method used, 0 or 16.
int Compress(const std::uint8_t* source, std::size_t n, std::vector<std::uint8_t>& destination,
             int method);
