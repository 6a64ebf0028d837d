// Clouds, spray and smoke: how they drift and rise, and how long each lives.
#include "EffectTest.h"

#include "effects/Cloud.h"
#include "effects/Smoke.h"
#include "effects/Spray.h"
#include "framework/states/CharacterStates.h"

#include <cmath>

namespace {

using CloudTest = EffectTest;

const Position START(0.0f, 10.0f, 0.0f);

// No drag: a cloud keeps its drift, and its upward speed grows by 6.66 every second.
TEST_F(CloudTest, ACloudDriftsOnAndRisesFasterAndFaster) {
    Open();
    const Vector drifts[] = {NULLVECTOR, Vector(3.0f, 0.0f, -2.0f), Vector(0.0f, -4.0f, 5.0f)};
    for (const Vector& drift : drifts) {
        auto* cloud = new Cloud(START, drift);
        for (int tick = 1; tick <= 100; ++tick) {
            world->Tick();
            const float t = static_cast<float>(tick * FRAME_MS) * 0.001f;
            ASSERT_NEAR(cloud->Velocity().y, drift.y + 6.66f * t, 1e-3f) << tick;
        }
        EXPECT_EQ(cloud->Velocity().x, drift.x);
        EXPECT_EQ(cloud->Velocity().z, drift.z);
        if (drift == NULLVECTOR) {
            EXPECT_EQ(cloud->GetPosition().x, START.x);
            EXPECT_EQ(cloud->GetPosition().z, START.z);
            EXPECT_GT(cloud->GetPosition().y, START.y);
        }
        delete cloud;
    }
}

// A cloud lives one of three lengths, each as often as the others, the longer with the slower
// animation: 4.125 s (a third of the pace), 3.4375 s (two fifths), 2.75 s (half).
TEST_F(CloudTest, TheThreeCloudLifetimesComeEquallyOften) {
    Open();
    const int lengths[3] = {4125, 3438, 2750};
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        auto* cloud = new Cloud(START, NULLVECTOR);
        const Action& action = cloud->States()->GetAction();
        ASSERT_GE(action.type, 0);
        ASSERT_LE(action.type, 2);
        ++counts[action.type];
        EXPECT_EQ((action.end - action.start).Milliseconds(),
                  static_cast<std::uint32_t>(lengths[action.type]));
        delete cloud;
    }
    for (int count : counts) {
        EXPECT_GE(count, 900);  // 30%
        EXPECT_LE(count, 1110); // 37%
    }
    auto* cloud = new Cloud(START, NULLVECTOR);
    const int length = lengths[cloud->States()->GetAction().type];
    const int age = AgeAtDeletion(cloud);
    EXPECT_GT(age, length);
    EXPECT_LE(age, length + FRAME_MS);
}

// A puff of smoke rises from rest and is gone after its 1.375 s whatever its surroundings.
TEST_F(CloudTest, APuffOfSmokeRisesFromRestAndGoesAfterItsAnimation) {
    Open();
    auto* puff = new Smoke(START);
    EXPECT_EQ(puff->Velocity(), NULLVECTOR);
    world->Tick();
    EXPECT_GT(puff->Velocity().y, 0.0f);
    const int age = AgeAtDeletion(puff);
    EXPECT_GT(age, 1375);
    EXPECT_LE(age, 1375 + FRAME_MS);
}

// A drop flies along its forward direction at the block's speed, spinning about that line,
// slowed by its drag of 0.49 and never falling; it lives the block's lifetime.
TEST_F(CloudTest, ADropOfSprayFliesAlongItsFacingUntilItsLifetimeEnds) {
    Open();
    ASSERT_GT(sprayParameters.sprayLifetime, 0.0f);
    const Direction ways[] = {EAST, NORTH, Direction(1.0f, 1.0f, 0.0f)};
    for (const Direction& way : ways) {
        auto* drop = new Spray(START, Orientation(way));
        EXPECT_EQ(drop->Velocity(), way * sprayParameters.spraySpeed);
        EXPECT_EQ(drop->RotationalVelocity(), way * sprayParameters.spraySpin);
        const float speed = sprayParameters.spraySpeed;
        world->Tick();
        // One frame of drag, none of fall: still along the facing.
        const Vector expected = way * (speed * (1.0f - 0.49f * FRAME_MS * 0.001f));
        EXPECT_NEAR(drop->Velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(drop->Velocity().y, expected.y, 1e-3f);
        EXPECT_NEAR(drop->Velocity().z, expected.z, 1e-3f);
        const int lifetime = static_cast<int>(std::lround(sprayParameters.sprayLifetime * 1000));
        const int age = AgeAtDeletion(drop);
        EXPECT_GT(age, lifetime);
        EXPECT_LE(age, lifetime + FRAME_MS);
    }
}

} // namespace
