#pragma once
// French speech for the stand-in voices, made by the speech synthesiser espeak-ng, in the format of
// every sound of the game: 22050 Hz, 8-bit unsigned, one channel (128 is silence).
//
// Each character speaks with a voice of its own: espeak-ng's French voice with one of its
// variants, a pitch and pitch range (0..100) and a speed in words a minute. The synthesiser
// carries state from one line to the next, so each line is spoken by a synthesiser started
// afresh in a child process: a line's samples depend on its words and its voice alone.
//
// A line is trimmed of the synthesiser's silence at both ends and brought to one loudness (its
// peak at 100 steps from silence). A line that must last a given time (the game waits for some)
// is spoken faster when it would be too long, at most MAX_SPEEDUP times its voice's speed, and
// padded with silence to that length; a line that cannot fit is refused.
//
// A child forked while another thread of its parent holds a lock waits for ever, so a program
// that speaks from several threads, or from a large process, calls StartSpeaker first, while it
// is small and has one thread: lines are then spoken by children of a speaker process it forks
// there, one at a time. Without it each line is spoken by a child of the calling process.
// Failures throw std::runtime_error (no French voice, a line that does not fit, an unknown
// speaker).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int SPEECH_RATE = 22050;
inline constexpr double MAX_SPEEDUP = 1.6;
// Silence before a fitted line begins, in seconds.
inline constexpr double SPEECH_LEAD = 0.04;

struct SpeakerVoice {
    std::string name;
    std::string variant; // espeak-ng's voice variant ("m3", "f2", "croak" ...)
    int pitch = 50;
    int range = 50;
    int wordsPerMinute = 170;
};

// Forks the speaker process (see above); does nothing when it runs already or cannot start.
void StartSpeaker();

// The characters' voices by name ("tolvek", "nid", "door" ...); throws for an unknown name.
const SpeakerVoice& Speaker(std::string_view name);
const std::vector<SpeakerVoice>& Speakers();

// The text (UTF-8) spoken at `speedup` times the voice's speed, trimmed, at one loudness.
std::vector<std::uint8_t> Speak(const SpeakerVoice& voice, std::string_view text,
                                double speedup = 1.0);
// The same, lasting exactly `seconds` (to the sample); throws naming the text when even at
// MAX_SPEEDUP it would not fit.
std::vector<std::uint8_t> SpeakWithin(const SpeakerVoice& voice, std::string_view text,
                                      double seconds);
