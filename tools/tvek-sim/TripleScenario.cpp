// Triple: three balls meet a fourth, at rest, in the same frame, from the east, the west and the
// north. The middle ball takes part in three exchanges in one collision pass: it and the partner
// of its first are told; the partners of the second and third bounce but are told nothing.
#include "testkit/worlds/CollisionWorld.h"
#include "tools/tvek-sim/CollisionScenarios.h"

#include <iomanip>

namespace {

constexpr float SPEED = 3.0f;

} // namespace

void RunTripleScenario(const SimOptions& options, std::ostream& out) {
    const float dt = FrameTime(options);
    CollisionWorld world;
    // Each half a frame short of touching the middle after four frames.
    const float reach = 1.0f + SPEED * dt * 4.5f;
    std::vector<Ball*> balls = {&world.AddBall("M", 0.5f, Position(), NULLVECTOR, &out)};
    const struct {
        const char* name;
        Direction from;
    } partners[] = {{"E", EAST}, {"W", WEST}, {"N", NORTH}};
    for (const auto& p : partners)
        balls.push_back(
            &world.AddBall(p.name, 0.5f, Position(p.from * reach), -p.from * SPEED, &out));
    for (Ball* ball : balls)
        ball->MakeElastic();
    out << std::fixed << std::setprecision(3);
    out << "M at rest; E, W and N closing on it at " << SPEED
        << " units a second, all of mass 1, elasticity 1; the pass pairs M with E, W, N in turn\n";
    CollisionWorld::RunFrames(out, balls, 7, dt);
}
