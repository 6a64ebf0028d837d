#pragma once
// The reader of RIFF wave files. The file is read whole, then walked chunk by chunk: the "RIFF"
// chunk of form "WAVE", its "fmt " chunk (the format record) and its "data" chunk (the samples).
// Every read is bounded by the file: a file cut short, a chunk that claims more bytes than the
// file holds or a chunk that is missing ends on the game's fatal path with the reader's message,
// never in a read past the bytes. The size the RIFF chunk claims only bounds the search for the
// chunks inside it. A file that cannot be read is named on standard error after the box
// ("cannot open <path>: <reason>"); the sound loader names a damaged one with the byte its
// reading had reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

// The format record: the 16 bytes every wave file has, then the extra bytes of a format other
// than PCM.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::uint8_t> extra;
};

// A chunk: its identifier, the size it claims, where its contents start in the file, and for
// the RIFF chunk its form type.
struct RiffChunk {
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    std::size_t offset = 0;
    std::uint32_t formType = 0;
};

// An open wave file: its bytes and the place reading has reached.
struct WaveFile {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    bool open = false;
};

// Opens the file and reads its format record, leaving the position behind the "fmt " chunk.
void OpenWaveFile(const std::string& name, WaveFile& file, WaveFormat& format, RiffChunk& riff);
// Finds the "data" chunk inside the RIFF chunk.
void StartWaveDataRead(WaveFile& file, RiffChunk& data, const RiffChunk& riff);
// Appends the data chunk's samples to the destination.
void ReadWaveData(WaveFile& file, std::vector<std::uint8_t>& destination, const RiffChunk& data);
void CloseWaveFile(WaveFile& file);
