// The simulation tick over a small scene, headless. tick-order runs three ticks and prints each
// step as it begins, with what the things, the camera and the installed calls say between the
// steps; the other scenarios stop at the tick's checks (or pass them) and end with the game's
// message.
#include "tools/tvek-sim/TickScenarios.h"

#include "characters/Camera.h"
#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/Scene.h"
#include "framework/sound/SoundRecorder.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FrameModel.h"
#include "render/window/Window.h"
#include "testkit/worlds/CollisionWorld.h"
#include "testkit/worlds/TickWorld.h"
#include "world/groups/ObjectGroups.h"
#include "world/things/Actor.h"
#include "world/things/Mirage.h"
#include "world/tick/SimulationTick.h"
#include "world/tick/TickHooks.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

constinit ClassID WALKER_ID; // ITEM
constinit ClassID HALL_ID;   // ICON
constinit ClassID MARKER_ID; // ICON

void RegisterClasses() {
    static const bool registered = [] {
        RegisterCameraClass();
        WALKER_ID.Register("Walker", ITEM);
        HALL_ID.Register("Hall", ICON);
        MARKER_ID.Register("Marker", ICON);
        return true;
    }();
    (void)registered;
}

std::ostream* out = nullptr;

void Say(const std::string& what) {
    if (out) *out << "    " << what << '\n';
}

// A model whose instances share one pose, as textured and jointed models do, with a radius, so
// that a thing near the camera is posed and a second one near is drawn on its own.
class SharedPoseModel : public FrameModel {
public:
    SharedPoseModel() : FrameModel(1) {}
    float GetRadius() override { return 1.0f; }
    bool HasTextureSet() const override { return true; }
    Model* Instance() override { return new SharedPoseModel(*this); }

private:
    explicit SharedPoseModel(SharedPoseModel& master) : FrameModel(master) {}
};

const MotiveState STAND(0, 0.0f);

std::string Named(const Thing* thing);

// A character that says what each of its handlers and motion steps does.
class Walker : public Actor {
public:
    static const ClassID& ClassId() { return WALKER_ID; }

    Walker(std::string name, Model& model, Proxy& proxy, const Position& where,
           const Vector& velocity, std::function<void()> onFirstTick = nullptr)
        : name(std::move(name)), onFirstTick(std::move(onFirstTick)) {
        UseBaseModelAndProxy(model, proxy);
        Place(where, Orientation());
        SetVelocity(velocity, NULLVECTOR);
        SetDrag(0.0f, 0.0f);
        SetItemClass(WALKER_ID, HandlerFlagsOf<Walker>());
        DeclareCollisionClass(WALKER_ID, 0, true);
        States()->NewMotive(STAND);
        EndConstruction();
    }

    void BumpHandler(CharacterStates&, const BumpInfo& bump) override {
        Say(name + " told it " + (bump.kind == 0 ? "bounced off " : "touched ") +
            Named(bump.other.IsValid() ? bump.other.Get() : nullptr));
    }
    void MotiveTickHandler(Motive&) override {
        std::string said = name + " dispatched, moving " + Text(Velocity());
        if (name == "A") {
            const Position centre((LeftMicPosition() + RightMicPosition()) * 0.5f);
            said += ", the listener centred at " + Text(centre);
        }
        Say(said);
        if (onFirstTick) {
            auto call = std::move(onFirstTick);
            onFirstTick = nullptr;
            call();
        }
    }
    void MotiveForceHandler(Motive&) override { Say(name + " force handler"); }
    void MotiveDrawHandler(Motive&) override { Say(name + " posed and drawn"); }
    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override {
        Actor::Move(where, facing, velocity, spin);
        Say(name + " moved to " + Text(where));
    }

    static std::string Text(const Vector& v) {
        std::ostringstream text;
        PrintVector(text, v);
        return text.str();
    }

    const std::string name;

private:
    std::function<void()> onFirstTick;
};

std::string Named(const Thing* thing) {
    if (const auto* walker = dynamic_cast<const Walker*>(thing)) return walker->name;
    return thing ? thing->ItemClass().Name() : "a deleted thing";
}

class TracedCamera : public Camera {
public:
    TracedCamera() : Camera(Position(), Orientation(), HandlerFlagsOf<TracedCamera>()) {}
    void MotiveTickHandler(Motive& motive) override {
        Say("Camera dispatched");
        Camera::MotiveTickHandler(motive);
    }
    void MotiveForceHandler(Motive& motive) override {
        Say("Camera force handler");
        Camera::MotiveForceHandler(motive);
    }
    bool ComputeView(Position& position, Orientation& orientation) override {
        const bool placed = Camera::ComputeView(position, orientation);
        Say(std::string("Camera view computed: ") +
            (placed ? "placed directly" : "moves by itself"));
        return placed;
    }
    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override {
        Camera::Move(where, facing, velocity, spin);
        Say("Camera moved to " + Walker::Text(where));
    }
};

