#include "content/voices/Speech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::vector<short>* collecting = nullptr;

int Collect(short* wave, int count, espeak_EVENT*) {
    if (wave && count > 0 && collecting) collecting->insert(collecting->end(), wave, wave + count);
    return 0;
}

// How a speaking child ends; the samples come through the pipe.
enum SpeakerExit { SPOKEN = 0, NO_VOICE = 2, NOT_SAID = 3, NOT_SENT = 4 };

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// The synthesiser, started once in this process and never spoken with here: each child takes
// it over as it stands after its start.
void StartSynthesiser() {
    static std::mutex lock;
    static std::string fault;
    static bool started = false;
    std::lock_guard<std::mutex> hold(lock);
    if (!started) {
        started = true;
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        if (espeak_ng_Initialize(&context) != ENS_OK) {
            espeak_ng_ClearErrorContext(&context);
            fault = "espeak-ng could not start (is espeak-ng-data installed?)";
        } else if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) {
            fault = "espeak-ng could not start its output";
        } else if (espeak_ng_GetSampleRate() != SPEECH_RATE) {
            fault = "espeak-ng speaks at " + std::to_string(espeak_ng_GetSampleRate()) +
                    " Hz, not 22050";
        } else {
            espeak_SetSynthCallback(Collect);
            // The list of voices, read once here, so that no child reads the voices folder
            // again to find its own.
            espeak_ListVoices(nullptr);
        }
    }
    if (!fault.empty()) throw std::runtime_error(fault);
}

// In the child: the synthesiser as it stood after its start speaks the line into `fd`.
[[noreturn]] void SpeakInChild(int fd, const SpeakerVoice& voice, const std::string& text,
                               double speedup) {
    const std::string name = "fr+" + voice.variant;
    if (espeak_ng_SetVoiceByName(name.c_str()) != ENS_OK) _exit(NO_VOICE);
    const int rate = static_cast<int>(std::lround(voice.wordsPerMinute * speedup));
    espeak_SetParameter(espeakRATE, std::clamp(rate, 80, 450), 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    espeak_SetParameter(espeakRANGE, voice.range, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    espeak_SetParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);
    std::srand(1); // should the synthesiser draw, the same every run
    std::vector<short> wave;
    collecting = &wave;
    const espeak_ERROR spoken = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    if (spoken != EE_OK) _exit(NOT_SAID);
    if (!WriteAll(fd, wave.data(), wave.size() * sizeof(short))) _exit(NOT_SENT);
    _exit(SPOKEN);
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// One line spoken by a child of this process, which must have no other thread busy (a child
// forked while another thread holds an allocator's lock would wait for it for ever). Returns
// how the child ended (SpeakerExit, or -1 when it did not end by itself).
int SpeakOnce(const SpeakerVoice& voice, const std::string& text, double speedup,
              std::vector<short>& wave) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return -1;
    }
    if (child == 0) {
        close(ends[0]);
        SpeakInChild(ends[1], voice, text, speedup);
    }
    close(ends[1]);
    std::vector<char> bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(ends[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    wave.assign(bytes.size() / sizeof(short), 0);
    std::memcpy(wave.data(), bytes.data(), wave.size() * sizeof(short));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The speaker: a process of its own, forked while its parent is small and has one thread, that
// starts the synthesiser once and speaks each line it is asked for in a child of its own.
struct SpeechRequest {
    std::int32_t pitch, range, wordsPerMinute;
    double speedup;
    std::uint32_t variantLength, textLength;
};
struct SpeechReply {
    std::int32_t status;
    std::uint32_t samples;
};
constexpr std::int32_t NO_SYNTHESISER = 10;
constexpr std::uint32_t MOST_TEXT = 1u << 16;

int speakerSocket = -1;

std::mutex& SpeakerLock() {
    static std::mutex lock;
    return lock;
}

[[noreturn]] void ServeSpeech(int fd) {
    bool started = true;
    try {
        StartSynthesiser();
    } catch (const std::exception&) {
        started = false;
    }
    for (;;) {
        SpeechRequest request;
        if (!ReadAll(fd, &request, sizeof request) || request.variantLength > 64 ||
            request.textLength > MOST_TEXT)
            _exit(0);
        SpeakerVoice voice;
        voice.variant.resize(request.variantLength);
        std::string text(request.textLength, '\0');
        if (!ReadAll(fd, voice.variant.data(), voice.variant.size()) ||
            !ReadAll(fd, text.data(), text.size()))
            _exit(0);
        voice.pitch = request.pitch;
        voice.range = request.range;
        voice.wordsPerMinute = request.wordsPerMinute;
        std::vector<short> wave;
        SpeechReply reply{NO_SYNTHESISER, 0};
        if (started) reply.status = SpeakOnce(voice, text, request.speedup, wave);
        reply.samples = static_cast<std::uint32_t>(wave.size());
        if (!WriteAll(fd, &reply, sizeof reply) ||
            !WriteAll(fd, wave.data(), wave.size() * sizeof(short)))
            _exit(0);
    }
}

bool SendAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = send(fd, at, size, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Each line is spoken in a child process by the synthesiser as it stood after its start:
// espeak-ng keeps state from one utterance to the next (its wave generator runs on), which no
// call resets, not even a new start, so a line spoken after others would depend on all of them,
// and one word changed would change every later voice file.
std::vector<short> Synthesise(const SpeakerVoice& voice, std::string_view text, double speedup) {
    const std::string said(text);
    std::vector<short> wave;
    int status;
    if (speakerSocket >= 0) {
        const std::lock_guard<std::mutex> hold(SpeakerLock());
        const SpeechRequest request{voice.pitch,
                                    voice.range,
                                    voice.wordsPerMinute,
                                    speedup,
                                    static_cast<std::uint32_t>(voice.variant.size()),
                                    static_cast<std::uint32_t>(said.size())};
        SpeechReply reply{};
        if (said.size() > MOST_TEXT || !SendAll(speakerSocket, &request, sizeof request) ||
            !SendAll(speakerSocket, voice.variant.data(), voice.variant.size()) ||
            !SendAll(speakerSocket, said.data(), said.size()) ||
            !ReadAll(speakerSocket, &reply, sizeof reply))
            throw std::runtime_error("espeak-ng's speaker is gone, saying: " + said);
        wave.resize(reply.samples);
        if (!ReadAll(speakerSocket, wave.data(), wave.size() * sizeof(short)))
            throw std::runtime_error("espeak-ng's speaker is gone, saying: " + said);
        status = reply.status;
        if (status == NO_SYNTHESISER) StartSynthesiser(); // throws, saying why
    } else {
        StartSynthesiser();
        status = SpeakOnce(voice, said, speedup, wave);
    }
    switch (status) {
    case SPOKEN:
        return wave;
    case NO_VOICE:
        throw std::runtime_error("espeak-ng has no voice fr+" + voice.variant);
    case NOT_SAID:
        throw std::runtime_error("espeak-ng could not say: " + said);
    default:
        throw std::runtime_error("espeak-ng's speaker ended badly saying: " + said);
    }
}

} // namespace

void StartSpeaker() {
    if (speakerSocket >= 0) return;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return; // lines are spoken from here
    const pid_t speaker = fork();
    if (speaker < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (speaker == 0) {
        close(ends[0]);
        ServeSpeech(ends[1]);
    }
    close(ends[1]);
    speakerSocket = ends[0];
}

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
