/*
 * Builds wave files byte by byte, whole and damaged, and checks what the reader and the sound
 * buffer make of them. The helpers nest: tags and little-endian numbers form chunks, and chunks
 * form a RIFF file. ReadAll then drives the reader in its required order: open, which also finds
 * the format, start on the data chunk, read the samples, close. The last test goes through
 * MonoSoundBuffer instead, which adds the checks on the format a sound may have and reports the
 * byte reached.
 */
#include "audio/sound/WaveFile.h"
#include "audio/sound/MonoSoundBuffer.h"

#include "SoundFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using WaveFileTest = SoundFixture;

// Least significant byte first, as RIFF stores its numbers: 22050 is 0x5622 and becomes 22 56 00
// 00 in hexadecimal.
Bytes Long(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes exactly four characters and no terminator, so shorter names need their trailing space, as
// in "fmt ".
Bytes Tag(const char* tag) {
    return Bytes(tag, tag + 4);
}

// A chunk claiming `size` bytes (its real size when none is given), padded to an even size.
Bytes Chunk(const char* tag, const Bytes& contents, std::int64_t size = -1) {
    Bytes chunk = Tag(tag) +
                  Long(static_cast<std::uint32_t>(
                      size < 0 ? static_cast<std::int64_t>(contents.size()) : size)) +
                  contents;
    // The padding byte is not counted in the chunk's size. Five samples give a size of 5 but take
    // 8 + 5 + 1 = 14 bytes, and a reader that ignored the padding would miss the next chunk.
    if (contents.size() % 2) chunk.push_back(0);
    return chunk;
}

// The RIFF size counts the form tag and the chunks but not the first 8 bytes. For a 24-byte format
// chunk and 14 bytes of data chunk it is 42, in a file of 50 bytes.
Bytes Riff(const Bytes& chunks, const char* form = "WAVE", const char* tag = "RIFF") {
    return Tag(tag) + Long(static_cast<std::uint32_t>(4 + chunks.size())) + Tag(form) + chunks;
}

// The 16 bytes of a format record.
Bytes Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    // Bytes per frame, in whole numbers: one channel of 8 bits gives 1, one of 4 bits gives 0. The
    // high bytes of the channel count, this value and the sample size are written as 0, so all
    // three must stay below 256.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return Bytes{static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
                 static_cast<std::uint8_t>(channels), 0} +
           Long(rate) + Long(rate * align) +
           Bytes{static_cast<std::uint8_t>(align), 0, static_cast<std::uint8_t>(bits), 0};
}

const Bytes PCM = Format(1, 1, 22050, 8);
const Bytes SAMPLES{1, 2, 3, 4, 5};

// The reader alone, as a sound's load drives it.
Bytes ReadAll(const std::string& path, WaveFormat& format) {
    // The RIFF chunk found at opening is handed on to the search for the data chunk, which is
    // bounded by it.
    WaveFile file;
    RiffChunk riff, data;
    OpenWaveFile(path, file, format, riff);
    StartWaveDataRead(file, data, riff);
    Bytes samples;
    ReadWaveData(file, samples, data);
    CloseWaveFile(file);
    return samples;
}

// Unknown chunks are skipped wherever they stand, and a RIFF size larger than the file is
// tolerated as long as the chunks themselves are complete.
TEST_F(WaveFileTest, TheReaderFindsTheFormatAndTheSamples) {
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"plain", Riff(Chunk("fmt ", PCM) + Chunk("data", SAMPLES))},
        {"other chunks around, an odd one padded",
         Riff(Chunk("LIST", {9, 9, 9}) + Chunk("fmt ", PCM) + Chunk("fact", Long(5)) +
              Chunk("data", SAMPLES) + Chunk("cue ", {}))},
        {"a longer format record", Riff(Chunk("fmt ", PCM + Bytes{0, 0}) + Chunk("data", SAMPLES))},
        {"a RIFF size beyond the file",
         Tag("RIFF") + Long(1000) + Tag("WAVE") + Chunk("fmt ", PCM) + Chunk("data", SAMPLES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree::Write(*tree / "Data/w.wav", c.file);
        WaveFormat format;
        EXPECT_EQ(ReadAll("..\\Data\\w.wav", format), SAMPLES);
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.samplesPerSec, 22050u);
        EXPECT_EQ(format.bitsPerSample, 8);
        // The longer record in the third case has two bytes after its 16, but for a PCM format
        // they are not kept.
        EXPECT_TRUE(format.extra.empty());
    }
    // A format other than PCM carries extra bytes.
    TempTree::Write(
        *tree / "Data/w.wav",
        Riff(Chunk("fmt ", Format(2, 1, 22050, 4) + Bytes{2, 0, 7, 8}) + Chunk("data", SAMPLES)));
    // After the 16 bytes comes a two-byte count, here 2 and 0, and then that many extra bytes.
    // Only 7 and 8 are kept, not the count.
    WaveFormat format;
    ReadAll("..\\Data\\w.wav", format);
    EXPECT_EQ(format.extra, (Bytes{7, 8}));
}

