#pragma once
// A room of the install tree on show, as a level shows it: the room at the origin facing north,
// one piece of each of its furniture classes, two lights and the scene's camera, run frame by
// frame by the game's own simulation tick and drawn by its own render pass (the room first).
// The pieces stand on the floor in a ring about the room's middle, each facing it, the first due
// north, the ring as wide as their sizes ask and at most half the room. The camera flies in the
// room's middle at eye height, turning once in 240 frames and looking a little down; its first
// frame looks north.
//
// The room's data group is requested and loaded at the window's texture level, from the data
// directory of the current one (the tree's Exe); the group is released again at the end.
#include "framework/objects/Scene.h"

#include <memory>

class Camera;
class Window;
struct RoomKind;

class RoomView {
public:
    static constexpr int FRAMES_PER_TURN = 240;
    static constexpr float EYE_HEIGHT = 100.0f;

    RoomView(Window& window, RoomKind& room, int textureLevel);
    ~RoomView();
    RoomView(const RoomView&) = delete;
    RoomView& operator=(const RoomView&) = delete;

    // One simulation tick, which draws and presents the frame.
    void Draw(int frame);
    int FurnitureCount() const { return pieces; }

private:
    Window& window;
    RoomKind& room;
    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;
    int pieces = 0;
};
