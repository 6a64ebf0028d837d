// The whole install tree of the game's own declarations and recipes, built by one or more
// tvek-content programs side by side (today's and another, say): for each, a tree from scratch
// and a run with nothing changed, taking turns, and the medians of each.
//
//   content_HouseBuildBench [--runs N] [--jobs J] TVEK-CONTENT[=RECIPES]...
//
// Run it pinned (taskset -c 2 ... --jobs 1) on a quiet machine. Each program reads the recipes
// given after its name (another checkout's, for another checkout's program), else this
// checkout's, and this checkout's parameters.
#include "bench/BenchMain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Seconds(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int TimeAndPrint(int argc, char** argv) {
    int runs = 5, jobs = 1;
    std::vector<std::string> tools;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else
            tools.push_back(arg);
    }
    if (tools.empty()) {
        std::fprintf(
            stderr,
            "usage: content_HouseBuildBench [--runs N] [--jobs J] TVEK-CONTENT[=RECIPES]...\n");
        return 2;
    }
    const fs::path scratch =
        fs::temp_directory_path() / ("tvek-house-" + std::to_string(::getpid()));
    std::vector<std::vector<double>> full(tools.size()), unchanged(tools.size());
    for (int r = 0; r < runs; ++r)
        for (std::size_t t = 0; t < tools.size(); ++t) {
            fs::remove_all(scratch);
            const auto eq = tools[t].find('=');
            const std::string program = tools[t].substr(0, eq);
            const std::string recipes =
                eq == std::string::npos ? TVEK_RECIPES : tools[t].substr(eq + 1);
            const std::string command = program + " build " + scratch.string() + " --recipes " +
                                        recipes + " --parameters " + TVEK_PARAMETERS + " --jobs " +
                                        std::to_string(jobs);
            full[t].push_back(Seconds(command));
            unchanged[t].push_back(Seconds(command));
        }
    fs::remove_all(scratch);
    for (std::size_t t = 0; t < tools.size(); ++t)
        std::printf("%s: from scratch %.2f s, nothing changed %.2f s (medians of %d)\n",
                    tools[t].c_str(), Median(full[t]), Median(unchanged[t]), runs);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.run = TimeAndPrint};
}
