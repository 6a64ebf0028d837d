#pragma once
// One frame of the game world, and the drawing of it. The game shell calls PerformSimulationTick
// once per turn of its main loop while a level runs. In a fixed order it places the listener at
// the camera, polls the buttons, lets every character but the camera run its state machine and
// its force handlers, draws the frame, runs the sound tick, measures the frame time, turns
// forces into velocities, keeps the state snapshots, runs the camera's own states, moves
// everything but the camera, detects collisions, places the camera and advances the game clock.
// The camera comes after the others at each stage so that it sees where the hero went.
//
// So every handler, letter and expiry test of a frame sees the clock before this frame's dt is
// added; the picture shows the world after the state and force passes but before this frame's
// motion; the collision pass sees everything moved but the camera.
//
// Fatal without a scene, without the window's viewport, or without exactly one camera
// ("FindThe found 0 or more than 1 of: <ITEM:Camera n>"), also when a handler deletes the camera
// during the tick; fatal when the scene holds more than MAXIMUM_VISIBLE_THINGS visible things.
#include <cstdint>

template <class T>
class Smart;
class Thing;

namespace platform {
class Viewport;
}
class SceneCamera;
class VisibleThing;

// The most VisibleThings a scene may hold, and so the size of the render pass's table of things
// drawn on their own.
inline constexpr int MAXIMUM_VISIBLE_THINGS = 250;
// World units between the two listener points.
inline constexpr float STEREO_SEPARATION = 60.96f;

void PerformSimulationTick();

// An empty hook at the start of every tick.
void SimulationTickBegin();

// Draws one frame into the viewport (when it is the window's, into the window's viewport as it
// stands after the draw handlers, which may replace the camera and its viewport) from the
// scene's camera: culls every visible thing, then
// draws the room (the scene's newest AllRooms member, if any), the scene frame, and each thing
// that must be posed and drawn on its own; then paces and presents the picture through the
// window.
void RenderScene(platform::Viewport& viewport);

// What CullVisibleThing needs besides the thing: the table of things drawn on their own, which
// it fills, the camera and the frame counter.
struct CullVisitor {
    Smart<Thing>* table;
    int* count;
    SceneCamera* camera;
    std::uint32_t frame;
};

// Decides whether the thing's model is in the scene frame this frame, poses it when it is near,
// or puts the thing into the table when an earlier instance of its base model holds the pose.
void CullVisibleThing(CullVisitor& visitor, VisibleThing& thing);
