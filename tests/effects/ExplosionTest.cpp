// Explosions: the push of the players about them, the blast of each maker, how long a flash
// lasts, the nuclear flash that neither pushes nor sounds, and the zapper's volley.
#include "EffectTest.h"

#include "audio/sound/SpacialSound.h"
#include "effects/Explosion.h"
#include "effects/MultipleExplosion.h"
#include "effects/NuclearExplosion.h"
#include "framework/states/CharacterStates.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

using ExplosionTest = EffectTest;

const Position CENTRE(0.0f, 10.0f, 0.0f);

void ExpectNear(const Vector& actual, const Vector& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// 10 x r^2 / d^2 away from the flash, inside the radius only; straight up by 1000 on its point.
TEST_F(ExplosionTest, PlayersAreKnockedAwayByTheInverseSquareOfTheirDistance) {
    Open();
    const struct {
        float radius;
        Vector offset;
        Vector impulse;
    } cases[] = {
        {10.0f, EAST * 2.0f, EAST * 250.0f},
        {10.0f, WEST * 5.0f, WEST * 40.0f},
        {10.0f, Vector(3.0f, 0.0f, 4.0f), Vector(0.6f, 0.0f, 0.8f) * 40.0f},
        {10.0f, DOWN * 9.99f, DOWN * (1000.0f / 99.8001f)}, // just inside: 10.0
        {10.0f, NORTH * 10.0f, NULLVECTOR},                 // at the rim
        {10.0f, SOUTH * 12.0f, NULLVECTOR},
        {10.0f, NULLVECTOR, UP * 1000.0f}, // on the flash's point
        {25.0f, NULLVECTOR, UP * 1000.0f},
        {0.0f, EAST * 2.0f, NULLVECTOR},
        {0.0f, NULLVECTOR, NULLVECTOR},
        {-5.0f, EAST * 2.0f, NULLVECTOR},
    };
    for (const auto& c : cases) {
        auto* player = new Bystander("player", CENTRE + c.offset, 1.0f);
        auto* flash = new Explosion(CENTRE, c.radius, BLAST_NONE);
        ExpectNear(player->impulse, c.impulse, 1e-3f);
        delete flash;
        delete player;
    }
}

// The push is an impulse: a player four times as heavy leaves at a quarter of the speed.
TEST_F(ExplosionTest, AHeavyPlayerIsMovedLessThanALightOne) {
    Open();
    auto* light = new Bystander("light", CENTRE + EAST * 5.0f, 1.0f);
    auto* heavy = new Bystander("heavy", CENTRE + WEST * 5.0f, 4.0f);
    new Explosion(CENTRE, 10.0f, BLAST_NONE);
    world->Tick();
    ExpectNear(light->Velocity(), EAST * 40.0f, 1e-4f);
    ExpectNear(heavy->Velocity(), WEST * 10.0f, 1e-4f);
}

// Each maker's blast, played at the flash's place at full power; index 0 is silence.
TEST_F(ExplosionTest, EachIndexPlaysItsMakersBlast) {
    Open();
    const struct {
        std::int32_t index;
        const char* file; // null: silence
        int group;
    } cases[] = {
        {BLAST_NONE, nullptr, 0},
        {BLAST_BUCKY_BUG, "bks_expld01", 20},
        {BLAST_STAT_SPITTER, "ssps_dft01", 28},
        {BLAST_ATTACK_SPITTER, "asps_shot01", 24},
        {BLAST_ZAPPER, "zps_dft03", 32},
        {BLAST_MORTAR, "mort_expld01", 13},
        {BLAST_MATCH, "Qvs_matchlight01", 12},
        {BLAST_GLOB, "mort_expld01", 17},
    };
    for (const auto& c : cases) {
        world->ClearSounds();
        auto* flash = new Explosion(CENTRE, 0.0f, c.index);
        if (!c.file) {
            EXPECT_TRUE(world->Sounds().empty());
            EXPECT_EQ(Explosion::BlastSound(c.index), nullptr);
            EXPECT_TRUE(flash->HeldSound().IsEmpty());
            continue;
        }
        ASSERT_EQ(world->Sounds().size(), 1u) << c.index;
        const EffectWorld::Played& played = world->Sounds()[0];
        EXPECT_EQ(played.sound, Explosion::BlastSound(c.index));
        EXPECT_EQ(EffectWorld::NameOf(played.sound), c.file);
        EXPECT_EQ(Explosion::BlastSound(c.index)->Group(), c.group) << c.file;
        EXPECT_GT(Explosion::BlastSound(c.index)->GetDuration(), 0.0f) << c.file; // in the tree
        EXPECT_TRUE(played.positional);
        EXPECT_EQ(played.loop, 0);
        EXPECT_EQ(played.power, 1.0f);
    }
}

TEST_F(ExplosionTest, AnIndexOutsideTheTableIsFatal) {
    Open();
    for (int index : {-1, BLAST_SOUND_COUNT})
        EXPECT_EXIT(new Explosion(CENTRE, 10.0f, index), testing::ExitedWithCode(1),
                    FATAL + "bad Explosion sound index: " + std::to_string(index) + "\n");
}

// A flash lasts its animation, eleven pictures (1.375 s) or the nuclear eight (1.0 s); the
// nuclear one pushes nobody and is silent.
TEST_F(ExplosionTest, AFlashLastsItsAnimationAndTheNuclearOneNeitherPushesNorSounds) {
    Open();
    auto* player = new Bystander("player", CENTRE + EAST * 2.0f, 1.0f);
    auto* nuclear = new NuclearExplosion(CENTRE);
    EXPECT_EQ(player->impulse, NULLVECTOR);
    EXPECT_TRUE(world->Sounds().empty());
    const struct {
        Thing* flash;
        int ms;
    } cases[] = {{nuclear, 1000}, {new Explosion(CENTRE, 0.0f, BLAST_NONE), 1375}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.flash->States()->GetAction().type, 0);
        const int age = AgeAtDeletion(c.flash);
        EXPECT_GT(age, c.ms);
        EXPECT_LE(age, c.ms + FRAME_MS);
    }
}

