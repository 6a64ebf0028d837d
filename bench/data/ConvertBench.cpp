// The converters over scenes of about five thousand triangles, read from a ".3ds" written by
// lib3ds: a rolling landscape (a grid of 50 x 50 squares, whose BSP tree must split faces) and a
// ball (convex: no face splits another).
#include "bench/BenchMain.h"
#include "data/collision/BSPBuilder.h"
#include "render/models/ModelConverter.h"

#include "content/scenes/Scene3DS.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Writes the landscape scene to the temporary directory and returns its path; the caller removes
// the file. The process id in the name keeps two runs at once from sharing it. The grid has 51 x
// 51 = 2601 points and 50 x 50 x 2 = 5000 triangles.
std::string Landscape() {
    const std::string path = std::filesystem::temp_directory_path() /
                             ("tvek-bench-land-" + std::to_string(::getpid()) + ".3ds");
    constexpr int N = 50;
    std::vector<Scene3DS::Point> vertices;
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= N; ++j)
            vertices.push_back({static_cast<float>(i), static_cast<float>(j),
                                2.0f * std::sin(0.3f * i) * std::cos(0.2f * j)});
    std::vector<Scene3DS::Triangle> faces;
    // Points were pushed row by row, 51 to a row, so (i, j) is number i * 51 + j. The last, (50,
    // 50), is 2600, well within the 16 bits of a face's index; a grid of more than 65536 points
    // would wrap.
    auto at = [](int i, int j) { return static_cast<std::uint16_t>(i * (N + 1) + j); };
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            // Both halves share the diagonal from (i, j) to (i + 1, j + 1) and run
            // counterclockwise seen from above, so the whole surface faces up.
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    Scene3DS scene;
    scene.Material("grass", 2);
    scene.Mesh("land", vertices, faces, "grass");
    scene.Node("land");
    scene.Save(path);
    return path;
}

// Writes a sphere of radius 10 and returns its path, which the caller removes. It has 37 rings of
// 72 points, 2664 in all, and 36 x 72 x 2 - 2 x 72 = 5040 triangles.
std::string Ball() {
    const std::string path = std::filesystem::temp_directory_path() /
                             ("tvek-bench-ball-" + std::to_string(::getpid()) + ".3ds");
    constexpr int SLICES = 72, STACKS = 36;
    std::vector<Scene3DS::Point> vertices;
    for (int stack = 0; stack <= STACKS; ++stack)
        for (int slice = 0; slice < SLICES; ++slice) {
            const float theta = 6.2831855f * slice / SLICES;
            // Runs from -pi/2 at stack 0 to pi/2 at stack 36, so the 72 points of the first ring
            // all fall on the bottom pole and those of the last on the top.
            const float phi = 3.1415927f * stack / STACKS - 1.5707964f;
            vertices.push_back({10 * std::cos(phi) * std::cos(theta),
                                10 * std::cos(phi) * std::sin(theta), 10 * std::sin(phi)});
        }
    auto at = [](int stack, int slice) {
        // The modulo closes the seam: slice 72 of a ring is its slice 0 again, so no points are
        // doubled there.
        return static_cast<std::uint16_t>(stack * SLICES + slice % SLICES);
    };
    std::vector<Scene3DS::Triangle> faces;
    for (int stack = 0; stack < STACKS; ++stack)
        for (int slice = 0; slice < SLICES; ++slice) {
            // At either pole one triangle of each square would have two corners in the same place
            // and no area, so stack 0 leaves out this one and the last stack the other.
            if (stack != 0)
                faces.push_back({at(stack, slice), at(stack, slice + 1), at(stack + 1, slice + 1)});
            if (stack != STACKS - 1)
                faces.push_back({at(stack, slice), at(stack + 1, slice + 1), at(stack + 1, slice)});
        }
    Scene3DS scene;
    scene.Material("paint", 1);
    scene.Mesh("ball", vertices, faces, "paint");
    scene.Node("ball");
    scene.Save(path);
    return path;
}

void BM_ConvertSimpleModel(benchmark::State& state) {
    // The scene is written once, before the loop, so only the conversion is timed.
    const std::string source = Landscape();
    const std::string data = source + ".sim";
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteSimpleModelFile(source, data, {}, false, nullptr).faces);
    std::filesystem::remove(source);
    std::filesystem::remove(data);
}
BENCHMARK(BM_ConvertSimpleModel)->Unit(benchmark::kMillisecond);

void BM_ConvertBSP(benchmark::State& state) {
    const std::string source = state.range(0) == 0 ? Landscape() : Ball();
    const std::string data = source + ".bsp";
    for (auto _ : state)
        ConvertBSP(source, data);
    // Read after the loop, when the output exists, and before it is removed below.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(data));
    std::filesystem::remove(source);
    std::filesystem::remove(data);
}
BENCHMARK(BM_ConvertBSP)->Arg(0)->Arg(1)->ArgName("ball")->Unit(benchmark::kMillisecond);

} // namespace

Bench ThisBench() {
    return {};
}
