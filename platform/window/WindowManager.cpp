#include "platform/window/WindowManager.h"

// Kept apart: the X headers define names (None, Status, Success) the other files use.
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // An EWMH manager names its own window on the root window; a server no manager ever ran on
    // does not even know the property's name.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named =
        XGetWindowProperty(display, XDefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return named;
#else
    (void)window;
    return true;
#endif
}

} // namespace platform
