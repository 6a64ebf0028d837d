// The simulation tick and its render pass over small scenes in the headless window of the tick
// scenarios; the order of a whole tick is the tick-order scenario's, checked in TvekSimTest.
#include "world/tick/SimulationTick.h"
#include "characters/Camera.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "render/display/GlobalInterfaces.h"
#include "render/models/RenderInfo.h"
#include "render/window/Window.h"
#include "testkit/worlds/TickWorld.h"
#include "world/groups/ObjectGroups.h"
#include "world/things/Mirage.h"
#include "world/things/Phantom.h"
#include "world/tick/TickHooks.h"

#include "tests/data/TempTree.h"
#include "tests/world/things/TestKinds.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

inline constinit ClassID ACTOR_ID;  // ITEM
inline constinit ClassID HALL_ID;   // ICON
inline constinit ClassID STATUE_ID; // ICON

// The static flag makes the registration run once per process, although SetUp calls this before
// each test.
void RegisterClasses() {
    static const bool registered = [] {
        RegisterTestKinds();
        RegisterCameraClass();
        ACTOR_ID.Register("Player", ITEM);
        HALL_ID.Register("Hall", ICON);
        STATUE_ID.Register("Statue", ICON);
        return true;
    }();
    (void)registered;
}

const auto FATAL_EXIT = testing::ExitedWithCode(1);
// One motive serves all Players; at file scope it outlives each world a test builds.
const MotiveState STAND(0, 0.0f);

// The log of the Players' handlers, "NAME what" in the order of the calls. It is global, so SetUp
// and each case of a loop clear it before use.
std::vector<std::string> calls;

// A model with a radius, whose instances may share one pose (as textured and jointed ones do).
class RoundModel : public FrameModel {
public:
    RoundModel(float radius, bool sharesPose)
        : FrameModel(1), radius(radius), sharesPose(sharesPose) {}
    float GetRadius() override { return radius; }
    // The answer the culling goes by: with true, a second near instance is set aside to be posed
    // and drawn on its own; with false, it is posed and drawn within the scene.
    bool HasTextureSet() const override { return sharesPose; }
    // Without this override an instance would be no RoundModel and would lose the radius and the
    // sharing answer.
    Model* Instance() override { return new RoundModel(*this); }

private:
    explicit RoundModel(RoundModel& master)
        : FrameModel(master), radius(master.radius), sharesPose(master.sharesPose) {}
    float radius;
    bool sharesPose;
};

// A character that logs its dispatch, force and draw handlers, and runs a hook in the handler
// named by `when`, once.
class Player : public Phantom {
public:
    // NEVER matches no handler, as Log is called only with the other three; a hook given along
    // with it stays unused.
    enum When { NEVER, ON_DISPATCH, ON_FORCE, ON_DRAW };

    // The model, place, class and motive are set before EndConstruction closes the construction.
    // The hook is kept, not run, so what it captures by reference must live until the passes are
    // over.
    Player(std::string name, Model& model, const Position& where, When when = NEVER,
           std::function<void()> hook = nullptr)
        : name(std::move(name)), when(when), hook(std::move(hook)) {
        UseBaseModel(model);
        Place(where, Orientation());
        SetItemClass(ACTOR_ID, HandlerFlagsOf<Player>());
        States()->NewMotive(STAND);
        EndConstruction();
    }
    void MotiveTickHandler(Motive&) override { Log("dispatch", ON_DISPATCH); }
    void MotiveForceHandler(Motive&) override { Log("force", ON_FORCE); }
    void MotiveDrawHandler(Motive&) override { Log("draw", ON_DRAW); }

    const std::string name;

private:
    // The entry is written before the hook runs, so the log shows the handler ahead of whatever
    // the hook sets off.
    void Log(const char* what, When at) {
        calls.push_back(name + ' ' + what);
        if (when == at && hook) {
            // The hook is moved to a local and the member cleared before the call, so a handler
            // entered again, in this tick or the next, finds nothing to run. The explicit nullptr
            // is needed because a moved-from std::function may still hold something.
            auto call = std::move(hook);
            hook = nullptr;
            call();
        }
    }
    When when;
    std::function<void()> hook;
};

