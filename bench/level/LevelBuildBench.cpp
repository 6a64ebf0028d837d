// Each level of the build's install tree built from its layout file as the play state's first
// turn builds it, pinned to one core, in a 640 x 480 16-bit window under SDL's dummy driver, with
// the sound system on a card that mixes on demand (the test kit's level world):
//
//   Build/L   the level's data requested and loaded from the base groups alone (RequestScene,
//             SyncGameData), then the Director, the music box and every object of its layout
//             (BuildScene). Between iterations, untimed, the scene goes and the level's data is
//             freed. The budget is 100 ms a level. "assets" counts what each build loaded.
//
//   level_LevelBuildBench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/BenchMain.h"
#include "data/files/GameData.h"
#include "framework/objects/InitializeClassIDs.h"
#include "level/LayoutRecords.h"
#include "testkit/worlds/LevelWorld.h"

namespace {

int LoadedAssets() {
    int n = 0;
    for (GameData* x = GameData::First(); x; x = x->Next())
        n += x->IsLoaded() ? 1 : 0;
    return n;
}

void Build(benchmark::State& state, int level) {
    LevelWorldOptions o;
    o.level = level;
    LevelWorld world(std::filesystem::path(TVEK_GAME_DIR), o);
    int built = 0, cleared = 0;
    for (auto _ : state) {
        world.Build();
        state.PauseTiming();
        built = LoadedAssets();
        world.Clear();
        cleared = LoadedAssets();
        state.ResumeTiming();
    }
    // What each build loaded above the base groups.
    state.counters["assets"] = built - cleared;
}

int Cases(int&, char**) {
    InitializeClassIDs();
    for (int level = 0; level < LAYOUT_LEVELS; ++level)
        benchmark::RegisterBenchmark(
            (std::string("Build/") + LevelLayoutOf(level).fileName).c_str(), Build, level)
            ->Unit(benchmark::kMillisecond);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true, .oneCore = true, .cases = Cases};
}
