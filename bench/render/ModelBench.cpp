// Loading a full model of a few thousand triangles, and posing a full model of 20 subframes for
// 1,000 frames from its keyframes. Run by hand in a Release build.
#include "bench/BenchMain.h"
#include "data/files/BinaryFileStream.h"
#include "framework/objects/Scene.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Times a generated model in two ways: loading and freeing it again and again, and posing it from
// an animation that is loaded once. WriteModel and WriteAnimation make the files inside a scratch
// Tree, at the paths the model and the animation themselves report. The two writers must agree on
// the number of subframes and on which two meshes each subframe may show. Tree changes the current
// directory of the process, so each benchmark builds it first and thereby destroys it last.
constexpr int SUBFRAMES = 20;
constexpr int STEPS = 24;

// A bumpy grid of side x side quads: 2 * side * side triangles.
MeshGroupRecord Grid(int side, float bump) {
    MeshGroupRecord g;
    // Both loops include the far edge, so side 9 gives 10 x 10 = 100 vertices for its 81 quads.
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            g.vertices.push_back({static_cast<float>(x), static_cast<float>(y),
                                  bump * std::sin(static_cast<float>(x * y))});
    // A row holds side + 1 vertices: with side 9, at(2, 1) is 1 * 10 + 2 = 12.
    const auto at = [side](int x, int y) { return static_cast<std::uint32_t>(y * (side + 1) + x); };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Both triangles share the diagonal from (x, y) to (x + 1, y + 1) and wind the same
            // way.
            g.indices.insert(g.indices.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            g.indices.insert(g.indices.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return g;
}

// A chain of subframes, two alternative meshes each; 20 meshes of 162 triangles.
void WriteModel(const std::string& path) {
    ModelFile m;
    m.kind = ModelFile::FULL;
    m.materials.resize(2);
    for (int i = 0; i < SUBFRAMES; ++i) {
        m.meshes.push_back(std::make_unique<MeshRecord>());
        m.meshes.back()->groups.push_back(Grid(9, 0.1f * static_cast<float>(i + 1)));
        m.meshes.back()->groups.back().materialIndex = static_cast<std::uint32_t>(i % 2);
        // A radius of 13 about the grid's origin holds every vertex: the far corner is at most
        // sqrt(81 + 81 + 4) = 12.9 away, with the largest bump of 2.
        m.radii.push_back(13.0f);
        SubframeRecord s;
        // The parents form a binary tree: 1 and 2 hang from 0, 3 and 4 from 1, and 19 from 9. A
        // parent is thus written before its children.
        s.parent = i == 0 ? SubframeRecord::NO_PARENT : static_cast<std::uint16_t>((i - 1) / 2);
        s.meshCount = 2;
        s.meshes[0] = static_cast<std::uint8_t>(i);
        // The second mesh is the next subframe's first, wrapping at the end: subframe 19 has
        // meshes 19 and 0.
        s.meshes[1] = static_cast<std::uint8_t>((i + 1) % SUBFRAMES);
        m.subframes.push_back(s);
    }
    m.Write(path, BinaryFileStream::SMALLEST);
}

// Every subframe turns through the steps; every fourth holds still; meshes alternate.
void WriteAnimation(const std::string& path) {
    KeySet keys(SUBFRAMES, STEPS);
    for (std::uint8_t f = 0; f < SUBFRAMES; ++f)
        for (std::uint8_t s = 0; s < STEPS; ++s) {
            const float angle = f % 4 == 0 ? 0.0f : 0.1f * s;
            Matrix4D m = Matrix4D::Identity;
            // A turn about y, up to 2.3 radians at step 23; row 3 holds the offset, 1 along y.
            m[0] = Vector4D(std::cos(angle), 0.0f, -std::sin(angle), 0.0f);
            m[2] = Vector4D(std::sin(angle), 0.0f, std::cos(angle), 0.0f);
            m[3] = Vector4D(0.0f, 1.0f, 0.0f, 1.0f);
            keys.SetTransform(f, s, m);
            // Steps 0 to 3 show the subframe's own mesh, 4 to 7 the next one, the same pair that
            // WriteModel gives it.
            keys.SetMeshIndex(f, s, s % 8 < 4 ? f : (f + 1) % SUBFRAMES);
            // Subframes 4, 9, 14 and 19 vanish at steps 0, 6, 12 and 18.
            keys.SetVisibility(f, s, f % 5 != 4 || s % 6 != 0);
        }
    WriteKeyframeFile(path.c_str(), keys, BinaryFileStream::SMALLEST);
}

// A scratch install tree with the model and its animation, the current directory its Exe.
struct Tree {
    Tree() {
        // The process number keeps two runs at the same time out of each other's tree.
        root = fs::temp_directory_path() / ("tvek-model-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "Exe");
        fs::create_directories(root / "Data");
        before = fs::current_path();
        fs::current_path(root / "Exe");
    }
    ~Tree() {
        // Leaves the tree before removing it, since the current directory lies inside.
        fs::current_path(before);
        fs::remove_all(root);
    }
    fs::path root, before;
};

void BM_LoadFullModel(benchmark::State& state) {
    Tree tree;
    Scene scene;
    FullModel model(1, "Chars", "bench");
    WriteModel(model.DataPath());
    for (auto _ : state) {
        model.ForceLoad();
        benchmark::DoNotOptimize(model.GetRadius());
        // Freeing is inside the timed loop, so the figure is for a load and a free together.
        model.ForceFree();
    }
    state.counters["triangles"] = SUBFRAMES * 162;
}
BENCHMARK(BM_LoadFullModel)->Unit(benchmark::kMicrosecond);

void BM_Pose1000Frames(benchmark::State& state) {
    Tree tree;
    Scene scene;
    FullModel model(1, "Chars", "bench");
    WriteModel(model.DataPath());
    FullAnimation walk(1, &model, "walk", STEPS);
    WriteAnimation(walk.DataPath());
    model.Demand();
    walk.Demand();
    // The position runs from 0 to 1 with both ends included (frame 249 gives 1, frame 250 starts
    // again at 0), so one iteration plays the walk four times.
    for (auto _ : state)
        for (int frame = 0; frame < 1000; ++frame)
            model.Animate(&walk, static_cast<float>(frame % 250) / 249.0f, 0);
    state.counters["frames/s"] = benchmark::Counter(
        1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pose1000Frames)->Unit(benchmark::kMicrosecond);

} // namespace

Bench ThisBench() {
    return {};
}
