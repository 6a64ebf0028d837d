#include "testkit/worlds/TickWorld.h"

#include "characters/Camera.h"
#include "framework/objects/Scene.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"
#include "toolkit/ToolWindow.h"
#include "world/lights/Light.h"
#include "world/tick/TickHooks.h"

#include <cstdlib>

TickWorld::TickWorld(int frameMs) {
    RegisterCameraClass();
    RegisterLightClass();
    // The stand-in view: 53 degrees across, from 1 unit to 101 units ahead.
    viewportParameters = {0.5f, 1.0f, 100.0f};
    // The scenarios never show a window, whatever display there is.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    window = std::make_unique<ToolWindow>(ScreenMode(1, 16, 1, 1, 1, 0, true, false, 1, false),
                                          WindowProc);
    UseFixedFrameTime(frameMs);
    StartFrameTiming();
    scene = std::make_unique<Scene>();
}

TickWorld::~TickWorld() {
    scene.reset();
    TheTickHooks() = TickHooks();
    CapFrameRate();
}

Window& TickWorld::GetWindow() {
    return *window->Get();
}
