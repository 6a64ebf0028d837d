// Creating, scanning and deleting 10,000 things of one class in a scene. Each figure is per
// thing: "per_thing" is the time of one creation, one visit or one deletion.
#include "bench/BenchMain.h"
#include "framework/objects/ClassList.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/objects/Thing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int THINGS = 10000;
// Constant initialization means no other static's initializer can see it unconstructed; it gets
// its name and kind in Register().
constinit ClassID MOTE_ID;

// The least a thing can be: it joins its class list when made and leaves it when deleted, so the
// figures are mostly the framework's own cost.
class Mote : public virtual Thing {
public:
    static const ClassID& ClassId() { return MOTE_ID; }
    DoubleLink<Mote> moteLink;
    using InstanceList = ClassList<Mote, &Mote::moteLink>;
    static InstanceList& Instances() {
        static InstanceList list(MOTE_ID);
        return list;
    }
    Mote() {
        SetIconClass(MOTE_ID);
        Instances().Join(this);
        EndConstruction();
    }
    ~Mote() override { Instances().Leave(this); }
};

void Register() {
    // A static's initializer runs once, however many benchmarks call this and however often the
    // library calls each of them.
    static const bool done = [] {
        InitializeClassIDs();
        MOTE_ID.Register("Mote", ICON);
        return true;
    }();
    (void)done;
}

void PerThing(benchmark::State& state) {
    // The rate is 10,000 x iterations / time, and the inversion turns it into time per thing: an
    // iteration of 500 us gives 50 ns.
    state.counters["per_thing"] = benchmark::Counter(static_cast<double>(THINGS),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void Create(benchmark::State& state) {
    Register();
    Scene scene;
    for (auto _ : state) {
        for (int i = 0; i < THINGS; ++i)
            benchmark::DoNotOptimize(new Mote);
        state.PauseTiming();
        // Ends only because each destructor takes its mote off the list, which brings up a new
        // head. Emptying the scene here, untimed, starts every iteration from none.
        while (Mote* m = Mote::Instances().HeadInScene())
            delete m;
        state.ResumeTiming();
    }
    PerThing(state);
}

void Scan(benchmark::State& state) {
    Register();
    Scene scene;
    for (int i = 0; i < THINGS; ++i)
        new Mote;
    auto& motes = Mote::Instances();
    for (auto _ : state) {
        // Each pass opens and closes its own scan, so that small cost is spread over the 10,000
        // visits.
        motes.BeginScan();
        while (Mote* m = motes.NextScan())
            benchmark::DoNotOptimize(m);
        motes.EndScan();
    }
    PerThing(state);
}

void ScanThroughHandles(benchmark::State& state) {
    Register();
    Scene scene;
    // Declared after the scene, so the handles are destroyed before it.
    std::vector<Smart<Mote>> handles;
    for (int i = 0; i < THINGS; ++i)
        handles.emplace_back(new Mote);
    for (auto _ : state)
        for (const auto& h : handles)
            benchmark::DoNotOptimize(h.Get());
    PerThing(state);
}

void Delete(benchmark::State& state) {
    Register();
    Scene scene;
    std::vector<Mote*> motes(THINGS);
    for (auto _ : state) {
        state.PauseTiming();
        // Refills every slot untimed; the pointers left from the last iteration are dangling and
        // must not be read before this.
        for (auto& m : motes)
            m = new Mote;
        state.ResumeTiming();
        // Deletes in order of creation.
        for (Mote* m : motes)
            delete m;
    }
    PerThing(state);
}

void DeleteWithScene(benchmark::State& state) {
    Register();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        for (int i = 0; i < THINGS; ++i)
            new Mote;
        state.ResumeTiming();
        // Nothing here deletes the motes one by one: the timed step is the scene's destruction
        // with 10,000 of them in it.
        scene.reset();
    }
    PerThing(state);
}

BENCHMARK(Create)->Unit(benchmark::kMicrosecond);
BENCHMARK(Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScanThroughHandles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Delete)->Unit(benchmark::kMicrosecond);
BENCHMARK(DeleteWithScene)->Unit(benchmark::kMicrosecond);

} // namespace

Bench ThisBench() {
    return {};
}
