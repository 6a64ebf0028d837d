#include "world/tick/SimulationTick.h"

#include "framework/core/FatalError.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/sound/SoundOutput.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "platform/rm/Viewport.h"
#include "render/display/GlobalInterfaces.h"
#include "render/models/Model.h"
#include "render/models/RenderInfo.h"
#include "render/window/Window.h"
#include "world/groups/ObjectGroups.h"
#include "world/things/PhysicalThing.h"
#include "world/tick/SceneCamera.h"
#include "world/tick/TickHooks.h"

#include <array>

namespace {

void Observe(TickStep step, const Thing* subject = nullptr) {
    if (const auto observe = TheTickHooks().observe) observe(step, subject);
}

void Call(void (*hook)()) {
    if (hook) hook();
}

// The camera wherever the tick needs it, looked up each time: a handler may replace the camera
// (delete it and build another), and the scene must then hold exactly the new one.
SceneCamera& TheCamera() {
    return *FindThe<SceneCamera>();
}

// The camera is handled apart at every stage; between two handlers the scene holds exactly one,
// whichever it is by then.
bool IsCamera(const Thing& thing) {
    return thing.ItemClass() == SceneCamera::ClassId();
}

platform::Viewport* WindowViewport() {
    Window* window = Globals().window;
    return window ? window->GetViewport() : nullptr;
}

Window& TheWindow() {
    if (!Globals().window) FatalError("no window to render the scene into");
    return *Globals().window;
}

// Every thing of the scene with states but the camera, through a scan of the Thing list: a
// thing a call builds is reached by the same scan, one it deletes is skipped.
template <class Call>
void ScanCharacters(Call call) {
    Thing::InstanceList& things = Thing::Instances();
    things.BeginScan();
    while (Thing* thing = things.NextScan())
        if (!IsCamera(*thing) && thing->HasStates()) call(*thing, *thing->States());
    things.EndScan();
}

[[noreturn]] void TooManyVisibleThings() {
    FatalError("rendering algorithm cannot support more than 250 VisibleThings!!!#@%!!");
}

} // namespace

void SimulationTickBegin() {}

void PerformSimulationTick() {
    Observe(TickStep::BEGIN);
    SimulationTickBegin();

    Observe(TickStep::CHECKS);
    if (!Scene::Current()) FatalError("no scene to simulate in PerformSimulationTick");
    if (!WindowViewport()) FatalError("no viewport available in PerformSimulationTick");

    Observe(TickStep::FIND_CAMERA);
    TheCamera();

    Observe(TickStep::LISTENER);
    {
        const SceneCamera& c = TheCamera();
        const Orientation& facing = c.GetOrientation();
        UpdateMicPlacement(c.GetPosition() + facing.forward * c.FrontDistance(), facing,
                           STEREO_SEPARATION);
    }

    Observe(TickStep::POLL_BEFORE_STATES);
    Call(TheTickHooks().pollButtons);

    // Things built by a handler are dispatched in this pass, deleted ones are skipped.
    Observe(TickStep::STATE_PASS);
    ScanCharacters([](Thing& thing, CharacterStates& states) {
        states.Dispatch(thing, thing.HandlerFlags());
    });

    // A scan as well, so that a force handler that builds or deletes things never leaves the walk
    // on a freed thing.
    Observe(TickStep::FORCE_PASS);
    ScanCharacters([](Thing& thing, CharacterStates& states) {
        states.RunAfterHandlers(thing, thing.HandlerFlags());
    });

    Observe(TickStep::POLL_AFTER_FORCES);
    Call(TheTickHooks().pollButtons);

    // The window's viewport as it is now: a handler may have built a new camera and viewport.
    Observe(TickStep::RENDER);
    platform::Viewport* viewport = WindowViewport();
    if (!viewport) FatalError("no viewport available in PerformSimulationTick");
    RenderScene(*viewport);

    Observe(TickStep::SOUND);
    TheSoundOutput().Tick();

    Observe(TickStep::FRAME_TIMING);
    UpdateFrameTiming();

    Observe(TickStep::FORCES);
    MovingThing::InstanceList& movers = MovingThing::Instances();
    for (MovingThing* mover = movers.HeadInScene(); mover; mover = movers.Next(mover))
        if (!IsCamera(*mover)) mover->ApplyForces(dt);

    Observe(TickStep::SNAPSHOTS);
    Thing::InstanceList& things = Thing::Instances();
    for (Thing* thing = things.HeadInScene(); thing; thing = things.Next(thing))
        if (!IsCamera(*thing) && thing->HasStates()) thing->States()->Snapshot();

    // Looked up again after each call: the camera's own handlers may replace it.
    Observe(TickStep::CAMERA_STATES);
    if (TheCamera().HasStates()) {
        SceneCamera& c = TheCamera();
        c.States()->Dispatch(c, c.HandlerFlags());
        SceneCamera& after = TheCamera();
        if (after.HasStates()) after.States()->RunAfterHandlers(after, after.HandlerFlags());
    }
    TheCamera().ApplyForces(dt);
    if (TheCamera().HasStates()) TheCamera().States()->Snapshot();

    // A scan: the kinds' Move, which a game class may extend, runs for each.
    Observe(TickStep::MOTION);
    movers.BeginScan();
    while (MovingThing* mover = movers.NextScan())
        if (!IsCamera(*mover)) mover->Integrate(dt);
    movers.EndScan();

    Observe(TickStep::POLL_AFTER_MOTION);
    Call(TheTickHooks().pollButtons);

    Observe(TickStep::COLLISIONS);
    PhysicalThing::DetectCollisions();

    Observe(TickStep::CAMERA_VIEW);
    {
        SceneCamera& c = TheCamera();
        Position where;
        Orientation facing;
        if (c.ComputeView(where, facing))
            c.SetPlacement(where, facing);
        else
            c.Integrate(dt);
    }

    Observe(TickStep::CLOCK);
    AdvanceGameClock();
}

