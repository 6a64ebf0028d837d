// The mixer's cost for one second of sound: N looping voices of 8-bit samples, each at its own
// volume and pan, mixed into 22050 Hz stereo in steps of 512 frames, as the device pulls them.
// The time per iteration is the share of one core that sound costs (1 s = the whole core).
#include "bench/BenchMain.h"
#include "content/sounds/StandInWave.h"
#include "platform/sound/SoundCard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::size_t STEP = 512;
constexpr std::size_t SECOND = platform::SOUND_RATE;

void BM_MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    platform::SoundCard card({platform::SoundCardSettings::Output::ON_DEMAND, channels == 1});
    const platform::VoiceId primary = card.CreatePrimaryVoice();
    card.SetFormat(channels, 8, platform::SOUND_RATE);
    card.Play(primary, true);
    // Eight different stand-ins, shared by duplicates as the game's copies share theirs.
    std::vector<platform::VoiceId> loaded;
    for (int i = 0; i < 8; ++i)
        loaded.push_back(
            card.CreateVoice(StandInSamples(DescribeStandIn("sound" + std::to_string(i))), 1));
    for (int i = 0; i < voices; ++i) {
        const platform::VoiceId copy = card.DuplicateVoice(loaded[static_cast<std::size_t>(i % 8)]);
        card.SetVolume(copy, -(i * 97) % 3000);
        card.SetPan(copy, (i % 3 - 1) * 10000);
        card.Play(copy, true);
    }
    std::vector<std::int16_t> out(STEP * static_cast<std::size_t>(channels));
    for (auto _ : state) {
        for (std::size_t done = 0; done < SECOND; done += STEP)
            card.Render(out.data(), std::min(STEP, SECOND - done));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * SECOND), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MixOneSecond)
    ->ArgNames({"voices", "channels"})
    ->Args({32, 2})
    ->Args({32, 1})
    ->Args({1, 2})
    ->Args({8, 2})
    ->Args({64, 2})
    ->Unit(benchmark::kMicrosecond);

} // namespace

Bench ThisBench() {
    return {};
}
