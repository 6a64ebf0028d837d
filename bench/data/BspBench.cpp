// Sphere and line queries against BSP trees of about three thousand faces, shaped as the
// converter's trees of convex furniture and of rooms are: one node per face plane, each the
// back child (furniture) or the front child (room) of the one before.
#include "bench/BenchMain.h"
#include "data/collision/BSPTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int SLICES = 48;
constexpr int STACKS = 32;
constexpr float RADIUS = 10.0f;

Position OnSphere(int slice, int stack) {
    const float theta = 6.2831855f * static_cast<float>(slice) / SLICES;
    const float phi = 3.1415927f * static_cast<float>(stack) / STACKS - 1.5707964f;
    return Position(RADIUS * std::cos(phi) * std::cos(theta), RADIUS * std::sin(phi),
                    RADIUS * std::cos(phi) * std::sin(theta));
}

// A ball of 2976 triangles; inward turns the faces (and the solid side) round: a room.
std::unique_ptr<BSPTree> Ball(bool inward) {
    std::unique_ptr<BSPTree> root;
    BSPTree* last = nullptr;
    int faces = 0;
    for (int stack = 0; stack < STACKS; ++stack) {
        for (int slice = 0; slice < SLICES; ++slice) {
            const Position a = OnSphere(slice, stack), b = OnSphere(slice + 1, stack);
            const Position c = OnSphere(slice + 1, stack + 1), d = OnSphere(slice, stack + 1);
            std::vector<Polygon> triangles;
            // Outward faces wind a, c, b; the poles leave one triangle of each quad.
            if (stack != 0) triangles.push_back(inward ? Polygon(a, b, d) : Polygon(a, d, b));
            if (stack != STACKS - 1)
                triangles.push_back(inward ? Polygon(b, c, d) : Polygon(b, d, c));
            const Direction n = triangles.front().Normal();
            PlaneFaces node{Plane(n, triangles.front().GetVertex(0))};
            node.frontFaces = triangles;
            faces += static_cast<int>(triangles.size());
            auto added = std::make_unique<BSPTree>(node);
            BSPTree* next = added.get();
            if (!last)
                root = std::move(added);
            else if (inward)
                last->front = std::move(added);
            else
                last->back = std::move(added);
            last = next;
        }
    }
    return root;
}

struct Probe {
    Position a, b;
    float r;
};

std::vector<Probe> Probes() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-14.0f, 14.0f), size(0.2f, 2.0f);
    std::vector<Probe> probes(1024);
    for (Probe& p : probes) {
        p.a = Position(coordinate(random), coordinate(random), coordinate(random));
        p.b = Position(coordinate(random), coordinate(random), coordinate(random));
        p.r = size(random);
    }
    return probes;
}

void SphereAgainstTree(benchmark::State& state, bool inward) {
    const auto tree = Ball(inward);
    const auto probes = Probes();
    std::size_t i = 0;
    int violations = 0;
    for (auto _ : state) {
        const Probe& p = probes[i++ % probes.size()];
        violations += tree->IsOutside(p.a, p.r) ? 0 : 1;
    }
    benchmark::DoNotOptimize(violations);
}

void LineAgainstTree(benchmark::State& state, bool inward) {
    const auto tree = Ball(inward);
    const auto probes = Probes();
    std::size_t i = 0;
    int violations = 0;
    for (auto _ : state) {
        const Probe& p = probes[i++ % probes.size()];
        violations += tree->IsSegmentOutside(p.a, p.b) ? 0 : 1;
    }
    benchmark::DoNotOptimize(violations);
}

void BM_SphereFurniture(benchmark::State& state) {
    SphereAgainstTree(state, false);
}
void BM_SphereRoom(benchmark::State& state) {
    SphereAgainstTree(state, true);
}
void BM_LineFurniture(benchmark::State& state) {
    LineAgainstTree(state, false);
}
void BM_LineRoom(benchmark::State& state) {
    LineAgainstTree(state, true);
}

BENCHMARK(BM_SphereFurniture);
BENCHMARK(BM_SphereRoom);
BENCHMARK(BM_LineFurniture);
BENCHMARK(BM_LineRoom);

} // namespace

Bench ThisBench() {
    return {};
}
