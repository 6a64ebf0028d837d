#pragma once
// What the tick scenarios run in: the game's window in 640x480 at 16 bits on SDL's dummy driver
// (nothing is shown), the frame timing at a fixed frame time with no waiting, a scene, and the
// classes and viewport settings the camera needs. Everything goes again, in the reverse order,
// when it ends, so scenarios can follow each other in one process.
#include <memory>

class Scene;
class ToolWindow;
class Window;

class TickWorld {
public:
    explicit TickWorld(int frameMs);
    ~TickWorld();
    TickWorld(const TickWorld&) = delete;
    TickWorld& operator=(const TickWorld&) = delete;

    Window& GetWindow();

private:
    std::unique_ptr<ToolWindow> window;
    std::unique_ptr<Scene> scene;
};
