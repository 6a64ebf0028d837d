// Bounce: two equal balls meet head on with elasticity 1 and no friction: their velocities swap,
// each is told once, and the impulse each is told is the mass times the closing speed.
#include "testkit/worlds/CollisionWorld.h"
#include "tools/tvek-sim/CollisionScenarios.h"

#include <iomanip>

namespace {

constexpr float SPEED = 3.0f;
constexpr float MASS = 2.0f;

} // namespace

void RunBounceScenario(const SimOptions& options, std::ostream& out) {
    const float dt = FrameTime(options);
    CollisionWorld world;
    // Half a frame short of touching after four frames: they meet in the fifth.
    const float x = 0.5f + SPEED * dt * 4.5f;
    Ball& a = world.AddBall("A", 0.5f, Position(-x, 0, 0), Vector(SPEED, 0, 0), &out);
    Ball& b = world.AddBall("B", 0.5f, Position(x, 0, 0), Vector(-SPEED, 0, 0), &out);
    for (Ball* ball : {&a, &b}) {
        ball->SetMass(MASS);
        ball->MakeElastic();
    }
    out << std::fixed << std::setprecision(3);
    out << "two balls of radius 0.5 and mass " << MASS
        << ", elasticity 1, no friction or drag, closing at " << 2.0f * SPEED
        << " units a second; a notice arrives in the state pass of the next frame\n";
    CollisionWorld::RunFrames(out, {&a, &b}, 8, dt);
    out << "momentum " << MASS * (a.Velocity().x + b.Velocity().x) << ", energy "
        << 0.5f * MASS * (a.Velocity().SquaredLength() + b.Velocity().SquaredLength()) << '\n';
}