TEST_F(WaveFileTest, EveryDamageEndsOnTheReadersMessage) {
    // 50 bytes: the RIFF header takes 12, the format chunk 24 and the data chunk 14. The first
    // case keeps 11 bytes, one short of the header, and the last drops 3, the padding and two
    // samples.
    const Bytes good = Riff(Chunk("fmt ", PCM) + Chunk("data", SAMPLES));
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } cases[] = {
        {"shorter than a RIFF header", Bytes(good.begin(), good.begin() + 11),
         "mmioDescend\\(\\) failed"},
        {"not RIFF", Riff(Chunk("fmt ", PCM), "WAVE", "RIFX"), "Not a \\.wav file"},
        {"not WAVE", Riff(Chunk("fmt ", PCM), "AVI "), "Not a \\.wav file"},
        {"no format chunk", Riff(Chunk("data", SAMPLES)), "mmioDescend\\(\\) failed"},
        {"a format chunk beyond the RIFF chunk",
         Tag("RIFF") + Long(4) + Tag("WAVE") + Chunk("fmt ", PCM) + Chunk("data", SAMPLES),
         "mmioDescend\\(\\) failed"},
        {"a short format record", Riff(Chunk("fmt ", Bytes(PCM.begin(), PCM.begin() + 14))),
         "Not a \\.wav file"},
        {"a format record cut off by the end",
         Riff(Chunk("fmt ", Bytes(PCM.begin(), PCM.begin() + 10), 16)), "mmioRead\\(\\) failed"},
        {"a format chunk claiming more than the file", Riff(Chunk("fmt ", PCM, 40)),
         "mmioAscend\\(\\) failed"},
        {"extra bytes beyond the file",
         Riff(Chunk("fmt ", Format(2, 1, 22050, 4) + Bytes{200, 0, 1}, 21)),
         "mmioRead\\(\\) failed"},
        {"no data chunk", Riff(Chunk("fmt ", PCM) + Chunk("LIST", SAMPLES)),
         "mmioDescend\\(\\) failed"},
        {"a chunk before the data claiming the whole address space",
         Riff(Chunk("fmt ", PCM) + Chunk("LIST", {1, 2}, 0xFFFFFFFF) + Chunk("data", SAMPLES)),
         "mmioDescend\\(\\) failed"},
        {"a data chunk claiming more than the file",
         Riff(Chunk("fmt ", PCM) + Chunk("data", SAMPLES, 0x7FFFFFF0)), "\\.wav file corrupt"},
        {"a data chunk cut off by the end", Bytes(good.begin(), good.end() - 3),
         "\\.wav file corrupt"},
    };
    // The undamaged file must read correctly first, so that the failures below come from the
    // damage and not from the helpers.
    TempTree::Write(*tree / "Data/w.wav", good);
    WaveFormat format;
    ASSERT_EQ(ReadAll("..\\Data\\w.wav", format), SAMPLES);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree::Write(*tree / "Data/w.wav", c.file);
        // The message shows which step of the reading failed, so each kind of damage is tied to
        // the place where it is noticed.
        EXPECT_EXIT(ReadAll("..\\Data\\w.wav", format), testing::ExitedWithCode(1),
                    FATAL + c.message + "\n$");
    }
    EXPECT_EXIT(ReadAll("..\\Data\\missing.wav", format), testing::ExitedWithCode(1),
                FATAL + "mmioOpen\\(\\) failed\n" +
                    Literally("cannot open ../Data/missing.wav: No such file or directory\n") +
                    "$");
}

// Each record differs from the accepted one in a single value, so each message belongs to one
// check. These files are well formed and only the sound buffer refuses them.
TEST_F(WaveFileTest, ASoundMustBeEightBitPcmAt22050HzWithItsChannels) {
    Start();
    const struct {
        Bytes format;
        const char* message;
    } cases[] = {
        {Format(2, 1, 22050, 8), "is not PCM format"},
        {Format(1, 1, 44100, 8), "has incorrect sample rate"},
        {Format(1, 1, 22050, 16), "has incorrect sample size"},
        {Format(1, 2, 22050, 8), "should have 1 channels but has 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Bytes record = c.format;
        // A format other than PCM must be followed by its count of extra bytes. A count of 0 lets
        // the reading succeed, so that the PCM check is what fails.
        if (c.format[0] != 1) record = record + Bytes{0, 0};
        TempTree::Write(*tree / "Data/w.wav", Riff(Chunk("fmt ", record) + Chunk("data", SAMPLES)));
        EXPECT_EXIT(MonoSoundBuffer("..\\Data\\w.wav", 1), testing::ExitedWithCode(1),
                    FATAL + Literally("..\\Data\\w.wav ") + c.message + "\n" +
                        Literally("damaged ../Data/w.wav: stopped at byte ") +
                        "[0-9]+ of [0-9]+\n$");
    }
    // The sound's loader names a damaged file with the byte its reading had reached: the samples
    // begin at 44, after the RIFF header (12), the format chunk (24) and the data chunk's header.
    const Bytes good = Riff(Chunk("fmt ", PCM) + Chunk("data", SAMPLES));
    // Of the 50 bytes 47 remain, with 3 of the 5 samples. The reported position stays at 44, where
    // the samples begin, because the incomplete read does not move it.
    TempTree::Write(*tree / "Data/w.wav", Bytes(good.begin(), good.end() - 3));
    EXPECT_EXIT(MonoSoundBuffer("..\\Data\\w.wav", 1), testing::ExitedWithCode(1),
                FATAL +
                    Literally(".wav file corrupt\ndamaged ../Data/w.wav: stopped at byte 44 of " +
                              std::to_string(good.size() - 3) + "\n") +
                    "$");
    // The channel count asked for is the one required.
    TempTree::Write(*tree / "Data/w.wav", Riff(Chunk("fmt ", Format(1, 2, 22050, 8)) +
                                               Chunk("data", SAMPLES + Bytes{6})));
    // The same two-channel format that was refused above is accepted when two channels are asked
    // for. Length counts bytes, not frames: 6 samples are 3 stereo frames.
    const MonoSoundBuffer two("..\\Data\\w.wav", 2);
    EXPECT_EQ(two.Length(), 6);
}

} // namespace
