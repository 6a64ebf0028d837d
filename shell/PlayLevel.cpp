#include "shell/PlayLevel.h"

#include <cstdlib>

#include "characters/Camera.h"
#include "data/files/GameData.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/tick/SimulationTick.h"
#include "framework/tick/TickHooks.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "render/display/GlobalInterfaces.h"
#include "render/lights/Light.h"
#include "render/window/Window.h"
#include "shell/GameControl.h"
#include "shell/ShellGlobals.h"
#include "shell/UserInput.h"

namespace {

// The camera of the level being played.
Smart<Camera> levelCamera;

} // namespace

void StartPlay() {
    RegisterCameraClass();
    RegisterLightClass();
    LoadCameraParameters();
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

void BuildLevel(GameControl& /*control*/) {
    // The viewport hangs on the old camera's frame, which goes with the old scene.
    if (Window* window = Globals().window) window->ReleaseViewport();
    delete Scene::Current();
    new Scene; // the current scene from now on; deleted by the next build or the exit
    RestoreRequestCounts();
    SyncGameData();
    // What a level holds until the scene builders come: a light and the camera, high at one end
    // of where the room will stand, looking down the room.
    new Light(Position(), Orientation(Direction(0.4f, -1.0f, 0.6f)));
    levelCamera = Smart<Camera>(
        new Camera(Position(0.0f, 8.0f, -18.0f), Orientation(Direction(0.0f, -0.3f, 1.0f))));
    StartFrameTiming();
}

void PlayOneFrame() {
    PerformSimulationTick();
}

void AfterScreenModeChange() {
    if (!Scene::Current()) return;
    levelCamera.Get()->ApplyViewportSettings();
}

void ReleaseLevel() {
    if (Window* window = Globals().window) window->ReleaseViewport();
    while (Scene* scene = Scene::Current())
        delete scene;
}

void PaceIdleTurn() {
    PaceFrame();
}
