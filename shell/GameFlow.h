#pragma once
// What the shell's rooms below the game control ask of it: the scene being played, a jump to a
// scene and step, and the closing of the static screen that was continued. The game-state machine
// (control/GameControl.h) owns this interface and is its only maker; the title screen, the static
// screens, the dialogs and the game record reach it here, so that GameControl, which opens the
// screens and updates the record, is not included back by them.
#include <cstdint>

class GameFlow {
public:
    virtual std::int32_t CurrentScene() const = 0;
    // The scene is not checked: callers pass 0 to 7.
    virtual void SetScene(std::int32_t scene, std::uint16_t step) = 0;
    virtual void CloseCashOutScreen() = 0;
    virtual void CloseHighScoreScreen() = 0;
    virtual void CloseAboutScreen() = 0;

protected:
    ~GameFlow() = default;
};

// The game's GameControl (gGameControl); null while there is none.
GameFlow* TheGameFlow();
