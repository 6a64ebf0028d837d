// The stinkulator's glob: its growth and shrinking, its contacts with the room and the hero.
#include "WeaponTest.h"

#include "data/collision/Proxy.h"
#include "effects/Explosion.h"
#include "effects/Glob.h"
#include "framework/states/BumpInfo.h"
#include "render/models/Model.h"
#include "rooms/Room.h"

#include <cmath>

namespace {

using GlobTest = WeaponTest;

const Position THROWN(0.0f, 60.0f, 0.0f);

// Model, sphere and mass agree with the size at every tick: 0 to 6 in 0.2-s steps, then down
// again one step every 15 s; it is gone after about 106.4 s.
TEST_F(GlobTest, ItGrowsInSevenStepsThenShrinksAndGoes) {
    Open(100);
    auto* glob = new Glob(THROWN, NULLVECTOR);
    ASSERT_EQ(glob->BaseModel().VisualCount(), 7u);
    const int born = static_cast<int>(glob->Created().Milliseconds());
    Smart<Thing> alive(glob);
    std::vector<int> sizes;
    int grown = -1;
    while (alive.IsValid() && EffectWorld::Now() - born < 120000) {
        const int clock = EffectWorld::Now();
        world->Tick();
        if (!alive.IsValid()) {
            const int age = clock - born;
            EXPECT_GT(age, 106400);
            EXPECT_LE(age, 106400 + 14 * 100);
            break;
        }
        const int size = glob->Size();
        ASSERT_GE(size, 0);
        EXPECT_EQ(glob->BaseProxy().Radius(), Glob::RADII[size]);
        EXPECT_EQ(glob->Mass(), Glob::MASSES[size]);
        for (unsigned v = 0; v < 7; ++v)
            ASSERT_EQ(glob->BaseModel().IsVisualShown(v), v == static_cast<unsigned>(size));
        if (sizes.empty() || sizes.back() != size) sizes.push_back(size);
        if (size == 6 && grown < 0) grown = EffectWorld::Now() - born;
    }
    EXPECT_FALSE(alive.IsValid());
    EXPECT_EQ(sizes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_GE(grown, 1200);
    EXPECT_LE(grown, 1200 + 7 * 100);
}

// It is pushed north all its life; its tumble and its drag are set once.
TEST_F(GlobTest, ItIsPushedNorth) {
    Open();
    auto* glob = new Glob(THROWN, NULLVECTOR);
    EXPECT_NEAR(glob->RotationalVelocity().Length(), 6.66f, 1e-4f);
    TickFor(1.0f);
    EXPECT_GT(glob->Velocity().z, 0.0f);
    EXPECT_EQ(glob->Velocity().x, 0.0f);
    EXPECT_EQ(glob->Velocity().y, 0.0f);
}

// A room contact whose direction points almost due north (z above 0.95) ends it; exactly 0.95 or
// less leaves it. A contact without details is the room's NORTH turned towards the glob (the
// room is always the first of the pair): it leaves it.
TEST_F(GlobTest, ARoomContactFacingNorthEndsIt) {
    struct Case {
        const char* what;
        Direction normal;
        bool ends;
    };
    Direction exactly(0.0f, std::sqrt(1.0f - 0.95f * 0.95f), 0.95f);
    ASSERT_EQ(exactly.z, 0.95f);
    const Case cases[] = {
        {"z exactly 0.95", exactly, false},
        {"z above 0.95", Direction(0.0f, 0.3f, 0.96f), true},
        {"due north", NORTH, true},
        {"without details", BumpInfo().normal.Opposite(), false},
        {"the floor", UP, false},
        {"due south", SOUTH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(FRAME_MS, true);
        ASSERT_NE(world->GetRoom(), nullptr);
        auto* glob = new Glob(THROWN, NULLVECTOR);
        world->Tick();
        BumpInfo bump;
        bump.normal = c.normal;
        bump.other = Smart<Thing>(world->GetRoom());
        bump.otherClass = world->GetRoom()->ItemClass();
        Smart<Thing> alive(glob);
        glob->QueueBump(bump);
        world->Tick();
        EXPECT_EQ(alive.IsValid(), !c.ends);
    }
}

// On the hero it splats and lives on; on a hero with a lit match it blows up, blast radius 35 x
// its size, with the glob's sound.
TEST_F(GlobTest, OnTheHeroItSplatsOrBlowsUpAtALitMatch) {
    struct Case {
        const char* what;
        std::int32_t intent;
        float growFor; // seconds
        int size;
        bool blows;
    };
    const Case cases[] = {
        {"no match, size 0", 1, 0.0f, 0, false},
        {"an unlit match, size 6", 4, 1.5f, 6, false},
        {"a lit match, size 0", 5, 0.0f, 0, true},
        {"a lit match, size 6", 5, 1.5f, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        auto* hero = NewHeroStandIn("hero", THROWN + EAST * 300.0f, c.intent);
        auto* bystander = NewGoodBugStandIn("bystander", THROWN + WEST * 100.0f);
        auto* glob = new Glob(THROWN, NULLVECTOR);
        world->Tick();
        TickFor(c.growFor);
        ASSERT_EQ(glob->Size(), c.size);
        bystander->SetVelocity(NULLVECTOR, NULLVECTOR);
        bystander->SetPlacement(glob->GetPosition() + WEST * 100.0f, Orientation(NORTH));
        BumpInfo bump;
        bump.other = Smart<Thing>(hero);
        bump.otherClass = hero->ItemClass();
        Smart<Thing> alive(glob);
        world->ClearSounds();
        for (int contact = 0; contact < 2 && alive.IsValid(); ++contact) {
            glob->QueueBump(bump);
            world->Tick();
        }
        EXPECT_EQ(alive.IsValid(), !c.blows);
        EXPECT_EQ(Played("QVS_GLOBCOLID01"), c.blows ? 0 : 2);
        EXPECT_EQ(Played("mort_expld01"), c.blows ? 1 : 0);
        EXPECT_EQ(Explosion::Instances().CountInScene(), c.blows ? 1 : 0);
        // The blast's reach: 210 pushes a bug 100 away by 10 x 210^2 / 100^2.
        const float push = c.blows && c.size > 0 ? 10.0f * 210.0f * 210.0f / (100.0f * 100.0f) : 0;
        EXPECT_NEAR(bystander->Velocity().Length(), push, 1e-2f);
    }
}

} // namespace
