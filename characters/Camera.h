#pragma once
// The scene's camera: the renderer draws from it and the listener stands just in front of it.
// The level builder makes one per scene, with a position and an orientation. While the hero plays
// its intro the camera flies by its own forces to a point behind the hero; from the hero's first
// flight mode on, the tick places it every frame where ComputeView says: behind the hero as the
// flight mode asks, pulled in towards the hero while a fixture is in the way, and blended over a
// second when the flight mode changes. Without a hero it stays where it is, its motion damped.
// It also sets up the window's viewport on its own frame, from the "viewport" parameter block.
#include "framework/math/Orientation.h"
#include "framework/objects/Smart.h"
#include "world/things/Fixture.h"
#include "world/tick/SceneCamera.h"

#include <cstdint>

// The "viewport" parameter block: the view's field (half its size at unit distance), the
// distance of the front clipping plane and that of the back plane beyond the front one.
struct ViewportParameters {
    float field;
    float front;
    float back;
};
static_assert(sizeof(ViewportParameters) == 12);

// The "camera" parameter block: read and kept; nothing depends on its values.
struct CameraParameters {
    std::int32_t reserved1;
    std::int32_t reserved2;
};
static_assert(sizeof(CameraParameters) == 8);

extern ViewportParameters viewportParameters;
extern CameraParameters cameraParameters;

// The start-up steps: the class "Camera" (after the BASE kinds and groups, which it registers
// first if need be), then the two blocks from the control directory.
void RegisterCameraClass();
void LoadCameraParameters();

// What the camera reads of the hero: the newest hero of the current scene (null when there is
// none) and its flight mode (0 none, 1 to 4). The hero's class fills these in; until then the
// camera never sees a hero.
struct HeroSight {
    Thing* (*newest)() = nullptr;
    std::int32_t (*flightMode)(Thing& hero) = nullptr;
};
HeroSight& TheHeroSight();

// The turn that brings the first orientation onto the second: the axis (unit, or zero when there
// is no turn to make or when it is a half turn) and the angle, 0 to pi, by which turning about
// the axis the way Orientation::Rotate turns brings a onto b.
void AngleBetweenOrientations(const Orientation& a, const Orientation& b, Vector& axis,
                              float& angle);

class Camera : public SceneCamera {
public:
    static constexpr float MINIMUM_DISTANCE = 1.0f;
    static constexpr float MAXIMUM_DISTANCE = 10.0f;
    static constexpr float DISTANCE_STEP = 0.25f;
    // The sphere that must be clear of the fixtures where the camera stands.
    static constexpr float CLEARANCE = 0.5f;
    static constexpr float BLEND_SECONDS = 1.0f;

    Camera(const Position& where, const Orientation& facing);

    void MotiveTickHandler(Motive&) override {}
    void MotiveForceHandler(Motive& motive) override;

    bool ComputeView(Position& position, Orientation& orientation) override;
    // The view the flight mode asks for at the current distance behind the hero.
    void ChooseLocation(Thing& hero, std::int32_t mode, Position& position,
                        Orientation& orientation) const;
    // Makes the window's viewport anew on the camera's frame; also after a screen-mode change.
    void ApplyViewportSettings();
    // Whether the clearance sphere at the point violates a fixture: the one that blocked last
    // time first, then the scene's fixtures in order; the first found is remembered.
    bool IsBlocked(const Position& point);

    float Distance() const { return distance; }
    bool IsBlending() const { return blending != 0; }
    std::int32_t LastMode() const { return lastMode; }
    std::int32_t BlendFromMode() const { return blendFromMode; }
    const Smart<Fixture>& Blocker() const { return blocker; }

protected:
    // For classes built on the camera: their own handler flags.
    Camera(const Position& where, const Orientation& facing, std::uint32_t flags);

private:
    Smart<Fixture> blocker;
    float distance = MAXIMUM_DISTANCE;
    std::int32_t lastMode = 0;
    float lastTime = 0.0f;
    std::uint8_t blending = 0;
    float blendStart = 0.0f;
    std::int32_t blendFromMode = 0;
};