// A thing without states (an ICON class).
class Statue : public Mirage {
public:
    // No motive is started here, unlike in Player, and the class is set without handler flags.
    Statue(Model& model, const Position& where) {
        UseBaseModel(model);
        Place(where, Orientation());
        SetIconClass(STATUE_ID);
        EndConstruction();
    }
};

class Hall : public AllRooms {
public:
    Hall(Model& model, Proxy& proxy) {
        UseBaseModelAndProxy(model, proxy);
        Place(Position(), Orientation());
        SetIconClass(HALL_ID);
        EndConstruction();
    }
};

// A camera whose own motive deletes it.
class ShortLivedCamera : public Camera {
public:
    // The flags are worked out for the derived class and handed to the base constructor, so that
    // the handler overridden below is among them.
    ShortLivedCamera() : Camera(Position(), Orientation(), HandlerFlagsOf<ShortLivedCamera>()) {}
    void MotiveTickHandler(Motive&) override { States()->DeleteMe(); }
};

// A camera whose own motive replaces it with a plain one.
class ReplacedCamera : public Camera {
public:
    ReplacedCamera() : Camera(Position(), Orientation(), HandlerFlagsOf<ReplacedCamera>()) {}
    void MotiveTickHandler(Motive&) override {
        // Nothing of this object is used after DeleteMe; the new camera is built from fresh values
        // alone.
        States()->DeleteMe();
        new Camera(Position(), Orientation());
    }
};

// A null thing fails the cast as well and ends as "none"; anything but a Player goes by its class
// name, so two Halls both read "Hall".
std::string NameOf(const Thing* thing) {
    if (const auto* player = dynamic_cast<const Player*>(thing)) return player->name;
    return thing ? thing->ItemClass().Name() : "none";
}

struct SimulationTickTest : testing::Test {
    void SetUp() override {
        RegisterClasses();
        calls.clear();
        world = std::make_unique<TickWorld>(33);
    }
    // The world goes while the models and proxies, members of the fixture, still stand.
    void TearDown() override { world.reset(); }

    // The assets outlive the world, whose scene holds the things made of them.
    RoundModel shared{1.0f, true}, other{1.0f, true}, far{0.01f, true}, single{1.0f, false};
    FrameModel plain{1};
    SphereProxy hallProxy{1, 0.5f};
    // Declared after the assets, so that it is also destroyed before them.
    std::unique_ptr<TickWorld> world;
};

