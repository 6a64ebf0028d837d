#pragma once
// The head-up display over a level (--scene hud): the workshop as a level shows it, seen looking
// north, a nid's door in front of the camera holding three matches, and the counters of a hero
// with 3 lives, 7 zings and 12 zaps (shown as 9) in the three screen icons.
#include "RoomView.h"
#include "shell/screens/Communicator.h"

class Window;

class HudScene {
public:
    explicit HudScene(Window& window);
    ~HudScene();
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    // One simulation tick, the counters drawn again.
    void Draw(int frame);

private:
    RoomView room;
    Communicator hud;
};
