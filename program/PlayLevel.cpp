#include "program/PlayLevel.h"

#include <cmath>
#include <cstdlib>

#include "characters/Camera.h"
#include "characters/HouseCharacters.h"
#include "characters/Mom.h"
#include "characters/Roriro.h"
#include "characters/Tolvek.h"
#include "characters/Dad.h"
#include "characters/Davur.h"
#include "characters/Nid.h"
#include "characters/Vudade.h"
#include "characters/Vezivo.h"
#include "characters/Voziriza.h"
#include "data/files/GameData.h"
#include "effects/PassingEffects.h"
#include "effects/ProjectilesAndPickUps.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "level/Director.h"
#include "level/LevelClasses.h"
#include "level/RoboDoor.h"
#include "level/SceneBuilders.h"
#include "level/NidDoor.h"
#include "level/Zones.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/RoboBugClasses.h"
#include "robobugs/StatSpitter.h"
#include "robobugs/TransportGrub.h"
#include "robobugs/Zapper.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "shell/Communicator.h"
#include "shell/GameControl.h"
#include "shell/ShellGlobals.h"
#include "shell/UserInput.h"
#include "world/lights/Light.h"
#include "world/tick/SimulationTick.h"
#include "world/tick/TickHooks.h"

namespace {

// The camera of the level being played.
Smart<Camera> levelCamera;

} // namespace

void StartPlay() {
    RegisterSceneClasses();
    LoadSceneParameters();
    // The Director's calls into the head-up display.
    TheDirectorCalls().showCounters = [](Communicator* hud) {
        if (hud) hud->ShowCounters();
    };
    TheDirectorCalls().giveAudioHint = [](Communicator* hud, std::int32_t hint) {
        if (hud) hud->GiveAudioHint(hint);
    };
    TheTickHooks().pollButtons = [] {
        if (gUserInput) gUserInput->PollButtons();
    };
    const char* frameMs = std::getenv("TVEK_FRAME_MS");
    if (frameMs && *frameMs) {
        UseFixedFrameTime(static_cast<std::int32_t>(std::strtol(frameMs, nullptr, 10)));
    } else {
        CapFrameRate();
    }
}

void BuildLevel(GameControl& control) {
    // The viewport hangs on the old camera's frame, which goes with the old scene.
    if (Window* window = Globals().window) window->ReleaseViewport();
    delete Scene::Current();
    new Scene; // the current scene from now on; deleted by the next build or the exit
    RestoreRequestCounts();
    // What a level holds until its layout is read: its room with one piece of each of its
    // furniture classes, two lights, and the camera at eye height in the room's middle, looking
    // north and a little down.
    RoomKind& room = RoomKindOf(control.CurrentScene());
    RequestGroup(room.table.Group());
    SyncGameData();
    new Light(Position(), Orientation(Direction(0.4f, -1.0f, 0.6f)));
    new Light(Position(), Orientation(Direction(-0.8f, -0.5f, -0.3f)));
    PlaceRoomWithFurniture(room);
    constexpr float PITCH = -0.3f;
    levelCamera = Smart<Camera>(
        new Camera(Position(0.0f, 100.0f, 0.0f),
                   Orientation(Direction(Vector(0.0f, std::sin(PITCH), std::cos(PITCH))), UP)));
    StartFrameTiming();
}

void PlayOneFrame() {
    PerformSimulationTick();
}

void AfterScreenModeChange() {
    if (Scene::Current()) {
        // The scene's camera: the newest of its list.
        SceneCamera* newest = SceneCamera::Of(SceneCamera::Instances().TailIn(CurrentSceneIndex()));
        const Smart<Camera> camera(dynamic_cast<Camera*>(newest));
        camera->ApplyViewportSettings();
    }
    if (gCommunicator) gCommunicator->ShowCounters();
}

void ReleaseLevel() {
    if (Window* window = Globals().window) window->ReleaseViewport();
    while (Scene* scene = Scene::Current())
        delete scene;
}

void PaceIdleTurn() {
    PaceFrame();
}
