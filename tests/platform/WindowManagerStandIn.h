#pragma once
// A stand-in window manager for the window tests on a real X server: it names a window of its own
// on the root window, as EWMH managers do, and acts on nothing.
struct SDL_Window;

namespace windowtest {

// Names the stand-in (on) or takes the name away (off) on the window's X display; false where the
// window is not on X.
bool StandInWindowManager(SDL_Window* window, bool on);

} // namespace windowtest
