/*
 * Turns the hero's flight mode into a view for each frame. ComputeView asks ChooseLocation for a
 * spot at the current distance, tests it with IsBlocked, and steps the distance, which is kept
 * between frames, in or out until the spot fits. A change of mode starts a blend, for which
 * AngleBetweenOrientations and HalfTurnAxis supply the turn between the two facings. While the
 * mode is 0, ComputeView declines and the forces of MotiveForceHandler move the camera. The class
 * must be registered and the parameter blocks loaded before a Camera is built, since its
 * constructor uses both.
 */
#include "characters/Camera.h"

#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "platform/rm/Viewport.h"
#include "render/display/GlobalInterfaces.h"
#include "render/models/FrameModel.h"
#include "render/window/Window.h"
#include "world/groups/GroupClassIDs.h"

#include <algorithm>
#include <cmath>

ViewportParameters viewportParameters{};
CameraParameters cameraParameters{};

namespace {

// The camera's one motive, which never ends.
const MotiveState WATCH(0, 0.0f);

constexpr float PI = 3.14159265f;

Thing* NewestHero() {
    const HeroSight& sight = TheHeroSight();
    return sight.newest ? sight.newest() : nullptr;
}

// Called once a hero has been found, so a missing reader means that HeroSight was only half filled
// in, and that is fatal.
std::int32_t FlightMode(Thing& hero) {
    const HeroSight& sight = TheHeroSight();
    if (!sight.flightMode) FatalError("the camera has a hero but no flight mode to read");
    return sight.flightMode(hero);
}

// Side (up x forward), up and forward of an orientation.
struct Axes {
    Vector v[3];
    // The trace and axis formulas below hold only while these three axes are unit length and at
    // right angles.
    explicit Axes(const Orientation& o) : v{Cross(o.up, o.forward), o.up, o.forward} {}
};

// The sum over the three axes of the outer products of a's axis with b's: rows by a's
// components, columns by b's. It is the transpose of the turn that takes a onto b.
void TurnMatrix(const Orientation& a, const Orientation& b, float r[3][3]) {
    const Axes from(a), to(b);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const auto component = [](const Vector& v, int n) {
                return n == 0 ? v.x : n == 1 ? v.y : v.z;
            };
            r[i][j] = 0.0f;
            for (int k = 0; k < 3; ++k)
                r[i][j] += component(from.v[k], i) * component(to.v[k], j);
        }
}

// A half turn leaves AngleBetweenOrientations without an axis. Its matrix plus the identity is
// twice the axis times itself, so its longest column lies along the axis.
Vector HalfTurnAxis(const Orientation& a, const Orientation& b) {
    // For a half turn about y the columns come out as (0,0,0), (0,2,0) and (0,0,0), so the result
    // is (0,2,0): it gives the line of the axis, not a unit vector.
    float r[3][3];
    TurnMatrix(a, b, r);
    Vector best;
    for (int j = 0; j < 3; ++j) {
        const Vector column(r[0][j] + (j == 0), r[1][j] + (j == 1), r[2][j] + (j == 2));
        if (column.SquaredLength() > best.SquaredLength()) best = column;
    }
    return best;
}

} // namespace

void RegisterCameraClass() {
    static const bool registered = [] {
        RegisterGroups();
        CAMERA_CLASS_ID.Register("Camera", ITEM);
        return true;
    }();
    (void)registered;
}

// Later changes to the viewport block reach the window only through another ApplyViewportSettings.
void LoadCameraParameters() {
    LoadControlFile("viewport", &viewportParameters, sizeof viewportParameters);
    LoadControlFile("camera", &cameraParameters, sizeof cameraParameters);
}

HeroSight& TheHeroSight() {
    static HeroSight sight;
    return sight;
}

