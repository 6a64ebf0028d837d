// The voice lines: the speech espeak-ng makes, and every voice line of
// the build's install tree, read back by the game's own wave reader.
#include "audio/sound/WaveFile.h"
#include "content/sounds/StandInWave.h"
#include "content/voices/Speech.h"
#include "content/words/Words.h"

#include "SpeechAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The measure tells speech from the beeps the voices were before.
TEST(SpeechTest, SpeechIsSpeechLikeAndTheOldBeepsAreNot) {
    // The positive case comes first: without it, a measure that refused everything would pass the
    // loop below.
    const std::vector<std::uint8_t> spoken = Speak(Speaker("nid"), "Par ici, tout droit !");
    EXPECT_TRUE(IsSpeechLike(MeasureSpeech(spoken)));
    for (StandInShape::Kind kind : {StandInShape::TONE, StandInShape::CHIRP, StandInShape::NOISE}) {
        SCOPED_TRACE(kind);
        StandInShape beep = DescribeStandIn("plv_garage01", 1.4);
        // Only the kind is replaced, so the three beeps share the rest of one description and
        // differ just in shape.
        beep.kind = kind;
        EXPECT_FALSE(IsSpeechLike(MeasureSpeech(StandInSamples(beep))));
    }
}

// The natural length is measured first, and the other lengths are set from it, so the test does
// not depend on how long the engine takes over this sentence.
TEST(SpeechTest, AFittedLineLastsItsLengthSpokenFasterWhenItMustAndIsRefusedWhenItCannot) {
    const SpeakerVoice& door = Speaker("door");
    const std::string text = "Il manque encore cinq boules de cire.";
    const std::vector<std::uint8_t> natural = Speak(door, text);
    const double seconds = static_cast<double>(natural.size()) / SPEECH_RATE;

    const std::vector<std::uint8_t> roomy = SpeakWithin(door, text, seconds + 1.0);
    // The result is filled out to the asked length to the sample, rounded to the nearest one, not
    // just to about that length.
    EXPECT_EQ(roomy.size(), static_cast<std::size_t>(std::lround((seconds + 1.0) * SPEECH_RATE)));
    // With room to spare the words keep their pace: they start after the lead and end about
    // where they would, then silence.
    const auto lead = static_cast<std::size_t>(std::lround(SPEECH_LEAD * SPEECH_RATE));
    // Silence is exactly 128 in these samples, so the first and last values that differ from it
    // mark where the words begin and end.
    const auto firstSound =
        std::find_if(roomy.begin(), roomy.end(), [](auto s) { return s != 128; });
    const auto lastSound =
        std::find_if(roomy.rbegin(), roomy.rend(), [](auto s) { return s != 128; });
    EXPECT_EQ(firstSound - roomy.begin(), static_cast<long>(lead));
    // rend() minus the reverse iterator is the index just past the last sound. With a lead of 100
    // and the last sound at index 1099 it is 1100, which leaves 1000 samples of speech. Two
    // percent of the natural length is allowed either way.
    EXPECT_NEAR(static_cast<double>(roomy.rend() - lastSound - static_cast<long>(lead)),
                static_cast<double>(natural.size()), natural.size() * 0.02);

    // A fifth less time than the words naturally take, so they can fit only if spoken faster.
    const std::vector<std::uint8_t> tight = SpeakWithin(door, text, seconds * 0.8);
    EXPECT_EQ(tight.size(), static_cast<std::size_t>(std::lround(seconds * 0.8 * SPEECH_RATE)));
    EXPECT_TRUE(IsSpeechLike(MeasureSpeech(tight))) << "faster, still speech";

    // Half the time is more than speeding up may make good, and SpeakWithin throws instead of
    // cutting the line short.
    EXPECT_THROW(SpeakWithin(door, text, seconds / 2.0), std::runtime_error);
    EXPECT_THROW(Speaker("nobody"), std::runtime_error);
}

struct VoiceRecipe {
    std::string path; // under Assets, with '/'
    std::string speaker;
    double seconds = 0.0; // 0: its own length
};

// Every "voice" recipe of the game's recipe tables.
std::vector<VoiceRecipe> VoiceRecipes() {
    std::vector<VoiceRecipe> found;
    for (const auto& entry : fs::directory_iterator(TVEK_RECIPES)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string path, builder, option;
            // A recipe line is a path, a builder and then options. Blank lines and lines with one
            // word fail the extraction and are passed over like those of other builders.
            if (!(words >> path >> builder) || builder != "voice") continue;
            VoiceRecipe recipe;
            // The tables may write paths with backslashes, while the test joins them to a folder
            // with '/'.
            std::replace(path.begin(), path.end(), '\\', '/');
            recipe.path = path;
            while (words >> option) {
                // Options may come in any order, and unknown ones are passed over. The lengths 8
                // fit "speaker=" and "seconds=", which happen to be equally long.
                if (option.rfind("speaker=", 0) == 0) recipe.speaker = option.substr(8);
                if (option.rfind("seconds=", 0) == 0) recipe.seconds = std::stof(option.substr(8)); // as the recipe reads it
            }
            found.push_back(recipe);
        }
    }
    return found;
}

