#pragma once
// The main window's procedure as far as the display needs it: window moves, the cursor timer
// and showing the cursor on mouse movement (briefly while the game is playing, else steadily).
// The game shell builds its own procedure on this one.
#include "platform/window/MainWindow.h"

void WindowProc(platform::MainWindow& window, const platform::WindowMessage& message);

// Tells the procedure whether the game is playing; without one it never is.
void SetGamePlayingQuery(bool (*isPlaying)());
