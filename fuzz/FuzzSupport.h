#pragma once
// What every fuzz target shares. A target writes its input where the game looks for the file,
// then runs the game's own reader over it inside Survive. The game's fatal path (the message, then
// exit code 1) is a clean outcome: the exit hook throws, the reader unwinds, and the run counts
// as a refused file. Whatever else libFuzzer or the sanitizers see is a finding: a crash, a read
// out of bounds, undefined behaviour, a leak, a hang or a huge allocation.
//
// Each process works in a scratch install tree of its own (Exe, Data, Control,
// Assets/ControlFiles, Assets/fuzz), removed at exit; the reader runs with Exe as the current directory, as
// the game does, and the directory is given back afterwards.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Writes the bytes where the game, from Exe, finds `path` ("..\Data\any.sim"); the path must
// stay inside the scratch tree.
void WriteInput(std::string_view path, const std::uint8_t* data, std::size_t size);

// The bytes of a file the game wrote at `path` (as WriteInput names it); empty when there is none.
std::vector<std::uint8_t> ReadOutput(std::string_view path);

// A finding when `holds` is false: a file the game wrote itself read back otherwise, or refused.
void Expect(bool holds, const char* what);

// Runs the reader; false when it ended on the game's fatal path. Leaves the shared ring of the
// containers empty for the next run, whatever the reader left in it.
bool Survive(const std::function<void()>& reader);

// Little-endian fields at the front of an input that stand for what the game declares (an
// asset's size, a screen depth) rather than for the file; reads as zeros past the end.
class Prefix {
public:
    Prefix(const std::uint8_t*& data, std::size_t& size, std::size_t length);
    unsigned Byte(std::size_t at) const { return at < length ? bytes[at] : 0u; }
    unsigned Word(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }

private:
    const std::uint8_t* bytes;
    std::size_t length;
};

} // namespace fuzz