class Hall : public AllRooms {
public:
    explicit Hall(Model& model, Proxy& proxy) {
        UseBaseModelAndProxy(model, proxy);
        Place(Position(), Orientation());
        SetIconClass(HALL_ID);
        EndConstruction();
    }
};

class Marker : public Mirage {
public:
    explicit Marker(Model& model) {
        UseBaseModel(model);
        Place(Position(0.0f, 0.0f, 50.0f), Orientation());
        SetIconClass(MARKER_ID);
        EndConstruction();
    }
};

int polls = 0;

void Observe(TickStep step, const Thing* subject) {
    if (step <= TickStep::CLOCK) {
        *out << "  step " << static_cast<int>(step) << ' ' << TickStepName(step);
        // The frame time measured in the step before.
        if (step == TickStep::FORCES) *out << " with dt " << dt;
        *out << '\n';
    } else {
        *out << "   " << TickStepName(step);
        if (subject) *out << ' ' << Named(subject);
        *out << '\n';
    }
}

// n visible things in all: the camera and n - 1 markers far ahead, on the model.
void CountedScene(int n, Model& model, std::ostream& output) {
    new Camera(Position(), Orientation());
    for (int i = 1; i < n; ++i)
        new Marker(model);
    output << "visible things " << VisibleThing::Instances().CountInScene() << '\n';
    PerformSimulationTick();
    output << "tick done\n";
}

} // namespace

void RunTickOrderScenario(const SimOptions& options, std::ostream& output) {
    RegisterClasses();
    // The assets outlive the world, whose scene holds things made from them.
    SharedPoseModel shared, other;
    SphereProxy ball(1, 1.0f);
    FrameModel hallModel(1);
    SphereProxy hallProxy(1, 0.5f);
    TickWorld world(options.frameMs);
    out = &output;
    polls = 0;
    TickHooks& hooks = TheTickHooks();
    hooks.observe = Observe;
    hooks.pollButtons = [] { Say("buttons: poll " + std::to_string(++polls)); };
    // The sound system's place: every sound call goes to a recorder that also says each tick.
    struct SoundTick : SoundRecorder {
        void Tick() override {
            Say("sound: tick");
            SoundRecorder::Tick();
        }
    } sound;
    InstallSoundOutput(&sound);
    hooks.animateFoodTextures = [] { Say("food: textures animated"); };

    new TracedCamera();
    new Hall(hallModel, hallProxy);
    // A and B close on each other and meet in the second collision pass (a contact in a thing's
    // first frame is only a touch); B builds C in its first dispatch. A and B share a model, so
    // B is drawn on its own.
    new Walker("A", shared, ball, Position(-3.5f, 0.0f, 5.0f), Vector(20.0f, 0.0f, 0.0f));
    new Walker("B", shared, ball, Position(3.5f, 0.0f, 5.0f), Vector(-20.0f, 0.0f, 0.0f), [&] {
        Say("B builds C");
        new Walker("C", other, ball, Position(0.0f, 5.0f, 20.0f), NULLVECTOR);
    });
    for (int tick = 1; tick <= 3; ++tick) {
        output << "tick " << tick << " clock " << gameClock.Milliseconds() << " ms\n";
        PerformSimulationTick();
    }
    output << "after tick 3: clock " << gameClock.Milliseconds() << " ms, dt " << dt << '\n';
    out = nullptr;
    InstallSoundOutput(nullptr);
}

void RunVisible250Scenario(const SimOptions& options, std::ostream& output) {
    RegisterClasses();
    FrameModel model(1);
    TickWorld world(options.frameMs);
    CountedScene(MAXIMUM_VISIBLE_THINGS, model, output);
}

void RunVisible251Scenario(const SimOptions& options, std::ostream& output) {
    RegisterClasses();
    FrameModel model(1);
    TickWorld world(options.frameMs);
    CountedScene(MAXIMUM_VISIBLE_THINGS + 1, model, output);
}

void RunNoCameraScenario(const SimOptions& options, std::ostream& output) {
    RegisterClasses();
    TickWorld world(options.frameMs);
    // A viewport to draw into, on the scene's frame, but no camera.
    world.GetWindow().CreateViewport(CurrentSceneFrame());
    output << "cameras " << SceneCamera::Instances().CountInScene() << '\n';
    PerformSimulationTick();
}

void RunTwoCamerasScenario(const SimOptions& options, std::ostream& output) {
    RegisterClasses();
    TickWorld world(options.frameMs);
    new Camera(Position(), Orientation());
    new Camera(Position(0.0f, 0.0f, -5.0f), Orientation());
    output << "cameras " << SceneCamera::Instances().CountInScene() << '\n';
    PerformSimulationTick();
}
