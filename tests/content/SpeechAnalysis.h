#pragma once
// What makes a sound speech rather than a beep, measured on 8-bit samples at 22050 Hz: its
// loudness rises and falls over syllables, and its pitch, where it is voiced, moves. A steady
// tone has one loud stretch and one pitch; a chirp one loud stretch; a noise burst no pitch.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct SpeechMeasure {
    int loudStretches = 0; // rises above half the peak loudness after a dip below a quarter
    int voicedWindows = 0;
    double lowPitch = 0.0, highPitch = 0.0; // Hz, over the voiced windows (10th and 90th centiles)
};

inline SpeechMeasure MeasureSpeech(const std::vector<std::uint8_t>& samples) {
    constexpr int RATE = 22050, STEP = RATE / 100; // 10 ms
    SpeechMeasure m;
    std::vector<double> loud;
    for (std::size_t at = 0; at + STEP <= samples.size(); at += STEP) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + STEP; ++i)
            sum += (samples[i] - 128.0) * (samples[i] - 128.0);
        loud.push_back(std::sqrt(sum / STEP));
    }
    if (loud.empty()) return m;
    const double peak = *std::max_element(loud.begin(), loud.end());
    if (peak < 1.0) return m;
    bool low = true;
    for (double l : loud) {
        if (low && l > peak * 0.5) {
            ++m.loudStretches;
            low = false;
        } else if (!low && l < peak * 0.25) {
            low = true;
        }
    }
    // Pitch by autocorrelation over 40 ms windows every 20 ms, where the sound is loud.
    constexpr int WINDOW = RATE / 25, MIN_LAG = RATE / 450, MAX_LAG = RATE / 60;
    std::vector<double> pitches;
    for (std::size_t at = 0; at + WINDOW + MAX_LAG <= samples.size(); at += 2 * STEP) {
        if (loud[std::min(loud.size() - 1, (at + WINDOW / 2) / STEP)] < peak * 0.3) continue;
        double best = 0.0;
        int bestLag = 0;
        for (int lag = MIN_LAG; lag <= MAX_LAG; ++lag) {
            double xy = 0.0, xx = 0.0, yy = 0.0;
            for (int i = 0; i < WINDOW; ++i) {
                const double x = samples[at + i] - 128.0, y = samples[at + i + lag] - 128.0;
                xy += x * y;
                xx += x * x;
                yy += y * y;
            }
            const double r = xy / std::sqrt(std::max(1e-9, xx * yy));
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        if (best > 0.6) pitches.push_back(static_cast<double>(RATE) / bestLag);
    }
    m.voicedWindows = static_cast<int>(pitches.size());
    if (!pitches.empty()) {
        std::sort(pitches.begin(), pitches.end());
        m.lowPitch = pitches[pitches.size() / 10];
        m.highPitch = pitches[pitches.size() * 9 / 10];
    }
    return m;
}

// Speech-like: two loud stretches at least, voiced windows, and a pitch that moves (a tone's
// stays within a hertz).
inline bool IsSpeechLike(const SpeechMeasure& m) {
    return m.loudStretches >= 2 && m.voicedWindows >= 2 && m.highPitch > m.lowPitch * 1.05;
}
