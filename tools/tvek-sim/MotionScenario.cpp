// Motion: a fly is pushed to a speed, steered to a point and spun to a facing, with its figures
// after every frame's velocity and position steps.
#include "data/collision/SphereProxy.h"
#include "framework/objects/Scene.h"
#include "tools/tvek-sim/Scenario.h"
#include "world/groups/GroupClassIDs.h"
#include "world/things/Gozone.h"

#include <iomanip>
#include <memory>

namespace {

constinit ClassID FLY_ID;

// A moving body with only a collision sphere, so that the figures are the motion alone.
class Fly : public Gozone {
public:
    // The sphere belongs to the caller and must outlive the fly.
    explicit Fly(Proxy& proxy) {
        UseBaseProxy(proxy);
        Place(Position(), Orientation());
        SetItemClass(FLY_ID, 0);
        EndConstruction();
    }
};

void RegisterClasses() {
    static const bool registered = [] {
        RegisterGroups();
        FLY_ID.Register("Fly", ITEM);
        return true;
    }();
    (void)registered;
}

void Print(std::ostream& out, const Vector& v) {
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

// Calls push anew for each frame, then steps the velocity and the position, and prints the
// outcome. The fly keeps its motion between calls, so each run starts from where the last one left
// it.
template <class Push>
void Run(std::ostream& out, Fly& fly, float dt, int frames, Push push) {
    for (int frame = 1; frame <= frames; ++frame) {
        push();
        fly.ApplyForces(dt);
        fly.Integrate(dt);
        out << "  frame " << std::setw(2) << frame << " position ";
        Print(out, fly.GetPosition());
        out << " velocity ";
        Print(out, fly.Velocity());
        out << " forward ";
        Print(out, fly.GetOrientation().forward);
        out << " spin ";
        Print(out, fly.RotationalVelocity());
        out << '\n';
    }
}

} // namespace

void RunMotionScenario(const SimOptions& options, std::ostream& out) {
    RegisterClasses();
    auto scene = std::make_unique<Scene>();
    SphereProxy body(1, 0.5f);
    auto* fly = new Fly(body);
    // Milliseconds to seconds: frames of 50 ms give 0.05, and the 15 frames of the first run then
    // cover 0.75 s.
    const float dt = static_cast<float>(options.frameMs) * 0.001f;
    out << std::fixed << std::setprecision(3);
    out << "mass " << fly->Mass() << " drag " << fly->CartesianDrag() << ' '
        << fly->RotationalDrag() << " dt " << dt << '\n';

    out << "push east to speed 10 (factor 5)\n";
    Run(out, *fly, dt, 15, [&] { fly->PushToSpeed(EAST, 10.0f, 5.0f); });

    out << "steer to (20, 0, 10), speed 10, approach 5 (factor 5)\n";
    Run(out, *fly, dt, 30,
        [&] { fly->PushToPosition(Position(20, 0, 10), 10.0f, 5.0f, 0.0f, 5.0f); });

    out << "spin to face east, speed 3, approach 0.25 (factor 5)\n";
    Run(out, *fly, dt, 20, [&] {
        // Called before the spin, so what is left of the earlier flight is slowed while the fly
        // turns.
        fly->SlowVelocityAndRotation(2.0f, 0.0f);
        fly->SpinToOrientation(Orientation(EAST, UP), 3.0f, 5.0f, 0.0f);
    });

    out << "an impulse of (0, 2, 0) at lever (1, 0, 0), inertia 0.5, then falling at 9.8\n";
    // Given once, outside Run, so the frames below show only what follows from it and from the
    // fall. It acts at right angles to the lever, so it turns the fly as well as pushing it.
    fly->ApplyImpulse(Vector(0, 2, 0), Vector(1, 0, 0), 0.5f);
    fly->SetFallAcceleration(9.8f);
    Run(out, *fly, dt, 5, [] {});
    // Reset by hand because body was declared after scene and would be destroyed first at the end
    // of the function, while the fly still used it.
    scene.reset();
}
