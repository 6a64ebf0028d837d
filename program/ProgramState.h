#pragma once
// What the main loop (program/GameMain.h) shares with the window procedure, which it runs: the
// loop's switches, the menu message a pause kept, the pause picture and the one orderly exit. The
// main loop defines them; the window procedure reads them here, so that it does not include the
// loop that includes it.
#include <cstdint>

#include "platform/window/MainWindow.h"

// False while the application is inactive or the window is gone: the loop then only drains
// messages.
extern std::uint8_t gameLoopRunning;
// "-noMovies": every movie state advances at once.
extern std::uint8_t noMovies;
// "-hushTheMoth!": the programmers' menu and the W key.
extern std::uint8_t programmerMode;

// The message that paused the game on its way to a menu; the first paused turn posts it again.
struct SavedMenuMessage {
    platform::MainWindow* window = nullptr; // null: none
    platform::WindowMessage message;
};
extern SavedMenuMessage savedMenuMessage;

// Deletes everything in its order ("hiscore" before "options") and ends the process with the
// code.
[[noreturn]] void ExitGame(int code);
// The pause image, centred on the display; nothing while the loop is not running.
void DrawPauseIcon();
