// The static ball, the lightning and the static shield: the ball's scale compounding over the
// frames it is drawn, the sparks' transparency, and the spin and life of each.
#include "EffectTest.h"

#include "effects/Lightning.h"
#include "effects/StaticBall.h"
#include "effects/StaticShield.h"
#include "platform/rm/TextureMap.h"
#include "render/images/Texture.h"

#include <cmath>
#include <vector>

namespace {

using StaticTest = EffectTest;

// Where the camera sees a ball near enough to draw its handlers.
const Position IN_VIEW(0.0f, 10.0f, 0.0f);

// The scale of the ball's frame as it stands now.
float FrameScale(VisibleThing& thing) {
    const platform::Point3 x = thing.GetModelFrame()->Transform().Row(0);
    return std::sqrt(platform::Dot(x, x));
}

// Each drawn frame multiplies the ball's size by its scale, however it moves between them: after
// k frames it is scale^k its size; a scale of 1 keeps it as it is.
TEST_F(StaticTest, ABallsScaleCompoundsOverTheFramesItIsDrawn) {
    Open();
    for (float scale : {0.4f, 1.0f, 1.25f}) {
        auto* ball = new StaticBall(IN_VIEW, Vector(1.0f, 2.0f, 0.0f), scale);
        EXPECT_FLOAT_EQ(FrameScale(*ball), 1.0f);
        for (int k = 1; k <= 5; ++k) {
            world->Tick();
            const float expected = std::pow(scale, static_cast<float>(k));
            EXPECT_FLOAT_EQ(ball->DrawnScale(), expected) << scale << " after " << k;
            EXPECT_NEAR(FrameScale(*ball), expected, expected * 1e-4f) << scale << " after " << k;
        }
        delete ball;
    }
}

// Every ball switches the transparency of the sparks' texture on.
TEST_F(StaticTest, EveryBallMakesTheSparksTransparent) {
    Open();
    platform::TextureMap* sparks = StaticBall::Sparks().GetRMTexture();
    for (int i = 0; i < 2; ++i) {
        sparks->SetDecalTransparency(false);
        delete new StaticBall(IN_VIEW, NULLVECTOR, 1.0f);
        EXPECT_TRUE(sparks->DecalTransparency());
    }
}

// The ball flies with the velocity it is given and spins at random at 30; the lightning spins
// about its length at 50, the shield about its facing at 5, neither moving. Each lives its
// intent: 0.25, 0.1 and 0.2 s.
TEST_F(StaticTest, EachSparkSpinsAndLivesAsItsKindDoes) {
    Open();
    const Orientation facing(Direction(1.0f, 0.0f, 1.0f), UP);
    const Vector thrown(0.0f, 3.0f, -4.0f);
    const struct {
        MovingThing* spark;
        Vector velocity;
        float spin;
        Vector axis; // NULLVECTOR: a random one
        int ms;
    } cases[] = {
        {new StaticBall(IN_VIEW, thrown, 0.4f), thrown, 30.0f, NULLVECTOR, 250},
        {new Lightning(IN_VIEW, facing), NULLVECTOR, 50.0f, facing.forward, 100},
        {new StaticShield(IN_VIEW, facing), NULLVECTOR, 5.0f, facing.forward, 200},
    };
    std::vector<Thing*> sparks;
    for (const auto& c : cases) {
        EXPECT_EQ(c.spark->Velocity(), c.velocity);
        EXPECT_NEAR(c.spark->RotationalVelocity().Length(), c.spin, 1e-3f);
        if (c.axis != NULLVECTOR) {
            EXPECT_EQ(c.spark->RotationalVelocity(), c.axis * c.spin);
        }
        sparks.push_back(c.spark);
    }
    const std::vector<int> ages = AgesAtDeletion(sparks);
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        EXPECT_GT(ages[i], cases[i].ms);
        EXPECT_LE(ages[i], cases[i].ms + FRAME_MS);
    }
}

} // namespace
