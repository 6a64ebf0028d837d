/*
 * Gives each tick step a short label and holds the one table of callbacks that subsystems fill in
 * and the tick calls through. The labels are string literals, so they last for the whole run and
 * callers must not free them.
 */
#include "world/tick/TickHooks.h"

const char* TickStepName(TickStep step) {
    switch (step) {
    case TickStep::BEGIN:
        return "begin";
    case TickStep::CHECKS:
        return "scene and viewport checked";
    case TickStep::FIND_CAMERA:
        return "camera found";
    case TickStep::LISTENER:
        return "listener placed";
    // All three polls share one label, so an observer that needs to tell them apart must compare
    // the step itself.
    case TickStep::POLL_BEFORE_STATES:
    case TickStep::POLL_AFTER_FORCES:
    case TickStep::POLL_AFTER_MOTION:
        return "buttons polled";
    case TickStep::STATE_PASS:
        return "state pass";
    case TickStep::FORCE_PASS:
        return "force pass";
    case TickStep::RENDER:
        return "render";
    case TickStep::SOUND:
        return "sound tick";
    case TickStep::FRAME_TIMING:
        return "frame timing";
    case TickStep::FORCES:
        return "forces applied";
    case TickStep::SNAPSHOTS:
        return "snapshots";
    case TickStep::CAMERA_STATES:
        return "camera states";
    case TickStep::MOTION:
        return "motion";
    case TickStep::COLLISIONS:
        return "collisions";
    case TickStep::CAMERA_VIEW:
        return "camera view";
    case TickStep::CLOCK:
        return "clock";
    case TickStep::RENDER_CULL:
        return "render: cull";
    case TickStep::RENDER_TEXTURES:
        return "render: food textures";
    case TickStep::RENDER_ROOM:
        return "render: room";
    case TickStep::RENDER_SCENE:
        return "render: scene";
    case TickStep::RENDER_SEPARATE:
        return "render: on its own";
    case TickStep::RENDER_PRESENT:
        return "render: present";
    }
    // Reached only by a value outside the enum, such as 0, since BEGIN is 1.
    return "?";
}

TickHooks& TheTickHooks() {
    // Built on the first call, so even another file's static initialiser can register a hook here.
    static TickHooks hooks;
    return hooks;
}
