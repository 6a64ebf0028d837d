/*
 * Hands the main window's move, timer and mouse messages to the current Window, and drops them
 * while there is none. The playing query decides how the cursor behaves.
 */
#include "render/window/WindowProc.h"

#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"

namespace {

bool (*playingQuery)() = nullptr;

bool Playing() {
    return playingQuery && playingQuery();
}

} // namespace

void SetGamePlayingQuery(bool (*isPlaying)()) {
    playingQuery = isPlaying;
}

void WindowProc(platform::MainWindow& /*window*/, const platform::WindowMessage& message) {
    Window* window = Globals().window;
    if (!window) return;
    switch (message.id) {
    case platform::MessageId::Move:
        window->OnMove();
        break;
    case platform::MessageId::Timer:
        window->OnCursorTimer(message.value, Playing());
        break;
    // Movement over the title bar and borders arrives as the non-client message, so both count as
    // mouse movement.
    case platform::MessageId::MouseMove:
    case platform::MessageId::NonClientMouseMove:
        if (Playing()) {
            window->ShowCursorBriefly();
        } else {
            window->ShowCursorSteadily();
        }
        break;
    default:
        break;
    }
}
