#include "content/voices/Speech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace {

// Pitch: 0..100 (50 is the voice's own); range: how far the pitch moves over a sentence.
const std::vector<SpeakerVoice> SPEAKERS = {
    {"tolvek", "m3", 62, 70, 175},   // the hero: a young bug, lively
    {"nid", "f4", 88, 85, 180},      // the guide: tiny and high
    {"door", "m7", 22, 35, 150},     // the nid's door: old wood, slow and low
    {"vudade", "m2", 74, 95, 185},   // Davur's captive: anxious
    {"davur", "m4", 80, 90, 190},    // the boy: shrill and quick
    {"dad", "m1", 30, 50, 140},      // the father: deep and drowsy
    {"mom", "f2", 60, 75, 175},      // the mother
    {"voziriza", "f3", 52, 60, 150}, // the attic's captive: slow and smooth
    {"roriro", "m6", 24, 65, 145},   // the villain: deep and slow
    {"vezivo", "m5", 35, 30, 160},   // his guards: gruff
    {"robot", "m8", 40, 25, 160},    // the robot doors: nearly flat
    {"narrator", "m1", 45, 55, 165}, // the movies' storyteller
};

std::mutex& SynthLock() {
    static std::mutex lock;
    return lock;
}

std::vector<short>* collecting = nullptr;

int Collect(short* wave, int count, espeak_EVENT*) {
    if (wave && count > 0 && collecting) collecting->insert(collecting->end(), wave, wave + count);
    return 0;
}

void StartSynthesiser() {
    static bool started = [] {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        if (espeak_ng_Initialize(&context) != ENS_OK) {
            espeak_ng_ClearErrorContext(&context);
            throw std::runtime_error("espeak-ng could not start (is espeak-ng-data installed?)");
        }
        if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK)
            throw std::runtime_error("espeak-ng could not start its output");
        if (espeak_ng_GetSampleRate() != SPEECH_RATE)
            throw std::runtime_error("espeak-ng speaks at " +
                                     std::to_string(espeak_ng_GetSampleRate()) + " Hz, not 22050");
        espeak_SetSynthCallback(Collect);
        std::atexit([] { espeak_ng_Terminate(); });
        return true;
    }();
    (void)started;
}

std::vector<short> Synthesise(const SpeakerVoice& voice, std::string_view text, double speedup) {
    std::lock_guard<std::mutex> hold(SynthLock());
    StartSynthesiser();
    const std::string name = "fr+" + voice.variant;
    if (espeak_ng_SetVoiceByName(name.c_str()) != ENS_OK)
        throw std::runtime_error("espeak-ng has no voice " + name);
    const int rate = static_cast<int>(std::lround(voice.wordsPerMinute * speedup));
    espeak_SetParameter(espeakRATE, std::clamp(rate, 80, 450), 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    espeak_SetParameter(espeakRANGE, voice.range, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    espeak_SetParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);
    std::srand(1); // should the synthesiser draw, the same every run
    std::vector<short> wave;
    collecting = &wave;
    const std::string zeroEnded(text);
    const espeak_ERROR spoken = espeak_Synth(zeroEnded.c_str(), zeroEnded.size() + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    collecting = nullptr;
    if (spoken != EE_OK) throw std::runtime_error("espeak-ng could not say: " + zeroEnded);
    return wave;
}

} // namespace

const std::vector<SpeakerVoice>& Speakers() {
    return SPEAKERS;
}

const SpeakerVoice& Speaker(std::string_view name) {
    for (const SpeakerVoice& voice : SPEAKERS)
        if (voice.name == name) return voice;
    throw std::runtime_error("no speaker " + std::string(name));
}

std::vector<std::uint8_t> Speak(const SpeakerVoice& voice, std::string_view text, double speedup) {
    const std::vector<short> wave = Synthesise(voice, text, speedup);
    // The synthesiser's own pauses at both ends go; a whisper of noise is not speech.
    constexpr int QUIET = 300;
    std::size_t first = 0, end = wave.size();
    while (first < end && std::abs(wave[first]) < QUIET)
        ++first;
    while (end > first && std::abs(wave[end - 1]) < QUIET)
        --end;
    if (first == end) throw std::runtime_error("espeak-ng said nothing for: " + std::string(text));
    int peak = 1;
    for (std::size_t i = first; i < end; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(wave[i])));
    const double gain = 100.0 / peak;
    std::vector<std::uint8_t> samples;
    samples.reserve(end - first);
    for (std::size_t i = first; i < end; ++i)
        samples.push_back(static_cast<std::uint8_t>(128 + std::lround(wave[i] * gain)));
    return samples;
}

std::vector<std::uint8_t> SpeakWithin(const SpeakerVoice& voice, std::string_view text,
                                      double seconds) {
    const auto total = static_cast<std::size_t>(std::lround(seconds * SPEECH_RATE));
    const auto lead = static_cast<std::size_t>(std::lround(SPEECH_LEAD * SPEECH_RATE));
    // Room for the words: the lead before them and as much again after.
    const std::size_t room = total > 2 * lead ? total - 2 * lead : 0;
    std::vector<std::uint8_t> words = Speak(voice, text);
    double speedup = 1.0;
    while (words.size() > room) {
        if (speedup >= MAX_SPEEDUP)
            throw std::runtime_error("\"" + std::string(text) + "\" does not fit in " +
                                     std::to_string(seconds) + " s even spoken " +
                                     std::to_string(MAX_SPEEDUP) + " times as fast");
        // Speed is not quite length: aim a little short, and try again until it fits.
        speedup = std::min(MAX_SPEEDUP, speedup * static_cast<double>(words.size()) /
                                            static_cast<double>(room) * 1.03);
        words = Speak(voice, text, speedup);
    }
    std::vector<std::uint8_t> samples(total, 128);
    std::copy(words.begin(), words.end(), samples.begin() + static_cast<std::ptrdiff_t>(lead));
    return samples;
}
