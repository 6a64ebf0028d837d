// The hero's ping in Davur's room: its heading, the letter it brings Davur, and its ends.
#include "EffectTest.h"

#include "effects/Ping.h"
#include "framework/states/CharacterStates.h"
#include "testkit/standins/EffectStandIns.h"
#include "world/groups/Letters.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

using PingTest = EffectTest;

const Position HERO(0.0f, 20.0f, 0.0f);

// Davur reads the value as an angle; the ping hands it on bit for bit, whatever the bits.
TEST_F(PingTest, APingThatReachesDavurBringsLetter13WithItsValueBitForBit) {
    Open();
    const std::int32_t values[] = {
        std::bit_cast<std::int32_t>(0.7853982f), std::bit_cast<std::int32_t>(-0.0f),
        std::bit_cast<std::int32_t>(std::numeric_limits<float>::quiet_NaN()) | 0x1234,
        std::numeric_limits<std::int32_t>::min()};
    auto* davur = NewStandInDavur("Davur", HERO + Vector(20.0f, 5.0f, 30.0f), 5.0f);
    for (std::int32_t value : values) {
        davur->letters.clear();
        auto* ping = new Ping(HERO, Orientation(NORTH), 50.0f, value);
        EXPECT_EQ(ping->States()->GetMotive().type, 0);
        const Direction heading(davur->GetPosition() - HERO);
        EXPECT_NEAR(ping->Velocity().x, heading.x * 50.0f, 1e-3f);
        EXPECT_NEAR(ping->Velocity().z, heading.z * 50.0f, 1e-3f);
        EXPECT_GT(AgeAtDeletion(ping, 3.0f), 0);
        world->Tick(); // Davur was dispatched before the ping: he reads it in the next pass
        ASSERT_EQ(davur->letters.size(), 1u) << value;
        EXPECT_EQ(davur->letters[0].code, DAVUR_PINGED);
        EXPECT_EQ(davur->letters[0].senderClass, PING_CLASS_ID);
        EXPECT_EQ(davur->letters[0].value, value);
    }
}

// A ping goes straight for where Davur stood when it was sent: if he steps aside it flies past
// and ends with its 20 s, telling him nothing; a wall in the way ends it silently; with no Davur
// in the scene it starts no state and is gone at its first dispatch.
TEST_F(PingTest, APingEndsSilentlyAtAWallAfterItsTimeOrAtOnceWithoutDavur) {
    Open(50);
    auto* davur = NewStandInDavur("Davur", HERO + NORTH * 40.0f, 3.0f);
    auto* ping = new Ping(HERO, Orientation(NORTH), 10.0f, 1);
    const Vector heading = ping->Velocity();
    davur->SetVelocity(EAST * 10.0f, NULLVECTOR);
    const Smart<Thing> alive(ping);
    const int born = ping->Created().Milliseconds();
    while (alive.IsValid() && EffectWorld::Now() - born < 25000) {
        world->Tick();
        if (alive.IsValid()) {
            EXPECT_EQ(ping->Velocity(), heading);
        }
    }
    EXPECT_GT(EffectWorld::Now() - born, 20000);
    EXPECT_LE(EffectWorld::Now() - born, 20000 + 2 * 50);
    world->Tick();
    EXPECT_TRUE(davur->letters.empty());
    delete davur;

    Open(FRAME_MS, true);
    // Davur beyond the garage's north wall.
    auto* outside = NewStandInDavur("Davur", Position(0.0f, 20.0f, 5000.0f), 3.0f);
    auto* walled = new Ping(HERO, Orientation(NORTH), 200.0f, 1);
    const int age = AgeAtDeletion(walled, 30.0f);
    EXPECT_GT(age, 0);
    EXPECT_LT(age, 20000);
    world->Tick();
    EXPECT_TRUE(outside->letters.empty());
    delete outside;

    Open();
    auto* alone = new Ping(HERO, Orientation(NORTH), 50.0f, 1);
    EXPECT_FALSE(alone->States()->GetMotive().IsSet());
    EXPECT_EQ(alone->Velocity(), NULLVECTOR);
    EXPECT_EQ(AgeAtDeletion(alone, 1.0f), 0);
}

} // namespace
