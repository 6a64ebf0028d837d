#pragma once
// A parameter block written as a readable table, one per block ("<block>.txt"), turned into the
// record the owner reads byte for byte (little-endian, no padding):
//
//     # a comment; after a value, the reason for it
//     type waypoint = pos u8 pad1 i16 i16 i16      # a record type of its own
//     turnSpeed    f32  2.5                         # radians a second: ...
//     -            pad2                             # two bytes the owner does not read
//     homeSpot     pos  120 180 -40
//     nodes[0]     waypoint  0 180 0  1  1 43 22
//
// Field types: f32, i32, u32, i16, u16, u8, pos (three f32: x, y, z) and padN (N zero bytes, no
// value); a record type lists field types and takes their values in order. Numbers are read in
// the "C" locale and must fit their type.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ParameterField {
    std::string name;
    std::string type;
    std::size_t offset;
    std::size_t size;
    std::vector<std::string> values;
    std::string reason;
};

struct ParameterRecord {
    std::string block; // the table's file name without ".txt"
    std::vector<ParameterField> fields;
    std::vector<std::uint8_t> bytes;
};

// Throws ContentError naming the file and line of a fault.
ParameterRecord ReadParameterTable(const std::string& path);
