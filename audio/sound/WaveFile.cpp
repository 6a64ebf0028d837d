/*
 * Walks a RIFF file held whole in memory, with a position that serves as the file pointer.
 * OpenWaveFile comes first: it fills the bytes and the RIFF chunk that StartWaveDataRead searches,
 * and the data chunk found there tells ReadWaveData what to copy. Sizes come from the file itself,
 * so they are checked against the bytes in memory before anything is read by them.
 */
#include "audio/sound/WaveFile.h"

#include "data/files/UnopenedFile.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cerrno>

namespace {

// Packs the first character into the lowest byte, to match what Long reads from the file: "RIFF"
// becomes 0x46464952.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[3])) << 24;
}

constexpr std::uint32_t RIFF = FourCC("RIFF");
constexpr std::uint32_t WAVE = FourCC("WAVE");
constexpr std::uint32_t FMT = FourCC("fmt ");
constexpr std::uint32_t DATA = FourCC("data");

// Little-endian reads at a place the caller has checked.
std::uint16_t Word(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t Long(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(Word(bytes)) | static_cast<std::uint32_t>(Word(bytes + 2))
                                                         << 16;
}

// Subtracts instead of adding at and count, since a sum could wrap round and pass; the first test
// keeps the subtraction from going below zero.
bool Fits(const WaveFile& file, std::size_t at, std::size_t count) {
    return at <= file.bytes.size() && count <= file.bytes.size() - at;
}

// Reads count bytes at the position and moves past them.
void Read(WaveFile& file, void* destination, std::size_t count) {
    if (!Fits(file, file.position, count)) FatalError("mmioRead() failed");
    std::copy_n(file.bytes.begin() + static_cast<std::ptrdiff_t>(file.position), count,
                static_cast<std::uint8_t*>(destination));
    file.position += count;
}

std::uint16_t ReadWord(WaveFile& file) {
    std::uint8_t word[2];
    Read(file, word, sizeof word);
    return Word(word);
}

// Looks for the chunk inside the parent, from the position on; a chunk's contents are padded
// to an even size.
RiffChunk FindChunk(WaveFile& file, std::uint32_t id, const RiffChunk& parent) {
    // A parent that claims 1000 bytes in a 500-byte file is searched only up to byte 500.
    const std::size_t end =
        std::min<std::size_t>(parent.offset + std::size_t{parent.size}, file.bytes.size());
    std::size_t at = file.position;
    // A chunk header takes 8 bytes, so a shorter remainder ends the search. The first test matters
    // because a skipped chunk's claimed size can carry the place beyond the end.
    while (at <= end && end - at >= 8) {
        RiffChunk chunk;
        chunk.id = Long(&file.bytes[at]);
        chunk.size = Long(&file.bytes[at + 4]);
        chunk.offset = at + 8;
        if (chunk.id == id) {
            file.position = chunk.offset;
            return chunk;
        }
        // An odd size adds one byte of padding: a chunk at 12 with size 5 has its contents at 20
        // to 24, and the next header is at 26.
        at = chunk.offset + std::size_t{chunk.size} + (chunk.size & 1u);
    }
    FatalError("mmioDescend() failed");
}

} // namespace

void OpenWaveFile(const std::string& name, WaveFile& file, WaveFormat& format, RiffChunk& riff) {
    file = WaveFile();
    if (!platform::ReadFile(name, file.bytes))
        FailToOpen(platform::NativePath(name), errno, "mmioOpen() failed");
    file.open = true;

    if (file.bytes.size() < 12) FatalError("mmioDescend() failed");
    riff.id = Long(&file.bytes[0]);
    riff.size = Long(&file.bytes[4]);
    riff.offset = 8;
    riff.formType = Long(&file.bytes[8]);
    if (riff.id != RIFF || riff.formType != WAVE) FatalError("Not a .wav file");
    // Behind the identifier, the size and the form type, 4 bytes each, where the first inner chunk
    // starts.
    file.position = 12;

    const RiffChunk fmt = FindChunk(file, FMT, riff);
    if (fmt.size < 16) FatalError("Not a .wav file");
    std::uint8_t record[16];
    Read(file, record, sizeof record);
    format.formatTag = Word(record);
    format.channels = Word(record + 2);
    format.samplesPerSec = Long(record + 4);
    format.avgBytesPerSec = Long(record + 8);
    format.blockAlign = Word(record + 12);
    format.bitsPerSample = Word(record + 14);
    // PCM has no count of extra bytes to read, and the zero also empties whatever an earlier file
    // left in the format.
    const std::uint16_t extra = format.formatTag == WAVE_FORMAT_PCM ? 0 : ReadWord(file);
    format.extra.assign(extra, 0);
    Read(file, format.extra.data(), extra);

    // Out of the chunk, past its padding; the chunk must end inside the file.
    const std::size_t after = fmt.offset + std::size_t{fmt.size} + (fmt.size & 1u);
    if (fmt.offset + std::size_t{fmt.size} > file.bytes.size()) FatalError("mmioAscend() failed");
    file.position = after;
}

void StartWaveDataRead(WaveFile& file, RiffChunk& data, const RiffChunk& riff) {
    // Starts again at the first inner chunk, so the order of the "fmt " and "data" chunks does not
    // matter and the search can be repeated.
    file.position = riff.offset + 4;
    data = FindChunk(file, DATA, riff);
}

void ReadWaveData(WaveFile& file, std::vector<std::uint8_t>& destination, const RiffChunk& data) {
    // FindChunk returns the size as claimed, so it has to be checked here, before the iterators
    // are formed.
    if (!Fits(file, data.offset, data.size)) FatalError(".wav file corrupt");
    const auto from = file.bytes.begin() + static_cast<std::ptrdiff_t>(data.offset);
    destination.insert(destination.end(), from, from + static_cast<std::ptrdiff_t>(data.size));
    file.position = data.offset + data.size;
}

void CloseWaveFile(WaveFile& file) {
    if (!file.open) return;
    file = WaveFile();
}
