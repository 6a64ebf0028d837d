/*
 * Sets or clears the EWMH check property through SDL's own X connection, keeping one window id
 * between calls.
 */
#include "WindowManagerStandIn.h"

// Apart from the tests: the X headers define names (None, Status, True) they would trip over.
#include <SDL.h>
#include <SDL_syswm.h>

#include <initializer_list>

namespace windowtest {

bool StandInWindowManager(SDL_Window* window, bool on) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window root = XDefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // Zero means off, so asking twice for the same state changes nothing.
    static Window own = 0;
    if (on && !own) {
        own = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
        // The window must name itself too: that is how EWMH clients tell a live manager from a
        // stale root property.
        for (const Window named : {root, own})
            XChangeProperty(display, named, check, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&own), 1);
    } else if (!on && own) {
        XDeleteProperty(display, root, check);
        XDestroyWindow(display, own);
        own = 0;
    }
    // Xlib buffers requests; this waits until the server has handled them.
    XSync(display, False);
    return true;
}

} // namespace windowtest
