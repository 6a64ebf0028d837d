#include "program/PlayLevel.h"

#include <cstdlib>

#include "characters/Camera.h"
#include "data/files/GameData.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "hooks/ScriptedPlay.h"
#include "hooks/TestHooks.h"
#include "level/Director.h"
#include "level/SceneBuilders.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/input/UserInput.h"
#include "shell/screens/Communicator.h"
#include "world/tick/SceneCamera.h"
#include "world/tick/SimulationTick.h"
#include "world/tick/TickHooks.h"

void StartPlay() {
    RegisterSceneClasses();
    LoadSceneParameters();
    if (const auto frameMs = TheTestHookVariables().frameMs) {
        UseFixedFrameTime(*frameMs);
    } else {
        CapFrameRate();
    }
}

void BuildLevel(GameControl& control) {
    // The viewport hangs on the old camera's frame, which goes with the old scene.
    if (Window* window = Globals().window) window->ReleaseViewport();
    delete Scene::Current();
    new Scene; // the current scene from now on; deleted by the next build or the exit
    // The clock starts again before anything is made, so that the level's objects are born at
    // its time 0 and not at the time the last level reached.
    StartFrameTiming();
    RestoreRequestCounts();
    RequestScene(&control);
    SyncGameData();
    BuildScene(&control, gCommunicator);
}

void PlayOneFrame() {
    ScriptedPlayBeforeTick();
    PerformSimulationTick();
    ScriptedPlayAfterTick();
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