// A volley: the first flash at the point, with the radius and sound; then flashes a fifth of the
// radius about it, full or silent, each living its whole animation; the agent is gone at 3.5 s.
TEST_F(ExplosionTest, AVolleyScattersWholeFlashesAboutItsPointFor3Point5Seconds) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Open(FRAME_MS, false, seed);
        auto* volley = new MultipleExplosion(CENTRE, 25.0f, BLAST_ZAPPER);
        const Smart<Thing> agent(volley);
        const int born = volley->Created().Milliseconds();
        std::map<std::int32_t, Smart<Thing>> flashes;
        std::map<std::int32_t, int> created, ages;
        int sounds = 0, agentAge = -1;
        const auto look = [&](int clock) {
            Explosion::InstanceList& list = Explosion::Instances();
            for (auto* m = list.HeadInScene(); m; m = list.Next(m)) {
                Explosion* flash = Explosion::Of(m);
                if (flashes.count(flash->Serial())) continue;
                flashes[flash->Serial()] = Smart<Thing>(flash);
                created[flash->Serial()] = flash->Created().Milliseconds();
                const float d = (flash->GetPosition() - CENTRE).Length();
                EXPECT_LE(d, 5.0f + 1e-3f) << "seed " << seed;
            }
            for (auto& [serial, handle] : flashes)
                if (!handle.IsValid() && !ages.count(serial))
                    ages[serial] = clock - created[serial];
            for (const EffectWorld::Played& p : world->Sounds()) {
                EXPECT_EQ(p.sound, Explosion::BlastSound(BLAST_ZAPPER));
                ++sounds;
            }
            world->ClearSounds();
        };
        look(EffectWorld::Now());
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes.begin()->second->GetPosition(), CENTRE);
        EXPECT_EQ(sounds, 1);
        while (EffectWorld::Now() - born < 5500) {
            const int clock = EffectWorld::Now();
            world->Tick();
            if (agentAge < 0 && !agent.IsValid()) agentAge = clock - born;
            look(clock);
        }
        EXPECT_GT(agentAge, 3500);
        EXPECT_LE(agentAge, 3500 + FRAME_MS);
        // About three a period of 1.1 s, about half of them full.
        EXPECT_GE(flashes.size(), 7u) << "seed " << seed;
        EXPECT_LE(flashes.size(), 13u) << "seed " << seed;
        EXPECT_GE(sounds, 2) << "seed " << seed;
        EXPECT_LT(sounds, static_cast<int>(flashes.size())) << "seed " << seed;
        ASSERT_EQ(ages.size(), flashes.size());
        for (const auto& [serial, age] : ages) {
            EXPECT_GT(age, 1375) << "seed " << seed;
            EXPECT_LE(age, 1375 + FRAME_MS) << "seed " << seed;
        }
    }
}

} // namespace