// One tick runs over A, B and C while A's hook deletes or builds things in the middle of a pass.
// In the third case the hook runs in the force pass: B has been dispatched but is gone before its
// force, and D comes too late for a dispatch but still gets its force.
TEST_F(SimulationTickTest, PassesSurviveThingsBuiltAndDeletedByHandlers) {
    struct Case {
        const char* name;
        Player::When when;
        // What A's hook does to the scene of A, B and C.
        bool deletesB, deletesC, buildsD;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Built in the state pass: dispatched in the same pass, then forced with the rest.
        {"state pass builds",
         Player::ON_DISPATCH,
         false,
         false,
         true,
         {"A dispatch", "B dispatch", "C dispatch", "D dispatch", "A force", "B force", "C force",
          "D force"}},
        // Deleted in the state pass: not visited again.
        {"state pass deletes the next",
         Player::ON_DISPATCH,
         true,
         false,
         false,
         {"A dispatch", "C dispatch", "A force", "C force"}},
        {"force pass deletes the next and builds",
         Player::ON_FORCE,
         true,
         false,
         true,
         {"A dispatch", "B dispatch", "C dispatch", "A force", "C force", "D force"}},
        {"force pass deletes the last",
         Player::ON_FORCE,
         false,
         true,
         false,
         {"A dispatch", "B dispatch", "C dispatch", "A force", "B force"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning straight away would build the new world while the old one still stood, so the
        // old one is let go first.
        world.reset();
        world = std::make_unique<TickWorld>(33);
        calls.clear();
        new Camera(Position(0.0f, 0.0f, -50.0f), Orientation());
        // Declared ahead of A because its hook refers to them, and filled after it, as A must be
        // built first to be visited first. The hook runs only in the tick, when both are set.
        Smart<Thing> b, cc;
        new Player("A", plain, Position(), c.when, [&] {
            if (c.deletesB) delete b.Get();
            if (c.deletesC) delete cc.Get();
            if (c.buildsD) new Player("D", plain, Position());
        });
        b = new Player("B", plain, Position());
        cc = new Player("C", plain, Position());
        PerformSimulationTick();
        // The tick also renders, so the draw entries are dropped; only the order of the state and
        // force passes counts here.
        std::vector<std::string> passes;
        for (const std::string& call : calls)
            if (call.find("draw") == std::string::npos) passes.push_back(call);
        EXPECT_EQ(passes, c.expected);
        // Each scan begun was ended again, even where the list changed under it.
        EXPECT_EQ(Thing::Instances().ScanDepth(), 0);
    }
}

TEST_F(SimulationTickTest, HandlersOfTheStatePassMayOpenTwoMoreScansOfThings) {
    new Camera(Position(), Orientation());
    // Opens all the scans before it closes the first, so that they are nested and not one after
    // another.
    const auto nest = [](int depth) {
        Thing::InstanceList& things = Thing::Instances();
        for (int i = 0; i < depth; ++i)
            things.BeginScan();
        for (int i = 0; i < depth; ++i)
            things.EndScan();
    };
    new Player("A", plain, Position(), Player::ON_DISPATCH, [&] { nest(2); });
    PerformSimulationTick();
    EXPECT_EQ(calls.front(), "A dispatch");
    // A's hook is spent after the first tick, so a new thing carries the deeper nesting: three
    // scans on top of the pass's own are one too many.
    new Player("B", plain, Position(), Player::ON_DISPATCH, [&] { nest(3); });
    EXPECT_EXIT(PerformSimulationTick(), FATAL_EXIT,
                FATAL + Literally("maximum nested scans exceeded for class: <THING:Thing 0>"));
}

TEST_F(SimulationTickTest, TheTickNeedsASceneAViewportAndOneCameraThroughout) {
    // Literally() keeps the punctuation of the message from being read as a pattern.
    const std::string noCamera = FATAL + Literally("FindThe found 0 or more than 1 of: ") +
                                 Literally(Printed(CAMERA_CLASS_ID)) + "\n";
    // A camera deleted in the state pass; a camera deleted by its own dispatch, which the tick
    // runs after the others' (its states would otherwise be read from freed memory).
    EXPECT_EXIT(
        {
            Smart<Thing> camera(new Camera(Position(), Orientation()));
            new Player("A", plain, Position(), Player::ON_DISPATCH, [&] { delete camera.Get(); });
            PerformSimulationTick();
        },
        FATAL_EXIT, noCamera);
    // The block of a death test runs in a child process. Cameras and players built in it do not
    // add up from one check to the next, so each block builds its own.
    EXPECT_EXIT(
        {
            new ShortLivedCamera();
            new Player("A", plain, Position());
            PerformSimulationTick();
        },
        FATAL_EXIT, noCamera);
    // The camera is there, so the released viewport is the only thing the tick lacks.
    EXPECT_EXIT(
        {
            new Camera(Position(), Orientation());
            world->GetWindow().ReleaseViewport();
            PerformSimulationTick();
        },
        FATAL_EXIT, FATAL + "no viewport available in PerformSimulationTick\n");
    // Only the child loses its world; the one of the test itself is still there for TearDown.
    EXPECT_EXIT(
        {
            world.reset();
            PerformSimulationTick();
        },
        FATAL_EXIT, FATAL + "no scene to simulate in PerformSimulationTick\n");
}

// The camera is replaced at four points of a tick: in the state pass, in the force pass, while
// drawing, and by itself. The tick must go on with the new camera and still draw B.
TEST_F(SimulationTickTest, ACameraReplacedByAHandlerIsFoundAgain) {
    struct Case {
        const char* name;
        Player::When when; // NEVER: the camera replaces itself in its own dispatch
    };
    const Case cases[] = {{"in the state pass", Player::ON_DISPATCH},
                          {"in the force pass", Player::ON_FORCE},
                          {"in a draw handler", Player::ON_DRAW},
                          {"by the camera's own dispatch", Player::NEVER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<TickWorld>(33);
        calls.clear();
        Smart<Thing> old;
        if (c.when == Player::NEVER)
            old = new ReplacedCamera();
        else
            old = new Camera(Position(), Orientation());
        // At z = 5 both players stand in front of the camera at the origin, so their draw handlers
        // run; the draw case depends on it.
        new Player("A", single, Position(0.0f, 0.0f, 5.0f), c.when, [&] {
            delete old.Get();
            new Camera(Position(), Orientation());
        });
        new Player("B", single, Position(1.0f, 0.0f, 5.0f));
        // The first tick loses its camera on the way, the second starts with the new one. Two
        // dispatches of A and two draws of B show that neither tick left anything out.
        PerformSimulationTick();
        PerformSimulationTick();
        EXPECT_FALSE(old.IsValid());
        EXPECT_EQ(Camera::Instances().CountInScene(), 1);
        // The new camera is never dispatched as one of the others.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "A dispatch"), 2);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "B draw"), 2);
    }
}

// The culling visits A, B, C, D in turn and draws A and C at once; B and D wait until the scene is
// done. If A deletes C before its turn, D becomes the first near one of its model and is drawn at
// once, ahead of B: A, D, B. An E built by A shares the model of A and B, is culled last and so
// waits behind D.
TEST_F(SimulationTickTest, DrawHandlersMayDeleteAndBuildThings) {
    struct Case {
        const char* name;
        const char* who; // whose draw handler runs the hook
        // Null when the hook deletes nothing.
        const char* deletes;
        bool buildsE;
        std::vector<std::string> expected;
    };
    // A and B share one pose, and so do C and D: B and D are drawn on their own after the scene.
    const Case cases[] = {
        {"culled after the one it deletes, which waits to be drawn on its own",
         "C",
         "B",
         false,
         {"A draw", "C draw", "D draw"}},
        {"drawn on its own, deleting one that waits after it",
         "B",
         "D",
         false,
         {"A draw", "C draw", "B draw"}},
        {"culled first, deleting one not culled yet", "A", "C", false, {"A draw", "D draw", "B draw"}},
        {"culled first, building one", "A", nullptr, true, {"A draw", "C draw", "B draw", "D draw",
                                                            "E draw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh models: a model counts its near instances frame by frame.
        RoundModel ab{1.0f, true}, cd{1.0f, true};
        world.reset();
        world = std::make_unique<TickWorld>(33);
        calls.clear();
        new Camera(Position(), Orientation());
        // The hook looks its victim up by name when it runs, and by then all four are entered.
        std::map<std::string, Smart<Thing>> things;
        const auto hook = [&, c] {
            if (c.deletes) delete things[c.deletes].Get();
            if (c.buildsE) new Player("E", ab, Position(2.0f, 0.0f, 5.0f));
        };
        // The order of the rows is the order of building, and so of culling; it also makes A and C
        // the first of their models.
        const struct {
            const char* name;
            RoundModel& model;
            Position where;
        } players[] = {{"A", ab, {0, 0, 5}}, {"B", ab, {1, 0, 5}}, {"C", cd, {0, 1, 5}},
                       {"D", cd, {1, 1, 5}}};
        for (const auto& p : players) {
            const bool runs = std::string(p.name) == c.who;
            things[p.name] = new Player(p.name, p.model, p.where,
                                        runs ? Player::ON_DRAW : Player::NEVER,
                                        runs ? std::function<void()>(hook) : nullptr);
        }
        // Rendering alone, without the state and force passes, leaves only draw entries in the
        // log.
        RenderScene(*world->GetWindow().GetViewport());
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(VisibleThing::Instances().ScanDepth(), 0);
        world.reset(); // before the models
    }
}

TEST_F(SimulationTickTest, RenderPassDrawsTheNewestRoomTheSceneThenTheThingsOnTheirOwn) {
    // Static, because the hooks below capture nothing and could not reach locals.
    static std::vector<std::string> steps;
    static const Thing* room;
    steps.clear();
    TheTickHooks().observe = [](TickStep step, const Thing* subject) {
        // Steps up to and including CLOCK belong to the tick before its render pass and are not
        // recorded.
        if (step <= TickStep::CLOCK) return;
        std::string said = TickStepName(step);
        if (subject) said += ' ' + NameOf(subject);
        steps.push_back(said);
        // Both halls have the same name in the steps, so the address is kept to tell them apart.
        if (step == TickStep::RENDER_ROOM) room = subject;
    };
    TheTickHooks().animateFoodTextures = [] { steps.push_back("food"); };
    new Camera(Position(), Orientation());
    // A and B share one pose, and so do C and D: B and D, each the second near, are posed and
    // drawn on their own after the scene. Without a room, none is drawn.
    new Player("A", shared, Position(0.0f, 0.0f, 5.0f));
    new Player("B", shared, Position(1.0f, 0.0f, 5.0f));
    new Player("C", other, Position(0.0f, 1.0f, 5.0f));
    new Player("D", other, Position(1.0f, 1.0f, 5.0f));
    RenderScene(*world->GetWindow().GetViewport());
    EXPECT_EQ(steps, (std::vector<std::string>{"render: cull", "render: food textures", "food",
                                               "render: scene", "render: on its own B",
                                               "render: on its own D", "render: present"}));
    // A and C are posed during the culling, B and D only when their own turn comes after the
    // scene.
    EXPECT_EQ(calls, (std::vector<std::string>{"A draw", "C draw", "B draw", "D draw"}));

    // With two rooms, the newest is drawn, first.
    new Hall(plain, hallProxy);
    const Thing* newest = new Hall(plain, hallProxy);
    steps.clear();
    RenderScene(*world->GetWindow().GetViewport());
    // The cull, the food textures step and the "food" entry take places 0 to 2, so the room stands
    // at 3 and pushes the scene to 4.
    EXPECT_EQ(std::vector<std::string>(steps.begin() + 3, steps.begin() + 5),
              (std::vector<std::string>{"render: room Hall", "render: scene"}));
    EXPECT_EQ(room, newest);
}

// Culls one thing at a time with a single visitor. The near instances of a model add up over the
// rows within one frame, so their order matters: the second row is the second of its model only
// because the first row ran before it.
TEST_F(SimulationTickTest, CullingDecidesWhatIsInTheSceneAndWhatIsPosed) {
    SceneCamera* camera = new Camera(Position(), Orientation());
    struct Case {
        const char* name;
        Model* model;
        Position where;
        bool states, hidden, alwaysOnscreen;
        // Whether the model was put in the scene, whether the draw handler ran, and whether the
        // thing went into the table of those drawn on their own.
        bool inScene, posed, separate;
    };
    const Case cases[] = {
        {"near, first of its model", &shared, {0, 0, 5}, true, false, false, true, true, false},
        {"near, second of its model", &shared, {1, 0, 5}, true, false, false, false, false, true},
        {"near, second of a model that poses each instance",
         &single,
         {0, 1, 5},
         true,
         false,
         false,
         true,
         true,
         false},
        {"hidden", &other, {0, 0, 5}, true, true, false, false, false, false},
        {"behind the camera", &other, {0, 0, -5}, true, false, false, false, false, false},
        {"behind the camera but always on screen",
         &other,
         {0, 0, -5},
         true,
         false,
         true,
         true,
         true,
         false},
        {"far: keeps its last pose", &far, {0, 0, 5}, true, false, false, true, false, false},
        {"without states", &other, {0, 1, 5}, false, false, false, true, false, false},
    };
    // Takes the first place of its model, so that the row with `single` tests a second instance.
    new Player("first of single", single, Position(0.0f, 1.0f, 4.0f));
    Smart<Thing> table[2];
    int count = 0;
    CullVisitor visitor{table, &count, camera, frameCounter};
    // The tail of the list is the thing built last, the player just made.
    CullVisibleThing(visitor, *Thing::Instances().TailIn(CurrentSceneIndex())->AsVisibleThing());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Things of earlier rows stay in the scene, but only the new one is handed to the visitor.
        VisibleThing* thing = nullptr;
        if (c.states)
            thing = new Player("P", *c.model, c.where);
        else
            thing = new Statue(*c.model, c.where);
        if (c.hidden) thing->SetVisible(false);
        if (c.alwaysOnscreen) thing->SetAlwaysOnscreen(true);
        const int before = count;
        CullVisibleThing(visitor, *thing);
        EXPECT_EQ(thing->BaseModel().IsInScene(), c.inScene);
        EXPECT_EQ(calls, c.posed ? std::vector<std::string>{"P draw"} : std::vector<std::string>{});
        // An assertion and not an expectation, because the next check reads the table entry that
        // this one proves was written.
        ASSERT_EQ(count - before, c.separate ? 1 : 0);
        if (c.separate) {
            EXPECT_EQ(table[before].ThingPart(), thing);
        }
    }
}

} // namespace
