#pragma once
// Whether a window manager runs to act on the window's requests (to go full screen, say): on X,
// one that names itself on the root window, as EWMH managers do. True wherever it cannot be told
// (other video drivers), so that the requests are made as usual there.
struct SDL_Window;

namespace platform {

bool WindowManagerRuns(SDL_Window* window);

} // namespace platform