void AngleBetweenOrientations(const Orientation& a, const Orientation& b, Vector& axis,
                              float& angle) {
    float r[3][3];
    TurnMatrix(a, b, r);
    // The trace of a turn is 1 + 2 cos(angle): a quarter turn has trace 1 and gives c = 0. The
    // clamp keeps rounding from pushing c outside the range of acos.
    const float c = std::clamp((r[0][0] + r[1][1] + r[2][2] - 1.0f) / 2.0f, -1.0f, 1.0f);
    axis = Vector();
    angle = 0.0f;
    // acos(0.999) is about 2.6 degrees; smaller turns count as none, which also keeps the division
    // by the sine below away from zero.
    if (c > 0.999f) return;
    if (c < -0.9999f) {
        angle = PI;
        return;
    }
    const float theta = std::acos(c);
    // The clamp lets a NaN through and both comparisons above are false for it, so a broken
    // orientation is caught here.
    if (std::isnan(theta)) FatalError("bad theta value in AngleBetweenOrientations");
    const float s = std::sin(theta);
    if (s < 0.0f)
        FatalErrorWithValue("unexpected negative sin theta in AngleBetweenOrientations:", s);
    if (2.0f * s == 0.0f) FatalError("zero divide in AngleBetweenOrientations");
    // The differences across the diagonal are 2 sin(angle) times the axis. Since r is the
    // transposed turn, the order of the indices sets the sign: swapping them would reverse the
    // axis.
    axis = Vector(r[1][2] - r[2][1], r[2][0] - r[0][2], r[0][1] - r[1][0]) / (2.0f * s);
    axis.Normalize();
    angle = theta;
}

Camera::Camera(const Position& where, const Orientation& facing)
    : Camera(where, facing, HandlerFlagsOf<Camera>()) {}

Camera::Camera(const Position& where, const Orientation& facing, std::uint32_t flags) {
    // The model comes first because ApplyViewportSettings creates the viewport on the model's
    // frame.
    UseBaseModel(TheFrameModel());
    Place(where, facing);
    SetAlwaysOnscreen(true);
    SetDrag(0.49f, 0.89f);
    States()->NewMotive(WATCH);
    ApplyViewportSettings();
    SetItemClass(CAMERA_CLASS_ID, flags);
    EndConstruction();
}

void Camera::MotiveForceHandler(Motive&) {
    Thing* hero = NewestHero();
    // In its intro the hero is followed by force; otherwise the camera is placed directly.
    if (hero && hero->States()->GetIntent().type == 0) {
        // Ten behind and one up is also where ChooseLocation puts modes 2 to 4 at
        // MAXIMUM_DISTANCE.
        PushToPosition(hero->RelativePosition(-10.0f, 1.0f, 0.0f), 150.0f, 1.5f, 0.19f, 5.0f);
        SpinToOrientation(hero->GetOrientation(), 4.5f, 1.6f, 0.2f, 0.15f);
    } else {
        SlowVelocityAndRotation(2.0f, 2.0f);
    }
}

void Camera::ChooseLocation(Thing& hero, std::int32_t mode, Position& position,
                            Orientation& orientation) const {
    switch (mode) {
    case 0:
        FatalError("FLIGHT_NONE in camera ChooseLocation");
    case 1: {
        const Direction heading = hero.Heading();
        position = hero.GetPosition() + heading * -distance + UP * 1.0f;
        orientation = Orientation(heading);
        return;
    }
    case 2:
        position = hero.RelativePosition(-distance, 1.0f, 0.0f);
        // Built from the forward direction alone, so the hero's roll is not passed on; modes 3 and
        // 4 take the whole orientation and roll with the hero.
        orientation = Orientation(hero.GetOrientation().forward);
        return;
    case 3:
    case 4:
        position = hero.RelativePosition(-distance, 1.0f, 0.0f);
        orientation = hero.GetOrientation();
        return;
    default:
        FatalError("unknown tolvek flight mode in camera");
    }
}

bool Camera::IsBlocked(const Position& point) {
    if (blocker.IsValid() && blocker->IsSphereViolation(point, CLEARANCE)) return true;
    // Cleared before the scan, so after each call the blocker belongs to the point tested last, or
    // is null if that point was free.
    blocker = nullptr;
    Fixture::InstanceList& fixtures = Fixture::Instances();
    for (auto* member = fixtures.HeadInScene(); member; member = fixtures.Next(member)) {
        Fixture* fixture = Fixture::Of(member);
        if (fixture->IsSphereViolation(point, CLEARANCE)) {
            blocker = fixture;
            return true;
        }
    }
    return false;
}