// Follows the reader's order: opening fills the format and the riff chunk, starting the data read
// uses that riff to find the data chunk, and only then can the samples be read.
std::vector<std::uint8_t> ReadVoice(const std::string& path, WaveFormat& format) {
    WaveFile file;
    RiffChunk riff, data;
    OpenWaveFile(path, file, format, riff);
    std::vector<std::uint8_t> samples;
    StartWaveDataRead(file, data, riff);
    ReadWaveData(file, samples, data);
    CloseWaveFile(file);
    return samples;
}

std::string Stem(const std::string& path) {
    return fs::path(path).stem().string();
}

TEST(VoiceLinesTest, EveryVoiceLineOfTheTreeIsSpeechInTheGamesSoundFormat) {
    const std::vector<VoiceRecipe> recipes = VoiceRecipes();
    // Guards against an empty or misread recipe folder, with which the loop below would check
    // nothing and still pass.
    ASSERT_GE(recipes.size(), 130u);
    std::set<std::string> speakers;
    for (const VoiceRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.path);
        WaveFormat format;
        const std::vector<std::uint8_t> samples =
            ReadVoice(std::string(TVEK_GAME_DIR) + "/Assets/" + recipe.path, format);
        EXPECT_EQ(format.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.samplesPerSec, 22050u);
        EXPECT_EQ(format.bitsPerSample, 8);
        // A recipe without a length leaves seconds at 0 and may last as long as its words take.
        // One of 2 seconds must hold exactly 44100 samples.
        if (recipe.seconds > 0.0)
            EXPECT_EQ(samples.size(),
                      static_cast<std::size_t>(std::lround(recipe.seconds * 22050)));
        const SpeechMeasure m = MeasureSpeech(samples);
        EXPECT_TRUE(IsSpeechLike(m))
            << m.loudStretches << " loud stretches, " << m.voicedWindows
            << " voiced windows, pitch " << m.lowPitch << " to " << m.highPitch << " Hz";
        speakers.insert(recipe.speaker);
    }
    // Counts the distinct speaker names in the recipes; it does not compare the voices themselves.
    EXPECT_GE(speakers.size(), 11u) << "a voice for each character";
}

// The nid's door counts out loud: each count line names the number still missing (in the
// sound's name for cheese and wax; after the n-th match, 5 - n), and no two sound alike.
TEST(VoiceLinesTest, TheDoorsCountLinesNameWhatIsMissingAndDifferFromOneAnother) {
    const Words words = Words::Read(TVEK_WORDS "/voices.txt");
    // The matches count down while the names count up: plv_match01 leaves 5 - 1 = 4, "quatre". For
    // cheese and wax the number in the name is the number said, up to the lines that say "gagné".
    const std::map<std::string, const char*> missing = {
        {"plv_match01", "quatre"}, {"plv_match02", "trois"},  {"plv_match03", "deux"},
        {"plv_match04", "une"},    {"plv_cheese1", "un"},     {"plv_cheese2", "deux"},
        {"plv_cheese3", "trois"},  {"plv_cheese4", "quatre"}, {"plv_cheese5", "cinq"},
        {"plv_cheese6", "six"},    {"plv_earwax1", "une"},    {"plv_earwax2", "deux"},
        {"plv_earwax3", "trois"},  {"plv_earwax4", "quatre"}, {"plv_earwax5", "cinq"},
        {"plv_earwax6", "six"},    {"plv_earwax7", "sept"},   {"plv_earwax8", "huit"},
        {"plv_earwax9", "neuf"},   {"plv_comp09", "gagné"},   {"plv_cheese7", "gagné"},
        {"plv_earwax10", "gagné"}};
    std::map<std::vector<std::uint8_t>, std::string> heard;
    std::map<std::string, std::string> said;
    for (const auto& [line, word] : missing) {
        SCOPED_TRACE(line);
        // Spaces at both ends and in place of punctuation let the search below match whole words,
        // also first or last in the line. Without them "un" would be found inside "une".
        std::string text = " " + words.Text(line) + " ";
        for (char& c : text)
            if (c == '!' || c == '.' || c == ',' || c == '\'') c = ' ';
        EXPECT_NE(text.find(std::string(" ") + word + " "), std::string::npos) << text;
        // emplace refuses a text already there, and the map then names the line that had it first.
        EXPECT_TRUE(said.emplace(words.Text(line), line).second)
            << "said as " << said[words.Text(line)];
        WaveFormat format;
        const auto samples = ReadVoice(
            std::string(TVEK_GAME_DIR) + "/Assets/Props/NidDoor/" + line + ".wav", format);
        // The sample bytes themselves are the key, so two lines that differ in text but came out
        // as the same sound are caught too.
        EXPECT_TRUE(heard.emplace(samples, line).second) << "sounds as " << heard[samples];
    }
}

} // namespace
