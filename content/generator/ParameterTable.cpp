/*
 * Builds a parameter block's bytes in a single pass over its table. A "type" line adds a record
 * type to a map; any other line is a field, whose words a Writer turns into bytes at the end of
 * the record. Offsets and sizes come from the length of the bytes before and after each field, so
 * the order of the lines is the layout. A fault ends the read through the line's Fail, and no
 * partial record is returned.
 */
#include "content/generator/ParameterTable.h"

#include "content/generator/TableText.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

namespace {

// The bounds serve the whole-number types; for a float they are 0 and Number does not look at
// them.
struct Scalar {
    const char* name;
    std::size_t size;
    bool isFloat;
    long long low, high;
};

constexpr Scalar SCALARS[] = {
    {"f32", 4, true, 0, 0},
    {"i32", 4, false, std::numeric_limits<std::int32_t>::min(),
     std::numeric_limits<std::int32_t>::max()},
    {"u32", 4, false, 0, std::numeric_limits<std::uint32_t>::max()},
    {"i16", 2, false, std::numeric_limits<std::int16_t>::min(),
     std::numeric_limits<std::int16_t>::max()},
    {"u16", 2, false, 0, std::numeric_limits<std::uint16_t>::max()},
    {"u8", 1, false, 0, std::numeric_limits<std::uint8_t>::max()},
};

const Scalar* FindScalar(const std::string& name) {
    for (const Scalar& s : SCALARS)
        if (name == s.name) return &s;
    return nullptr;
}

// The padding size of "padN", 0 when the word is not one.
std::size_t PadSize(const std::string& type) {
    // "pad2" gives 2, while "pad", "pad0" and "pad5000" give 0, so callers can use the result as a
    // yes or no.
    if (type.size() < 4 || type.compare(0, 3, "pad") != 0) return 0;
    long long n = 0;
    if (!ParseInteger(type.substr(3), n) || n < 1 || n > 4096) return 0;
    return static_cast<std::size_t>(n);
}

// Holds references only, so the line and the bytes must outlive it; ReadParameterTable makes a new
// one for each field.
class Writer {
public:
    Writer(const TableLine& line, std::vector<std::uint8_t>& bytes) : line(line), bytes(bytes) {}

    // Appends one value of a field type (scalar, pos, padding or record type), taking its words.
    void Field(const std::string& type,
               const std::map<std::string, std::vector<std::string>>& types,
               const std::vector<std::string>& words, std::size_t& next) {
        // Padding takes no word, so next stays where it is.
        if (const std::size_t pad = PadSize(type)) {
            bytes.insert(bytes.end(), pad, 0);
        } else if (type == "pos") {
            for (int i = 0; i < 3; ++i)
                Number("f32", Word(words, next));
        } else if (FindScalar(type)) {
            Number(type, Word(words, next));
        } else if (const auto record = types.find(type); record != types.end()) {
            // The parts share next, each going on where the last one stopped. The recursion ends
            // because a type may only name types defined before it, never itself.
            for (const std::string& part : record->second)
                Field(part, types, words, next);
        } else {
            line.Fail("unknown type " + type);
        }
    }

private:
    const std::string& Word(const std::vector<std::string>& words, std::size_t& next) {
        if (next >= words.size()) line.Fail("too few values");
        return words[next++];
    }

    void Number(const std::string& type, const std::string& word) {
        const Scalar& s = *FindScalar(type);
        if (s.isFloat) {
            float value = 0;
            if (!ParseFloat(word, value)) line.Fail("not a number: " + word);
            Append(&value, sizeof value);
            return;
        }
        long long value = 0;
        if (!ParseInteger(word, value)) line.Fail("not a whole number: " + word);
        if (value < s.low || value > s.high) line.Fail(word + " does not fit " + type);
        // The low byte goes first, and a negative number keeps its two's complement: -40 as i16
        // becomes D8 FF.
        const std::uint64_t bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < s.size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    void Append(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }

    const TableLine& line;
    std::vector<std::uint8_t>& bytes;
};

} // namespace

ParameterRecord ReadParameterTable(const std::string& path) {
    ParameterRecord record;
    record.block = std::filesystem::path(path).stem().string();
    std::map<std::string, std::vector<std::string>> types;
    for (const TableLine& line : ReadTable(path)) {
        const auto& w = line.words;
        // The first word decides, so no field can be named "type".
        if (w[0] == "type") {
            if (w.size() < 4 || w[2] != "=") line.Fail("expected: type NAME = TYPE...");
            // Field tests the built-in names first, so a record type with one of those names would
            // never be reached.
            if (FindScalar(w[1]) || w[1] == "pos" || PadSize(w[1]) || types.count(w[1]))
                line.Fail("the type " + w[1] + " exists already");
            // Only types from earlier lines count, which rules out cycles.
            for (std::size_t i = 3; i < w.size(); ++i)
                if (!FindScalar(w[i]) && w[i] != "pos" && !PadSize(w[i]) && !types.count(w[i]))
                    line.Fail("unknown type " + w[i]);
            types[w[1]].assign(w.begin() + 3, w.end());
            continue;
        }
        if (w.size() < 2) line.Fail("expected: NAME TYPE VALUE...");
        // The offset is the length so far; the size is filled in once the values are written.
        ParameterField field{w[0],        w[1], record.bytes.size(), 0, {w.begin() + 2, w.end()},
                             line.comment};
        std::size_t next = 0;
        // With waypoint = pos u8 pad1 i16 i16 i16, a field takes 3 + 1 + 3 = 7 values and adds 12
        // + 1 + 1 + 6 = 20 bytes.
        Writer(line, record.bytes).Field(w[1], types, field.values, next);
        // Too few values already failed in Word; this catches the words left over.
        if (next != field.values.size()) line.Fail("too many values");
        field.size = record.bytes.size() - field.offset;
        record.fields.push_back(std::move(field));
    }
    return record;
}
