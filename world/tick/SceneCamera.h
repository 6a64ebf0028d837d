#pragma once
// The scene's one viewpoint as the simulation tick and the render pass see it: a thing that
// moves, is drawn and has states (a Phantom), kept in the scene's Camera list, which must hold
// exactly one. The game's Camera class is built on it and sets the three viewport figures; the
// tick finds it with FindThe each time it needs it, so a handler may replace it.
#include "world/things/ClassMember.h"
#include "world/things/Phantom.h"

// The ITEM class "Camera"; the camera's class registers it at start-up.
inline constinit ClassID CAMERA_CLASS_ID;

class SceneCamera : public ClassMember<SceneCamera, Phantom> {
public:
    static const ClassID& ClassId() { return CAMERA_CLASS_ID; }

    // Once a frame, after the collision pass: true with this frame's placement in the outputs,
    // which the tick gives the camera directly; false to let it move by its own velocity.
    virtual bool ComputeView(Position& position, Orientation& orientation) = 0;

    // World units from the camera to the viewport's front plane; the listener stands there.
    float FrontDistance() const { return frontDistance; }
    // The front plus the back distance: nothing beyond it is drawn.
    float CullDistance() const { return cullDistance; }
    // Radians from the forward direction to the edge of the view, for the on-screen test.
    float ViewAngle() const { return viewAngle; }

protected:
    SceneCamera() = default;

    float frontDistance = 0.0f;
    float cullDistance = 0.0f;
    float viewAngle = 0.0f;
};
