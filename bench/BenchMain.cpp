/*
 * Readies the process as the program's Bench asks, then hands over to its own run function or to
 * Google Benchmark. The environment, working directory and core are set first, so that whatever
 * runs afterwards, setup included, already finds them in place.
 */
#include "bench/BenchMain.h"

#include "bench/OneCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

int IntOption(int argc, char** argv, const char* name, int fallback, int minimum) {
    // The first match wins, and a name that comes last, with no value behind it, counts as absent.
    // Text that is no number reads as 0 and is raised to the minimum: with a minimum of 1, "--runs
    // x" gives 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(minimum, std::atoi(argv[i + 1]));
    return fallback;
}

TickRuns TickRunsOf(int argc, char** argv, const TickRuns& fallback, int minimum) {
    return {IntOption(argc, argv, "--runs", fallback.runs, minimum),
            IntOption(argc, argv, "--ticks", fallback.ticks, minimum),
            IntOption(argc, argv, "--warm", fallback.warm, minimum)};
}

void PrintTickRuns(const TickRuns& t) {
    std::printf("%d runs of %d ticks (33 ms each) after %d untimed, microseconds a tick\n", t.runs,
                t.ticks, t.warm);
}

int main(int argc, char** argv) {
    const Bench bench = ThisBench();
    if (bench.dummyVideo) setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (bench.dummyAudio) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (bench.inGameTree)
        std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    if (bench.oneCore) PinToOneCore();
    if (bench.run) return bench.run(argc, argv);
    if (bench.cases)
        if (const int code = bench.cases(argc, argv)) return code;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