bool Camera::ComputeView(Position& position, Orientation& orientation) {
    Thing* hero = NewestHero();
    if (!hero) {
        position = GetPosition();
        orientation = GetOrientation();
        return true;
    }
    const std::int32_t mode = FlightMode(*hero);
    // The outputs, lastMode and lastTime stay as they were, so a later mode blends from the last
    // one that was not 0.
    if (mode == 0) return false;
    if (mode != lastMode) {
        blending = 1;
        // lastTime still holds the time of the previous placed frame, so the first blended frame
        // already moves by one frame's share.
        blendStart = lastTime;
        // The very first mode blends with itself, which yields the same view; blendFromMode is
        // therefore never 0 when ChooseLocation gets it.
        blendFromMode = lastMode != 0 ? lastMode : mode;
    }
    lastMode = mode;
    lastTime = gameClock.Seconds();

    // Out in steps while each step is free, in while the view stays blocked: within one frame
    // the camera is as far from the hero as the fixtures let it be.
    Position p;
    Orientation o;
    ChooseLocation(*hero, mode, p, o);
    bool blocked = IsBlocked(p);
    if (!blocked) {
        while (distance < MAXIMUM_DISTANCE) {
            const float kept = distance;
            distance = std::min(distance + DISTANCE_STEP, MAXIMUM_DISTANCE);
            Position further;
            Orientation furtherFacing;
            ChooseLocation(*hero, mode, further, furtherFacing);
            if (IsBlocked(further)) {
                // The last free distance is restored, while the blocker still names the fixture
                // that stopped the step.
                distance = kept;
                break;
            }
            p = further;
            o = furtherFacing;
        }
    } else {
        // If only 6 or less is free, a camera at 10 comes in by 16 steps within this frame. At
        // MINIMUM_DISTANCE the loop ends and the view is used even if still blocked.
        while (blocked && distance > MINIMUM_DISTANCE) {
            distance = std::max(distance - DISTANCE_STEP, MINIMUM_DISTANCE);
            ChooseLocation(*hero, mode, p, o);
            blocked = IsBlocked(p);
        }
    }

    position = p;
    orientation = o;
    if (!blending) return true;
    const float t = gameClock.Seconds() - blendStart;
    if (t >= BLEND_SECONDS) {
        blending = 0;
        blendStart = 0.0f;
        return true;
    }
    Position from;
    Orientation fromFacing;
    // The old mode's view is worked out anew from the hero's present place and the distance just
    // settled, so both ends of the blend follow a moving hero.
    ChooseLocation(*hero, blendFromMode, from, fromFacing);
    const float share = t / BLEND_SECONDS;
    // Nothing tests the way between the two views: a blend that would put the camera into a
    // fixture (a wall behind a hero who pitched, the room's outside) ends at the new view.
    const Position blended = from + (p - from) * share;
    if (IsBlocked(blended)) {
        blending = 0;
        blendStart = 0.0f;
        return true;
    }
    position = blended;
    Vector axis;
    float angle = 0.0f;
    AngleBetweenOrientations(fromFacing, o, axis, angle);
    // The exact comparison works because only the half-turn branch returns PI itself; acos there
    // stays below about 3.128.
    if (angle == PI) axis = HalfTurnAxis(fromFacing, o);
    orientation = fromFacing;
    // A zero angle comes with a zero axis, which has no direction to turn about.
    if (angle != 0.0f) orientation.Rotate(Direction(axis), angle * share);
    return true;
}

void Camera::ApplyViewportSettings() {
    Window* window = Globals().window;
    if (!window) FatalError("no window for the camera's viewport");
    window->ReleaseViewport();
    platform::Viewport* viewport = window->CreateViewport(GetModelFrame());
    const ViewportParameters& v = viewportParameters;
    if (!viewport->SetField(v.field)) FatalError("camera SetField() failed");
    if (!viewport->SetFront(v.front)) FatalError("camera SetFront() failed");
    if (!viewport->SetBack(v.back)) FatalError("camera SetBack() failed");
    frontDistance = v.front;
    // The back value counts from the front plane: front 1 and back 99 give a cull distance of 100.
    cullDistance = v.front + v.back;
    if (frontDistance < 0.0f || cullDistance < 0.0f) FatalError("bad front or back plane distance");
    // With field 0.5 and front 1 this is atan2(0.707, 1), about 0.615 radians.
    viewAngle = std::atan2(std::sqrt(v.field * v.field + 0.25f), v.front);
    if (viewAngle < 0.0f) FatalError("bad camera view angle");
}