void RenderScene(platform::Viewport& viewport) {
    SceneCamera* camera = &TheCamera();
    Window& window = TheWindow();
    // The window's viewport hangs on the camera: a draw handler that replaces the camera replaces
    // the viewport too, so the window's is asked for again before each drawing.
    const bool windows = &viewport == window.GetViewport();
    const auto target = [&]() -> platform::Viewport& {
        if (!windows) return viewport;
        platform::Viewport* now = window.GetViewport();
        if (!now) FatalError("no viewport available in PerformSimulationTick");
        return *now;
    };
    window.ClearZBuffer();
    VisibleThing::InstanceList& visible = VisibleThing::Instances();
    if (visible.CountInScene() > MAXIMUM_VISIBLE_THINGS) TooManyVisibleThings();

    // Handles, not pointers: a draw handler may delete a thing put in the table earlier.
    std::array<Smart<Thing>, MAXIMUM_VISIBLE_THINGS> separate;
    int count = 0;
    CullVisitor visitor{separate.data(), &count, camera, frameCounter};
    // A scan, as the state pass is: the draw handlers run by the culling may build things, which
    // are culled in the same walk, or delete them, which the walk then skips.
    Observe(TickStep::RENDER_CULL);
    visible.BeginScan();
    while (VisibleThing* thing = visible.NextScan()) {
        visitor.camera = &TheCamera(); // a draw handler may have replaced it
        CullVisibleThing(visitor, *thing);
    }
    visible.EndScan();

    Observe(TickStep::RENDER_TEXTURES);
    Call(TheTickHooks().animateFoodTextures);

    // The newest room is the one drawn.
    if (auto* newest = AllRooms::Instances().TailIn(CurrentSceneIndex())) {
        const Smart<AllRooms> room(AllRooms::Of(newest));
        Observe(TickStep::RENDER_ROOM, room.Get());
        if (!target().Render(room->GetModelFrame()))
            FatalError("RenderScene failed to render room");
    }

    Observe(TickStep::RENDER_SCENE);
    if (!target().Render(CurrentSceneFrame())) FatalError("RenderScene Render() scene failed");

    for (int i = 0; i < count; ++i) {
        // Gone since it was culled: a draw handler deleted it.
        const Smart<Thing>& entry = separate[static_cast<std::size_t>(i)];
        if (!entry.IsValid()) continue;
        VisibleThing& thing = *entry.Get()->AsVisibleThing();
        Observe(TickStep::RENDER_SEPARATE, &thing);
        thing.States()->Animate(thing, thing.HandlerFlags());
        if (!entry.IsValid()) continue; // its own draw handler deleted it
        if (!target().Render(thing.GetModelFrame()))
            FatalError("RenderScene Render() model failed");
    }

    Observe(TickStep::RENDER_PRESENT);
    PaceFrame();
    window.UpdateScreen();
}

void CullVisibleThing(CullVisitor& visitor, VisibleThing& thing) {
    Model& model = thing.BaseModel();
    RenderInfo& info = model.GetRenderInfo();
    info.Update(*visitor.camera, thing, static_cast<std::int32_t>(visitor.frame));
    if (!model.IsVisible()) {
        model.SetInScene(false);
        return;
    }
    if (!model.IsAlwaysOnscreen() && !info.ModelIsOnscreen(visitor.camera->ViewAngle())) {
        model.SetInScene(false);
        return;
    }
    // Things without states and far things keep their last pose.
    if (!thing.HasStates() || !info.ModelIsNear()) {
        model.SetInScene(true);
        return;
    }
    model.CountInstanceRender();
    // Instances of one base model share one frame tree, which holds one pose at a time: the
    // first near one is posed here and drawn with the scene, the others each by themselves.
    if (info.ModelShouldRenderSeparately()) {
        // The scene's bound keeps the table from filling, unless a draw handler built things.
        if (*visitor.count >= MAXIMUM_VISIBLE_THINGS) TooManyVisibleThings();
        visitor.table[(*visitor.count)++] = Smart<Thing>(&thing);
        model.SetInScene(false);
        return;
    }
    model.SetInScene(true);
    thing.States()->Animate(thing, thing.HandlerFlags());
}
