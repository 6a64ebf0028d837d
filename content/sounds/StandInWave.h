#pragma once
// Stand-in sounds, made from nothing but their names: RIFF PCM wave files, 22050 Hz, 8-bit, one
// channel, the format every sound of the game has. A name that says what it is chooses its
// shape: a blast, a puff of gas or a splat ("expl", "flak", "fart", "cough", "splat", "glob",
// "spray", "gas", "smoke", "boom") is a burst of rumbling noise that dies away, wings ("fly",
// "hov", "buzz") a buzz. Any other name's hash chooses a steady tone, a chirp that sweeps an
// octave, or a burst of noise. The hash also chooses the pitch and the length, so each sound is
// short and can be told apart by ear, and the same name always gives the same bytes.
#include <cstdint>
#include <string_view>
#include <vector>

struct StandInShape {
    enum Kind { TONE, CHIRP, NOISE, BLAST, BUZZ };
    Kind kind;
    // The starting pitch in Hz (220 to 880; a buzz's 90 to 210); a chirp ends an octave above
    // or below it.
    double frequency;
    bool rising;
    std::uint32_t samples;
    // Seeds the noise.
    std::uint32_t seed;
};

// FNV-1a of the name: what every stand-in made from a name draws its choices from.
std::uint32_t StandInHash(std::string_view name);

StandInShape DescribeStandIn(std::string_view name);
// The same shape lasting the given seconds instead, to the nearest sample (at least one).
StandInShape DescribeStandIn(std::string_view name, double seconds);
// The samples alone, 128 being silence.
std::vector<std::uint8_t> StandInSamples(const StandInShape& shape);
// The whole wave file of the sound of this name.
std::vector<std::uint8_t> MakeStandInWave(std::string_view name);

// A RIFF wave file around these samples: a "fmt " chunk of 16 bytes (PCM) and a "data" chunk.
std::vector<std::uint8_t> WaveFileBytes(const std::vector<std::uint8_t>& samples, int channels = 1,
                                        int rate = 22050, int bits = 8);
