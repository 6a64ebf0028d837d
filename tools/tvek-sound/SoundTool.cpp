// tvek-sound: the sound system from the command line. wav-check runs the game's wave reader and
// its checks over a file, volume prints what the volume model makes of a power factor and a
// distance, and play renders a sound of the data directory through the mixer into a wave file.
// Its own mistakes and failures are said plainly (see toolkit/CommandLine.h); the game's
// checks keep the game's fatal path, with the file being read named after the message.
#include "tools/tvek-sound/SoundTool.h"

#include "audio/sound/MonoSound.h"
#include "audio/sound/MonoSoundBuffer.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/SoundVolume.h"
#include "audio/sound/SpacialSound.h"
#include "content/sounds/StandInWave.h"
#include "platform/files/Files.h"
#include "render/display/GlobalInterfaces.h"

#include <iomanip>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using tool::Arguments;
using tool::CommandLine;
using tool::FileContext;

// Also handed to FileContext and to the sounds that Play makes, so it is more than the name in the
// usage text.
constexpr const char* PROGRAM = "tvek-sound";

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

// The game's sound card and the sound system on it, made on demand: no device is opened.
class SoundSystem {
public:
    // The card has to be in Globals before InitSoundSystem runs, since the system is started on
    // it. ON_DEMAND means sound comes out only when Render is called.
    explicit SoundSystem(bool mono) {
        Globals().directSound = std::make_unique<platform::SoundCard>(
            platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND, mono});
        InitSoundSystem();
    }
    // Undoes the constructor in reverse: the system is shut down while its card still exists, and
    // only then is the card released.
    ~SoundSystem() {
        ShutdownSoundSystem();
        Globals().directSound.reset();
    }
    // The object stands for one global card, and a copy would shut the system down a second time.
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    platform::SoundCard& Card() { return *Globals().directSound; }
};

// Loading is the check: building the MonoSoundBuffer runs the game's own tests on the file, so
// reaching the print means they passed.
int WavCheck(const CommandLine& line, const Arguments& args, std::ostream& out) {
    if (args.size() != 1) return line.Mistake("wav-check needs one FILE");
    const std::string path(args[0]);
    // Asked before the load so that a missing file ends as a plain failure of the tool and not on
    // the game's fatal path.
    if (!platform::FileExists(path)) return line.Failure("wav-check: cannot read " + path);
    SoundSystem system(false);
    // Must be alive while the buffer is built, because it supplies the file name that follows a
    // fatal message.
    FileContext context(PROGRAM, "reading", path);
    const MonoSoundBuffer loaded(path, 1);
    // The length in seconds is samples over the rate: 33075 samples print as 1.500 s.
    out << path << ": " << loaded.Length() << " samples, " << std::fixed << std::setprecision(3)
        << loaded.Length() / 22050.0 << " s\n";
    return 0;
}

// Needs no SoundSystem, since ComputeVolume works from the two numbers alone. Both are parsed and
// range-checked before they are narrowed to float.
int Volume(const CommandLine& line, const Arguments& args, std::ostream& out) {
    if (args.size() != 2) return line.Mistake("volume needs POWER and DISTANCE");
    const std::optional<double> power = tool::ParseReal(args[0]);
    if (!power)
        return line.Mistake("volume: POWER takes a number, not '" + std::string(args[0]) + "'");
    const std::optional<double> distance = tool::ParseReal(args[1]);
    if (!distance)
        return line.Mistake("volume: DISTANCE takes a number, not '" + std::string(args[1]) + "'");
    // Out of the model's range is a mistake of the command line, not a fault of the game.
    if (!(*power >= 0.0 && *power <= 1.0))
        return line.Mistake("volume: POWER is from 0 to 1, not '" + std::string(args[0]) + "'");
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // upper bound keeps the value well inside what a float can hold.
    if (!(*distance >= 0.0 && *distance < 1e30))
        return line.Mistake("volume: DISTANCE is 0 or more, not '" + std::string(args[1]) + "'");
    int left = 0, right = 0;
    const bool audible =
        ComputeVolume(static_cast<float>(*power), static_cast<float>(*distance), left, right);
    out << "attenuation " << left << ", " << (audible ? "audible" : "not audible") << '\n';
    return 0;
}

