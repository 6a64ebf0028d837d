/*
 * Loads a room's data, builds a scene from it and turns a camera in its middle. The constructor
 * registers the classes, then loads the room's group for the chosen screen mode, and only then
 * makes the scene and fills it. Draw works out the camera's direction from the frame number alone,
 * then runs a tick.
 */
#include "RoomView.h"

#include "characters/Camera.h"
#include "data/files/GameData.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/time/FrameTiming.h"
#include "render/display/ScreenMode.h"
#include "render/window/Window.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "world/lights/Light.h"
#include "world/tick/SimulationTick.h"

#include <cmath>
#include <numbers>

namespace {

// Once per process, as at the game's start.
void RegisterRoomViewClasses() {
    static const bool registered = [] {
        InitializeClassIDs();
        RegisterCameraClass();
        RegisterLightClass();
        RegisterRoomClasses();
        return true;
    }();
    (void)registered;
}

// Angles are in radians: yaw 0 looks along +z, a quarter turn along +x, and a negative pitch looks
// down.
Orientation Looking(float yaw, float pitch) {
    return Orientation(Direction(Vector(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                        std::cos(yaw) * std::cos(pitch))),
                       UP);
}

constexpr float PITCH = -0.3f;

} // namespace

RoomView::RoomView(Window& window_, RoomKind& room_, int textureLevel)
    : window(window_), room(room_) {
    RegisterRoomViewClasses();
    const ScreenMode* mode = window.ScreenSettings();
    SetDataScreenMode({mode ? mode->bitDepth : 16, textureLevel, 1});
    RequestGroup(room.table.Group());
    SyncGameData();
    LoadCameraParameters();
    StartFrameTiming();
    scene = std::make_unique<Scene>();

    camera = new Camera(Position(0.0f, EYE_HEIGHT, 0.0f), Looking(0.0f, PITCH));
    new Light(Position(), Orientation(Direction(0.4f, -1.0f, 0.6f)));
    new Light(Position(), Orientation(Direction(-0.8f, -0.5f, -0.3f)));
    PlaceRoomWithFurniture(room);
    pieces = static_cast<int>(room.table.furniture.size());
}

RoomView::~RoomView() {
    window.ReleaseViewport();
    // The scene goes before the group is released, as its furniture is made from that data.
    scene.reset();
    ReleaseGroup(room.table.Group());
    SyncGameData();
}

void RoomView::Draw(int frame) {
    // The remainder keeps the angle below a full turn: frames 60 and 300 both give a quarter turn.
    const float yaw = 2.0f * std::numbers::pi_v<float> *
                      static_cast<float>(frame % FRAMES_PER_TURN) /
                      static_cast<float>(FRAMES_PER_TURN);
    camera->SetPlacement(Position(0.0f, EYE_HEIGHT, 0.0f), Looking(yaw, PITCH));
    PerformSimulationTick();
}
