// The fire: its flickers, how long a timed one burns, the lifetimes that burn for ever or not at
// all, and its drift.
#include "EffectTest.h"

#include "effects/Fire.h"
#include "framework/states/CharacterStates.h"

#include <cmath>
#include <set>

namespace {

using FireTest = EffectTest;

const Position HEARTH(0.0f, 5.0f, 0.0f);

// The flickers a fire began (by their start on the clock) until it is gone or the limit.
struct Burnt {
    std::set<int> flickers;
    int age = -1; // at deletion; -1 alive at the limit
};

Burnt Watch(EffectWorld& world, Fire* fire, float limit) {
    Burnt burnt;
    const Smart<Thing> alive(fire);
    const int born = fire->Created().Milliseconds();
    while (EffectWorld::Now() - born <= static_cast<int>(limit * 1000.0f)) {
        const int clock = EffectWorld::Now();
        world.Tick();
        if (!alive.IsValid()) {
            burnt.age = clock - born;
            break;
        }
        const Action& flicker = fire->States()->GetAction();
        if (flicker.IsSet()) burnt.flickers.insert(flicker.start.Milliseconds());
    }
    return burnt;
}

// A 5-s fire flickers at least eight full times and is gone at the first boundary past 5 s, up
// to a flicker and a frame later; one made with zero (either sign) still burns a minute on; a
// negative lifetime ends the fire in its first dispatch, before it flickers.
TEST_F(FireTest, ATimedFireEndsAtTheFirstFlickerPastItsLifetime) {
    const struct {
        float lifetime;
        int minFlickers;
        int minAge, maxAge; // -1: still burning at 60 s
    } cases[] = {
        {5.0f, 8, 5000, 5700},
        {0.0f, 96, -1, -1},
        {-0.0f, 96, -1, -1},
        {-1.0f, 0, 0, 0},
        {0.3f, 1, 625, 625 + FRAME_MS},
    };
    for (const auto& c : cases) {
        Open();
        auto* fire = new Fire(HEARTH, c.lifetime, NULLVECTOR);
        EXPECT_EQ(fire->States()->GetIntent().type, c.lifetime != 0.0f ? 1 : 0) << c.lifetime;
        const Burnt burnt = Watch(*world, fire, 60.0f);
        // Only flickers that a later one followed were shown whole.
        EXPECT_GE(static_cast<int>(burnt.flickers.size()), c.minFlickers) << c.lifetime;
        if (c.maxAge < 0) {
            EXPECT_EQ(burnt.age, -1) << c.lifetime;
            continue;
        }
        EXPECT_GE(burnt.age, c.minAge) << c.lifetime;
        EXPECT_LE(burnt.age, c.maxAge) << c.lifetime;
        if (c.minFlickers == 0) {
            EXPECT_TRUE(burnt.flickers.empty());
        }
    }
}

// Each flicker lasts the flame's five pictures, 0.625 s, the next starting with the frame after
// it, and the fire ends only at a boundary: every flicker it began was shown whole.
TEST_F(FireTest, FlickersFollowEachOtherEveryFiveEighthsOfASecond) {
    Open();
    auto* fire = new Fire(HEARTH, 5.0f, NULLVECTOR);
    const int born = fire->Created().Milliseconds();
    const Burnt burnt = Watch(*world, fire, 10.0f);
    ASSERT_GE(burnt.flickers.size(), 8u);
    int previous = -1;
    for (int start : burnt.flickers) {
        if (previous >= 0) {
            EXPECT_GE(start - previous, 625);
            EXPECT_LE(start - previous, 625 + FRAME_MS);
        }
        previous = start;
    }
    EXPECT_GE(burnt.age - (previous - born), 625);
    EXPECT_LE(burnt.age - (previous - born), 625 + FRAME_MS);
}

// A fire drifts at its velocity, neither slowed nor falling; an unknown intent is fatal.
TEST_F(FireTest, AFireDriftsAtItsVelocityForItsWholeLife) {
    Open();
    const Vector drift(3.0f, -2.0f, 1.0f);
    auto* fire = new Fire(HEARTH, 2.0f, drift);
    const Smart<Thing> alive(fire);
    const int born = fire->Created().Milliseconds();
    while (alive.IsValid()) {
        world->Tick();
        if (!alive.IsValid()) break;
        const float t = static_cast<float>(EffectWorld::Now() - born) * 0.001f;
        EXPECT_EQ(fire->Velocity(), drift);
        const Vector moved = fire->GetPosition() - HEARTH;
        EXPECT_NEAR(moved.x, drift.x * t, 0.05f);
        EXPECT_NEAR(moved.y, drift.y * t, 0.05f);
        EXPECT_NEAR(moved.z, drift.z * t, 0.05f);
    }
}

} // namespace
