// The content pipeline on the test declarations (tests/content/TestGame.cpp: 18 data files from
// 14 sources, among them a furnished room and its collision tree, a textured figure with three
// animations, a 640 x 480 screen) and the 40 parameter blocks: a whole tree from scratch, and a
// run with nothing changed, which is what every build after the first does when the generator
// has been relinked.
#include "bench/BenchMain.h"
#include "content/generator/ContentTree.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

ContentOptions Options(const fs::path& tree, int jobs) {
    ContentOptions o;
    o.tree = tree.string();
    o.recipes = TVEK_TEST_RECIPES;
    o.parameters = TVEK_PARAMETERS;
    o.jobs = jobs;
    return o;
}

fs::path Tree() {
    return fs::temp_directory_path() / ("tvek-content-bench-" + std::to_string(::getpid()));
}

void FromScratch(benchmark::State& state) {
    const fs::path tree = Tree();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(tree);
        state.ResumeTiming();
        const ContentReport r = BuildContentTree(Options(tree, static_cast<int>(state.range(0))));
        benchmark::DoNotOptimize(r.converted);
    }
    fs::remove_all(tree);
}
BENCHMARK(FromScratch)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void NothingChanged(benchmark::State& state) {
    const fs::path tree = Tree();
    fs::remove_all(tree);
    BuildContentTree(Options(tree, 3));
    for (auto _ : state) {
        const ContentReport r = BuildContentTree(Options(tree, 3));
        if (r.converted || r.sourcesWritten || r.blocksWritten) state.SkipWithError("it wrote");
    }
    fs::remove_all(tree);
}
BENCHMARK(NothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

Bench ThisBench() {
    return {};
}
