// Wave files (".wav"), the sounds' data files: the reader alone, checked against the bytes, then
// the file loaded as the sound assets load it (one channel or two, or a left-and-right pair with
// its lead of silence), its format checked, and the loaded buffer played once through a card
// that mixes on demand, to its end. The first byte of the input chooses the kind of buffer.
#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/SpacialSoundBuffer.h"
#include "audio/sound/WaveFile.h"
#include "fuzz/FuzzSupport.h"
#include "render/display/GlobalInterfaces.h"

#include <memory>
#include <vector>

namespace {

const char* const PATH = "..\\Data\\w_w.wav";

// The reader as a sound's load drives it; what it reads must be the data chunk's bytes.
void ReadAlone(const std::uint8_t* data, std::size_t size) {
    WaveFile file;
    WaveFormat format;
    RiffChunk riff, chunk;
    OpenWaveFile(PATH, file, format, riff);
    StartWaveDataRead(file, chunk, riff);
    std::vector<std::uint8_t> samples;
    ReadWaveData(file, samples, chunk);
    if (chunk.offset > size || samples.size() != chunk.size || chunk.size > size - chunk.offset)
        __builtin_trap();
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != data[chunk.offset + i]) __builtin_trap();
    CloseWaveFile(file);
}

// Loads the file into a buffer of the chosen kind and plays it once: it must end within its
// length.
void LoadAndPlay(unsigned kind) {
    std::unique_ptr<SoundBuffer> buffer;
    int channels = 1;
    if (kind == 2) {
        buffer = std::make_unique<SpacialSoundBuffer>(PATH);
    } else {
        channels = static_cast<int>(kind) + 1;
        buffer = std::make_unique<MonoSoundBuffer>(PATH, channels);
    }
    platform::SoundCard& card = buffer->Card();
    if (card.Size(buffer->Buffer1()) != static_cast<std::size_t>(buffer->Length()))
        __builtin_trap();
    buffer->Play();
    const std::size_t frames =
        static_cast<std::size_t>(buffer->Length()) / static_cast<std::size_t>(channels);
    card.Render(frames + 1024);
    if (buffer->IsPlaying()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = fuzz::Survive([] {
        Globals().directSound = std::make_unique<platform::SoundCard>(
            platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND, false});
        InitSoundSystem();
    });
    if (!started) __builtin_trap();
    const fuzz::Prefix kind(data, size, 1);
    fuzz::WriteInput(PATH, data, size);
    fuzz::Survive([&] { ReadAlone(data, size); });
    fuzz::Survive([&] { LoadAndPlay(kind.Byte(0) % 3); });
    return 0;
}
