// One frame of motion for 1,000 moving things: a push and ApplyForces for each, then Integrate
// for each, walking the scene's MovingThing list as the tick does. Gozones move only their
// collision sphere; actors also move the frame of their model. Then the group scans the
// characters' code makes: every villain among 1,000 players, and the search for unclaimed food.
#include "bench/BenchMain.h"
#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "framework/states/CharacterStates.h"
#include "render/models/FrameModel.h"
#include "world/groups/AllFood.h"
#include "world/groups/CharacterGroups.h"
#include "world/things/Gozone.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int MOVERS = 1000;
constexpr float DT = 0.033f;
constinit ClassID BODY_ID, FOOD_ID;

void Register() {
    static const bool done = [] {
        InitializeClassIDs();
        RegisterGroups();
        BODY_ID.Register("Body", ITEM);
        FOOD1_CLASS_ID.Register("Food1", ITEM);
        return true;
    }();
    (void)done;
}

template <class Kind>
class Body : public Kind {
public:
    Body(Model* model, Proxy& proxy, int i) {
        if (model)
            this->UseBaseModelAndProxy(*model, proxy);
        else
            this->UseBaseProxy(proxy);
        this->Place(Position(static_cast<float>(i % 40), 0, static_cast<float>(i / 40)),
                    Orientation());
        this->SetVelocity(Vector(1, 0, 0), Vector(0, 0.5f, 0));
        this->SetItemClass(BODY_ID, 0);
        this->EndConstruction();
    }
};

// A character that only stands somewhere: the group scans read nothing else.
template <class Group>
class Character : public Group {
public:
    explicit Character(int i) {
        this->Thing::Place(Position(static_cast<float>(i % 40), 0, static_cast<float>(i / 40)),
                           Orientation());
        this->SetItemClass(BODY_ID, HandlerFlagsOf<Character>());
        this->EndConstruction();
    }
    void MailHandler(CharacterStates&, const MailInfo&) override {}
};

void Frame() {
    auto& movers = MovingThing::Instances();
    for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m)) {
        m->PushToSpeed(NORTHEAST, 5.0f, 2.0f);
        m->ApplyForces(DT);
    }
    for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
        m->Integrate(DT);
}

void BM_MotionFrameGozones(benchmark::State& state) {
    Register();
    auto scene = std::make_unique<Scene>();
    SphereProxy sphere(1, 1.0f);
    for (int i = 0; i < MOVERS; ++i)
        new Body<Gozone>(nullptr, sphere, i);
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(state.iterations() * MOVERS);
    scene.reset();
}
BENCHMARK(BM_MotionFrameGozones)->Unit(benchmark::kMicrosecond);

void BM_MotionFrameActors(benchmark::State& state) {
    Register();
    auto scene = std::make_unique<Scene>();
    FrameModel model(1);
    SphereProxy sphere(1, 1.0f);
    for (int i = 0; i < MOVERS; ++i)
        new Body<Actor>(&model, sphere, i);
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(state.iterations() * MOVERS);
    scene.reset();
}
BENCHMARK(BM_MotionFrameActors)->Unit(benchmark::kMicrosecond);

// 1,000 players: 300 robot bugs, 700 good bugs; the scan visits the villains only.
void BM_ScanVillains(benchmark::State& state) {
    Register();
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < MOVERS; ++i) {
        if (i % 10 < 3)
            new Character<AllRoboBugs>(i);
        else
            new Character<AllGoodBugs>(i);
    }
    for (auto _ : state) {
        auto& villains = AllVillians::Instances();
        float sum = 0.0f;
        villains.BeginScan();
        while (auto* v = villains.NextScan())
            sum += AllVillians::Of(v)->GetPosition().x;
        villains.EndScan();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * AllVillians::Instances().CountInScene());
    scene.reset();
}
BENCHMARK(BM_ScanVillains)->Unit(benchmark::kMicrosecond);

// 100 foods, every one claimed but the last: the search visits them all.
void BM_FindUnclaimedFood1(benchmark::State& state) {
    Register();
    auto scene = std::make_unique<Scene>();
    auto* claimer = new Character<AllRoboBugs>(0);
    struct Food : AllFood {
        Food() : AllFood(0.0f) {
            SetItemClass(FOOD1_CLASS_ID, 0);
            EndConstruction();
        }
    };
    for (int i = 0; i < 100; ++i)
        (new Food)->claimer = i < 99 ? claimer : nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(AllFood::FindUnclaimedFood1());
    state.SetItemsProcessed(state.iterations() * 100);
    scene.reset();
}
BENCHMARK(BM_FindUnclaimedFood1)->Unit(benchmark::kMicrosecond);

} // namespace

Bench ThisBench() {
    return {};
}
