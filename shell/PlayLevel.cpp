#include "shell/PlayLevel.h"

#include <chrono>
#include <thread>

#include "data/files/GameData.h"
#include "framework/objects/Scene.h"
#include "shell/GameControl.h"

void BuildLevel(GameControl& /*control*/) {
    delete Scene::Current();
    new Scene; // the current scene from now on; deleted by the next build or the exit
    RestoreRequestCounts();
    SyncGameData();
}

void PlayOneFrame() {
    PaceIdleTurn();
}

void AfterScreenModeChange() {}

void PaceIdleTurn() {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
}
