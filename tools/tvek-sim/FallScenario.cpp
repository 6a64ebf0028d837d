// Fall: a ball dropped onto the floor of a room, with the game's default drag, elasticity and
// friction, bounces lower and lower and comes to rest. Every frame of the first second is shown,
// then one frame in a thousand; the ball must stay on the floor, never below it.
#include "testkit/worlds/CollisionWorld.h"
#include "tools/tvek-sim/CollisionScenarios.h"

#include <algorithm>
#include <iomanip>

namespace {

constexpr int FRAMES = 10000;
constexpr float RADIUS = 0.5f;
constexpr float FALL = 9.8f;
constexpr float DROP = 3.0f;

} // namespace

void RunFallScenario(const SimOptions& options, std::ostream& out) {
    const float dt = FrameTime(options);
    CollisionWorld world;
    // The floor at y = 0.
    world.AddRoom(Position(0, 5, 0), Vector(5, 5, 5));
    Ball& ball = world.AddBall("ball", RADIUS, Position(0, RADIUS + DROP, 0), NULLVECTOR, &out);
    ball.SetFallAcceleration(FALL);
    out << std::fixed << std::setprecision(4);
    out << "a ball of radius " << RADIUS << " dropped from " << DROP << " above the floor, fall "
        << FALL << ", drag " << ball.CartesianDrag() << ", elasticity " << ball.Elasticity()
        << " on the room's " << world.TheRoom().Elasticity() << '\n';

    float lowest = ball.GetPosition().y - RADIUS;
    int below = 0;
    // Over the last thousand frames, when the ball has long come to rest.
    float restLow = lowest, restHigh = lowest, restSpeed = 0.0f;
    const int shown = dt > 0.0f ? static_cast<int>(1.0f / dt) : 0;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        const bool show = frame <= shown || frame % 1000 == 0;
        ball.TellTo(show ? &out : nullptr);
        if (show) out << "frame " << frame << " clock " << gameClock.Milliseconds() << " ms\n";
        CollisionWorld::Tick(dt);
        const float bottom = ball.GetPosition().y - RADIUS;
        lowest = std::min(lowest, bottom);
        if (bottom < 0.0f) ++below;
        if (frame == FRAMES - 999) restLow = restHigh = bottom;
        if (frame > FRAMES - 1000) {
            restLow = std::min(restLow, bottom);
            restHigh = std::max(restHigh, bottom);
            restSpeed = std::max(restSpeed, ball.Velocity().Length());
        }
        if (show) ball.PrintState(out);
    }
    out << "over the last 1000 frames the lowest point of the ball stayed between " << restLow
        << " and " << restHigh << " above the floor, its speed at most " << restSpeed << '\n';
    out << "over " << FRAMES << " frames the lowest point of the ball was " << lowest
        << " above the floor; frames ending below the floor: " << below << '\n';
}
