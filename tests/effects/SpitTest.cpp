// The spits: how each ends (motive, range letter, a touch), the bounce and its splat, and the
// robot spit's first tenth of a second clear of villains.
#include "EffectTest.h"

#include "audio/sound/SpacialSound.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/states/CharacterStates.h"
#include "rooms/Room.h"
#include "testkit/standins/EffectStandIns.h"

#include <cmath>

namespace {

using SpitTest = EffectTest;

const Position MOUTH(0.0f, 40.0f, 0.0f);

// In the open (nothing to hit) a spit mails itself its letter whenever it moves, due after range
// / speed; at speed 0 it gets none (it would be due after an infinite time). The 3-s flight ends a
// slow hero's spit before its letter, a fast one's letter ends it first. The robot spit's 4-s
// flight ends with the leg that runs at 4 s (a motive waits for its intent: 0.1 s clear, then two
// legs of 2.01 s, each noticed up to a frame late), so a letter due at 4 s, as every stat
// spitter's range and speed give, ends it there and not 0.12 s and some 8 units later. Ages are
// on the clock the ending frame saw.
TEST_F(SpitTest, ASpitEndsByItsRangeLetterOrItsFlightWhicheverComesFirst) {
    Open();
    const struct {
        const char* kind;
        float speed;
        float range;
        int letters;   // queued at launch
        int endsAfter; // ms
        int frames;    // late by at most
    } cases[] = {
        {"TolvekSpit", 80.0f, HERO_SPIT_RANGE, 0, 3000, 1},
        {"TolvekSpit", 140.0f, HERO_SPIT_RANGE, 1, 2000, 1},
        {"TolvekSpit", 0.0f, HERO_SPIT_RANGE, 0, 3000, 1},
        {"SaltSpit", 140.0f, HERO_SPIT_RANGE, 1, 2000, 1},
        {"SaltSpit", 0.0f, HERO_SPIT_RANGE, 0, 3000, 1},
        {"RoboSpit", 0.0f, HERO_SPIT_RANGE, 0, 4120, 3},
        {"RoboSpit", 80.0f, HERO_SPIT_RANGE, 1, 3500, 1},
        {"RoboSpit", 40.0f, HERO_SPIT_RANGE, 1, 4120, 3},
        {"RoboSpit", 50.0f, 200.0f, 1, 4000, 1},
        {"RoboSpit", 60.0f, 240.0f, 1, 4000, 1},
        {"RoboSpit", 70.0f, 280.0f, 1, 4000, 1},
    };
    std::vector<Thing*> spits;
    for (const auto& c : cases) {
        const Vector velocity = NORTH * c.speed;
        Thing* spit =
            std::string(c.kind) == "TolvekSpit"
                ? static_cast<Thing*>(new TolvekSpit(MOUTH, Orientation(NORTH), velocity, c.range))
            : std::string(c.kind) == "SaltSpit"
                ? static_cast<Thing*>(new SaltSpit(MOUTH, Orientation(NORTH), velocity, c.range))
                : static_cast<Thing*>(
                      new RoboSpit(MOUTH, Orientation(NORTH), velocity, c.range, 0));
        EXPECT_EQ(spit->States()->MailCount(), c.letters) << c.kind << ' ' << c.speed;
        spits.push_back(spit);
    }
    const std::vector<int> ages = AgesAtDeletion(spits);
    for (std::size_t i = 0; i < spits.size(); ++i) {
        EXPECT_GT(ages[i], cases[i].endsAfter - (cases[i].letters ? 1 : 0))
            << cases[i].kind << ' ' << cases[i].speed;
        EXPECT_LE(ages[i], cases[i].endsAfter + cases[i].frames * FRAME_MS)
            << cases[i].kind << ' ' << cases[i].speed;
    }
}

// Straight down onto the garage floor: the spit bounces with its splat, at its place, at full
// power, and comes back up as fast as it fell where the floor gives back all it gets; off the
// garage's own floor (elasticity 0.5) at half the speed. It flies on after the bounce.
TEST_F(SpitTest, ABounceSplatsAndKeepsTheSpeedTheSurfaceGivesBack) {
    const struct {
        float floorElasticity;
        float speedAfter;
    } cases[] = {{1.0f, 80.0f}, {0.5f, 40.0f}};
    for (const auto& c : cases) {
        Open(FRAME_MS, true);
        world->GetRoom()->SetElasticity(c.floorElasticity);
        auto* spit = new TolvekSpit(Position(0.0f, 20.0f, 0.0f), Orientation(DOWN), DOWN * 80.0f,
                                    HERO_SPIT_RANGE);
        const Smart<Thing> alive(spit);
        world->ClearSounds();
        while (alive.IsValid() && spit->Velocity().y < 0.0f && EffectWorld::Now() < 2000)
            world->Tick();
        ASSERT_TRUE(alive.IsValid()) << c.floorElasticity;
        EXPECT_NEAR(spit->Velocity().Length(), c.speedAfter, 1e-3f) << c.floorElasticity;
        EXPECT_NEAR(spit->Velocity().y, c.speedAfter, 1e-3f) << c.floorElasticity;
        world->Tick(); // the notice comes in the next state pass
        ASSERT_TRUE(alive.IsValid()) << c.floorElasticity;
        ASSERT_EQ(world->Sounds().size(), 1u) << c.floorElasticity;
        EXPECT_EQ(world->Sounds()[0].sound, &TolvekSpit::SplatSound());
        EXPECT_EQ(EffectWorld::NameOf(world->Sounds()[0].sound), "qvspit");
        EXPECT_TRUE(world->Sounds()[0].positional);
        EXPECT_EQ(world->Sounds()[0].power, 1.0f);
    }
}

// A touch without a bounce ends the hero's spit: one launched inside the floor touches it at once
// (the contact has no details) and is gone in the next state pass, without a splat. A spit flies
// through a thing that met it without exchange and kept the notice to itself.
TEST_F(SpitTest, ATouchWithoutBounceEndsTheHerosSpitButOnlyWhenItIsTold) {
    Open(FRAME_MS, true);
    auto* buried = new SaltSpit(Position(0.0f, 0.5f, 0.0f), Orientation(NORTH), NORTH * 10.0f,
                                HERO_SPIT_RANGE);
    world->ClearSounds();
    EXPECT_EQ(AgeAtDeletion(buried, 1.0f), FRAME_MS);
    EXPECT_TRUE(world->Sounds().empty());

    auto* ghost = NewStandInVillain("ghost", Position(0.0f, 30.0f, 20.0f), 3.0f);
    ghost->DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    auto* spit = new TolvekSpit(Position(0.0f, 30.0f, 0.0f), Orientation(NORTH), NORTH * 80.0f,
                                HERO_SPIT_RANGE);
    const Smart<Thing> alive(spit);
    for (int i = 0; i < 60; ++i)
        world->Tick();
    ASSERT_TRUE(alive.IsValid());
    ASSERT_FALSE(ghost->notices.empty());
    EXPECT_EQ(ghost->notices[0].kind, 1);
    EXPECT_EQ(ghost->notices[0].otherClass, TOLVEK_SPIT_CLASS_ID);
    EXPECT_EQ(spit->Velocity(), NORTH * 80.0f);
    EXPECT_GT(spit->GetPosition().z, 40.0f);
}

// A robot spit fired from inside a villain passes through it for 0.1 s; after that the two meet.
TEST_F(SpitTest, ARobotSpitMeetsNoVillainForItsFirstTenthOfASecond) {
    Open();
    auto* bug = NewStandInVillain("bug", MOUTH, 3.0f);
    bug->DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
    auto* spit = new RoboSpit(MOUTH, Orientation(NORTH), NORTH * 1.0f, HERO_SPIT_RANGE, 0);
    const int fired = spit->Created().Milliseconds();
    while (bug->notices.empty() && EffectWorld::Now() - fired < 1000)
        world->Tick();
    ASSERT_FALSE(bug->notices.empty());
    EXPECT_EQ(bug->notices[0].otherClass, ROBO_SPIT_CLASS_ID);
    // Told in the state pass after the first collision pass that lets them meet.
    EXPECT_GT(bug->notices[0].atMs - fired, 100);
    EXPECT_LE(bug->notices[0].atMs - fired, 100 + 2 * FRAME_MS);
    EXPECT_EQ(spit->States()->GetIntent().type, 1);
}

TEST_F(SpitTest, RoriroSpitsASlugOfItsOwnModel) {
    EXPECT_NE(&RoboSpit::Model(true), &RoboSpit::Model(false));
    EXPECT_NE(&TolvekSpit::Model(), &SaltSpit::Model());
}

} // namespace
