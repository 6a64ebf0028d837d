#pragma once
// What the simulation tick calls in the subsystems above the framework: the player's buttons and
// the animated food textures. Each subsystem puts its call here when it starts (the game shell
// its UserInput::PollButtons, the food its Food::AnimateTextures); a call left empty is skipped,
// so the tick runs before they exist. The sound tick goes through the things' sound output
// (framework/sound), which the sound system installs.
//
// observe is for tools and benchmarks: when set, it is told as each step of the tick and of the
// render pass begins, with the thing the step is about (the room, a thing drawn on its own) or
// null. The game leaves it empty.
class Thing;

enum class TickStep {
    BEGIN = 1,   // SimulationTickBegin
    CHECKS,      // a scene and a viewport
    FIND_CAMERA, // exactly one camera
    LISTENER,    // the listener points at the camera
    POLL_BEFORE_STATES,
    STATE_PASS, // every character but the camera dispatched
    FORCE_PASS, // their force handlers
    POLL_AFTER_FORCES,
    RENDER,        // RenderScene
    SOUND,         // the sound tick
    FRAME_TIMING,  // dt measured
    FORCES,        // velocities from forces, the camera apart
    SNAPSHOTS,     // state records kept, the camera apart
    CAMERA_STATES, // the camera's dispatch, forces, velocity step and snapshot
    MOTION,        // everything but the camera moves
    POLL_AFTER_MOTION,
    COLLISIONS,  // the collision pass
    CAMERA_VIEW, // the camera is placed
    CLOCK,       // the game clock advances
    // The render pass.
    RENDER_CULL,     // every visible thing culled
    RENDER_TEXTURES, // the food's texture animations
    RENDER_ROOM,     // the room, the subject
    RENDER_SCENE,    // the scene frame
    RENDER_SEPARATE, // one thing posed and drawn on its own, the subject
    RENDER_PRESENT,  // the picture shown
};

// "state pass", "render: room" and the like.
const char* TickStepName(TickStep step);

struct TickHooks {
    void (*pollButtons)() = nullptr;
    void (*animateFoodTextures)() = nullptr;
    void (*observe)(TickStep step, const Thing* subject) = nullptr;
};

// The process-wide table, all empty at start.
TickHooks& TheTickHooks();
