#include "content/music/StandInMusic.h"

#include "content/sounds/StandInWave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int RATE = 22050;
// A major scale over two octaves, so each tune has a tonal centre.
constexpr int SCALE[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};

} // namespace

TrackTune DescribeStandInTrack(int level, int track) {
    TrackTune tune;
    // Rooms a fifth apart, wrapped into one octave from 220 Hz.
    const int key = (level * 7) % 12;
    tune.root = 220.0 * std::pow(2.0, key / 12.0);
    tune.noteSeconds = 0.16 + 0.01 * level;
    const int count = 12 + track;
    std::uint32_t seed = 0x9E3779B9u * static_cast<std::uint32_t>(level * 8 + track + 1);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        tune.notes.push_back(SCALE[(seed >> 24) % std::size(SCALE)]);
    }
    // Each tune starts and ends on the key note.
    tune.notes.front() = 0;
    tune.notes.back() = 0;
    tune.samples = static_cast<std::uint32_t>(std::lround(count * tune.noteSeconds * RATE));
    return tune;
}

std::vector<std::uint8_t> StandInTrackSamples(const TrackTune& tune) {
    std::vector<std::uint8_t> samples(tune.samples);
    const double noteLength = tune.noteSeconds * RATE;
    double melody = 0.0, drone = 0.0;
    for (std::uint32_t i = 0; i < tune.samples; ++i) {
        const auto note =
            std::min<std::size_t>(static_cast<std::size_t>(i / noteLength), tune.notes.size() - 1);
        const double within = static_cast<double>(i) - static_cast<double>(note) * noteLength;
        // Each note struck and fading; the drone holds; neither clicks at the ends.
        const double strike =
            std::min(1.0, within / (RATE * 0.005)) * std::exp(-3.0 * within / noteLength);
        const double edges = std::min({1.0, static_cast<double>(i) / (RATE * 0.01),
                                       static_cast<double>(tune.samples - i) / (RATE * 0.01)});
        const double frequency = tune.root * std::pow(2.0, tune.notes[note] / 12.0);
        melody += 2.0 * std::numbers::pi * frequency / RATE;
        drone += 2.0 * std::numbers::pi * tune.root / 2.0 / RATE;
        const double value = 70.0 * strike * std::sin(melody) + 30.0 * std::sin(drone);
        samples[i] = static_cast<std::uint8_t>(128 + std::lround(edges * value));
    }
    return samples;
}

std::vector<std::uint8_t> MakeStandInTrack(int level, int track) {
    return WaveFileBytes(StandInTrackSamples(DescribeStandInTrack(level, track)));
}
