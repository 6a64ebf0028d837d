#pragma once
// The process-wide display interfaces, reached by every part of the game that makes display
// objects, and the main window once the game shell has made it.
//
// The Direct3D Retained Mode and Direct3D interfaces join this record with the 3D renderer,
// DirectSound with the sound system; each is created and released at its place in the order
// below.
#include <memory>

#include "platform/sound/SoundCard.h"
#include "platform/surfaces/DisplayDevice.h"

namespace platform {
class MainWindow;
}
class Window;

struct GlobalInterfaces {
    std::unique_ptr<platform::DisplayDevice> directDraw;
    std::unique_ptr<platform::SoundCard> directSound;
    Window* window = nullptr;
    platform::MainWindow* windowHandle = nullptr;
};

// The one record, all empty until CreateGlobalInterfaces.
GlobalInterfaces& Globals();

// Order of creation: Direct3D RM, DirectDraw, Direct3D, DirectSound. The display takes the
// desktop's size from the system (1024 x 768 when there is none) and its other settings from
// settings. The sound card never fails: without a sound device the game runs silent.
void CreateGlobalInterfaces(GlobalInterfaces& record,
                            platform::DisplaySettings settings = platform::DisplaySettings{},
                            platform::SoundCardSettings sound = platform::SoundCardSettings{});
// Order of release: DirectSound, Direct3D, DirectDraw, Direct3D RM.
void ReleaseGlobalInterfaces(GlobalInterfaces& record);

// Registers CheckWindowGlobalsReleased to run when the process ends through the run-time's exit
// (the game's own exit path skips it): everything must have been released by then.
void InitWindowGlobals();
void CheckWindowGlobalsReleased();
