// tvek-sound: the sound system from the command line. wav-check runs the game's wave reader and
// its checks over a file, volume prints what the volume model makes of a power factor and a
// distance, and play renders a sound of the data directory through the mixer into a wave file.
// The game's own checks end on its fatal path (the message on stderr, exit code 1).
#include "tools/tvek-sound/SoundTool.h"

#include "audio/sound/MonoSound.h"
#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/SoundVolume.h"
#include "audio/sound/SpacialSound.h"
#include "content/sounds/StandInWave.h"
#include "platform/files/Files.h"
#include "render/display/GlobalInterfaces.h"

#include <cstdlib>
#include <iomanip>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const USAGE =
    "usage: tvek-sound wav-check FILE\n"
    "       tvek-sound volume POWER DISTANCE\n"
    "       tvek-sound play NAME [--left D --right D] [--mono] --out FILE.wav\n"
    "\n"
    "wav-check  loads FILE as the game loads a sound: 8-bit PCM, 22050 Hz, one channel\n"
    "volume     the attenuation of a power factor (0..1) heard from a distance, in hundredths\n"
    "           of a decibel, and whether it is loud enough to be played\n"
    "play       plays the sound NAME (..\\Data\\NAME_NAME.wav from the current directory), placed\n"
    "           by its distances to the left and right listener points when they are given, on a\n"
    "           stereo card (a mono one with --mono), and writes the mix: 16-bit PCM, 22050 Hz\n";

struct Streams {
    std::ostream& out;
    std::ostream& err;

    int Usage() const {
        err << USAGE;
        return 2;
    }
    // The tool's own complaint about a file; the game's checks have their own path.
    int Unreadable(const std::string& path) const {
        err << "tvek-sound: cannot read " << path << '\n';
        return 1;
    }
};

std::optional<float> Number(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    return value;
}

// The game's sound card, made on demand: no device is opened.
void StartCard(bool mono) {
    Globals().directSound = std::make_unique<platform::SoundCard>(
        platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND, mono});
    InitSoundSystem();
}

int WavCheck(const Streams& io, const std::vector<std::string>& args) {
    if (args.size() != 1) return io.Usage();
    if (!platform::FileExists(args[0])) return io.Unreadable(args[0]);
    StartCard(false);
    const MonoSoundBuffer loaded(args[0], 1);
    io.out << args[0] << ": " << loaded.Length() << " samples, " << std::fixed
           << std::setprecision(3) << loaded.Length() / 22050.0 << " s\n";
    return 0;
}

int Volume(const Streams& io, const std::vector<std::string>& args) {
    if (args.size() != 2) return io.Usage();
    const std::optional<float> power = Number(args[0]), distance = Number(args[1]);
    if (!power || !distance) return io.Usage();
    int left = 0, right = 0;
    const bool audible = ComputeVolume(*power, *distance, left, right);
    io.out << "attenuation " << left << ", " << (audible ? "audible" : "not audible") << '\n';
    return 0;
}

int Play(const Streams& io, const std::vector<std::string>& args) {
    std::string name, out;
    std::optional<float> left, right;
    bool mono = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--mono") {
            mono = true;
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if ((a == "--left" || a == "--right") && hasValue) {
            const std::optional<float> d = Number(args[++i]);
            if (!d) return io.Usage();
            (a == "--left" ? left : right) = d;
        } else if (name.empty() && !a.starts_with("--")) {
            name = a;
        } else {
            return io.Usage();
        }
    }
    if (name.empty() || out.empty() || left.has_value() != right.has_value()) return io.Usage();

    StartCard(mono);
    platform::SoundCard& card = *Globals().directSound;
    std::unique_ptr<Sound> sound;
    if (left)
        sound = std::make_unique<SpacialSound>(0, "tvek-sound", name.c_str(), 1.0f);
    else
        sound = std::make_unique<MonoSound>(0, "tvek-sound", name.c_str(), 1.0f);
    if (!platform::FileExists(sound->DataPath())) return io.Unreadable(sound->DataPath());
    const SoundHandle handle =
        left ? sound->PlayNow(*left, *right, 0, 1.0f) : sound->PlayNow(0, 1.0f);
    Sound::Tick();
    std::vector<std::int16_t> mix;
    while (IsPlaying(handle)) {
        const std::vector<std::int16_t> step = card.Render(735);
        mix.insert(mix.end(), step.begin(), step.end());
    }
    ClearAllSounds();
    if (handle.IsEmpty()) io.out << "not audible\n";

    std::vector<std::uint8_t> bytes;
    bytes.reserve(mix.size() * 2);
    for (std::int16_t sample : mix) {
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
    const std::vector<std::uint8_t> file = WaveFileBytes(bytes, card.Channels(), 22050, 16);
    if (!platform::WriteFileAtomic(out, file.data(), file.size())) {
        io.err << "tvek-sound: cannot write " << out << '\n';
        return 1;
    }
    io.out << out << ": " << mix.size() / static_cast<std::size_t>(card.Channels()) << " frames, "
           << card.Channels() << " channels\n";
    return 0;
}

} // namespace

int RunSoundTool(const std::vector<std::string>& all, std::ostream& out, std::ostream& err) {
    const Streams io{out, err};
    if (all.size() == 1 && (all[0] == "--help" || all[0] == "-h")) {
        out << USAGE;
        return 0;
    }
    if (all.empty()) return io.Usage();
    const std::vector<std::string> args(all.begin() + 1, all.end());
    int code;
    if (all[0] == "wav-check")
        code = WavCheck(io, args);
    else if (all[0] == "volume")
        code = Volume(io, args);
    else if (all[0] == "play")
        code = Play(io, args);
    else
        return io.Usage();
    ShutdownSoundSystem();
    Globals().directSound.reset();
    return code;
}