// The mix as a 16-bit wave file.
std::vector<std::uint8_t> WaveOf(const std::vector<std::int16_t>& mix, int channels) {
    // Wave data stores the low byte first: sample 258 (0x0102) becomes 02 01, and -2 becomes FE
    // FF. Samples stay in the mix's order, so the channels keep their interleaving.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(mix.size() * 2);
    for (std::int16_t sample : mix) {
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
    return WaveFileBytes(bytes, channels, 22050, 16);
}

// Reads all the arguments first, then starts the sound system, plays one sound, renders until it
// ends and writes the result. A mistake on the command line therefore returns before any card is
// made.
int Play(const CommandLine& line, const Arguments& args, std::ostream& out) {
    std::string name, output;
    std::optional<double> left, right;
    bool mono = false;
    tool::ArgumentReader reader(line, args);
    while (!reader.Done()) {
        const std::string_view word = reader.Next();
        if (word == "--mono") {
            mono = true;
        } else if (word == "--out") {
            const std::optional<std::string_view> value = reader.Value(word);
            // Leaves at once with the usage code; Mistake is not called here.
            if (!value) return tool::EXIT_USAGE;
            output = *value;
        } else if (word == "--left" || word == "--right") {
            const std::optional<double> value = reader.Real(word);
            if (!value) return tool::EXIT_USAGE;
            (word == "--left" ? left : right) = value;
        } else if (name.empty() && !word.starts_with("-")) {
            // The first bare word is the name. A second one, or an unknown option, falls through
            // to the mistake below.
            name = word;
        } else {
            return line.Mistake("unknown argument '" + std::string(word) + "'");
        }
    }
    if (name.empty()) return line.Mistake("play needs a NAME");
    if (output.empty()) return line.Mistake("play needs --out FILE.wav");
    // One distance without the other is refused, because the choice of sound below looks at left
    // alone and then reads both.
    if (left.has_value() != right.has_value())
        return line.Mistake("--left and --right place the sound together: give both");

    // Declared before the sound and its handle, so it is destroyed after them and the card
    // outlives what plays on it.
    SoundSystem system(mono);
    std::unique_ptr<Sound> sound;
    if (left)
        sound = std::make_unique<SpacialSound>(0, PROGRAM, name.c_str(), 1.0f);
    else
        sound = std::make_unique<MonoSound>(0, PROGRAM, name.c_str(), 1.0f);
    // The sound itself works out its path, so the existence test looks at the same file that the
    // error messages name.
    const std::string path = sound->DataPath();
    if (!platform::FileExists(path)) return line.Failure("play: cannot read " + path);
    SoundHandle handle;
    {
        // The inner block limits this context to PlayNow, so a fatal message from the later mixing
        // does not blame the file.
        FileContext context(PROGRAM, "reading", path);
        handle =
            left ? sound->PlayNow(static_cast<float>(*left), static_cast<float>(*right), 0, 1.0f)
                 : sound->PlayNow(0, 1.0f);
    }
    Sound::Tick();
    std::vector<std::int16_t> mix;
    // Rendering is what moves the sound forward, so the loop ends once enough has been drawn. A
    // step of 735 is 22050 / 30, and the last step is kept whole even if the sound ends partway
    // through it.
    while (IsPlaying(handle)) {
        const std::vector<std::int16_t> step = system.Card().Render(735);
        mix.insert(mix.end(), step.begin(), step.end());
    }
    ClearAllSounds();
    // An empty handle means PlayNow started nothing. That is reported but is not a failure: the
    // output file is still written and the exit code stays 0.
    if (handle.IsEmpty()) out << "not audible\n";

    const int channels = system.Card().Channels();
    const std::vector<std::uint8_t> file = WaveOf(mix, channels);
    if (!platform::WriteFileAtomic(output, file.data(), file.size()))
        return line.Failure("play: cannot write " + output);
    // The mix holds one sample per channel for each frame, so 44100 samples on two channels are
    // 22050 frames.
    out << output << ": " << mix.size() / static_cast<std::size_t>(channels) << " frames, "
        << channels << " channels\n";
    return 0;
}

} // namespace

// Help is looked for before anything else, so it wins over a missing or wrong command. The command
// word is then dropped, and each command sees only its own arguments.
int RunSoundTool(const Arguments& args, std::ostream& out, std::ostream& err) {
    const CommandLine line(PROGRAM, USAGE, out, err);
    if (CommandLine::AsksForHelp(args)) return line.Help();
    if (args.empty()) return line.Mistake("no command given");
    const Arguments rest(args.begin() + 1, args.end());
    if (args[0] == "wav-check") return WavCheck(line, rest, out);
    if (args[0] == "volume") return Volume(line, rest, out);
    if (args[0] == "play") return Play(line, rest, out);
    return line.Mistake("unknown command '" + std::string(args[0]) + "'");
}
