// Shrapnel and big shrapnel: the speed a burst gives a fragment, the fall of one made at rest, the
// visual the maker chooses, how long pieces last, and the big piece's bounces off furniture and
// players.
#include "EffectTest.h"

#include "effects/BigShrapnel.h"
#include "effects/Shrapnel.h"
#include "world/groups/ObjectGroups.h"
#include "render/models/Model.h"

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

using ShrapnelTest = EffectTest;

const Position BURST(0.0f, 10.0f, 0.0f);

// The maker's velocity plus a random part of the length of its square: 10 becomes 90 to 110; at
// rest a fragment only tumbles (at 10 radians a second) and falls straight down.
TEST_F(ShrapnelTest, AFragmentLeavesAtItsMakersSpeedSquaredAndOneAtRestFallsStraightDown) {
    Open();
    const Vector makers[] = {EAST * 10.0f, Vector(6.0f, 0.0f, 8.0f), UP * 10.0f, DOWN * 10.0f};
    for (const Vector& v : makers)
        for (int i = 0; i < 50; ++i) {
            auto* piece = new Shrapnel(BURST, v, i % 3);
            const float speed = piece->Velocity().Length();
            EXPECT_GE(speed, 90.0f - 1e-3f);
            EXPECT_LE(speed, 110.0f + 1e-3f);
            EXPECT_NEAR(piece->RotationalVelocity().Length(), 10.0f, 1e-3f);
            delete piece;
        }
    auto* still = new Shrapnel(BURST, NULLVECTOR, 0);
    EXPECT_EQ(still->Velocity(), NULLVECTOR);
    EXPECT_NEAR(still->RotationalVelocity().Length(), 10.0f, 1e-3f);
    for (int tick = 0; tick < 50; ++tick)
        world->Tick();
    EXPECT_EQ(still->GetPosition().x, BURST.x);
    EXPECT_EQ(still->GetPosition().z, BURST.z);
    EXPECT_LT(still->GetPosition().y, BURST.y - 1.0f);
    EXPECT_LT(still->Velocity().y, 0.0f);
}

// The maker's index is the visual shown, whichever fragment model was drawn.
TEST_F(ShrapnelTest, TheMakersIndexChoosesTheVisual) {
    Open();
    for (unsigned shown = 0; shown < 3; ++shown) {
        auto* small = new Shrapnel(BURST, EAST, static_cast<std::int32_t>(shown));
        auto* big = new BigShrapnel(BURST, Orientation(), NULLVECTOR, NULLVECTOR,
                                    static_cast<std::int32_t>(shown));
        for (VisibleThing* piece :
             {static_cast<VisibleThing*>(small), static_cast<VisibleThing*>(big)}) {
            ASSERT_EQ(piece->BaseModel().VisualCount(), 3u);
            for (unsigned v = 0; v < 3; ++v)
                EXPECT_EQ(piece->BaseModel().IsVisualShown(v), v == shown) << shown;
        }
        delete big;
        delete small;
    }
}

// A fragment lives 2.2, 2.6 or 2.9 s, a big piece 3.1, 3.3 or 3.5 s, each drawn at random; none
// outlives 3.5 s (and the frame that notices).
TEST_F(ShrapnelTest, EachPieceLivesOneOfItsThreeLifetimes) {
    Open();
    std::vector<Smart<Thing>> pieces;
    std::vector<std::vector<int>> lifetimes;
    for (int i = 0; i < 40; ++i) {
        pieces.emplace_back(new Shrapnel(BURST, EAST * 10.0f, 0));
        lifetimes.push_back({2200, 2600, 2900});
        pieces.emplace_back(new BigShrapnel(BURST, Orientation(), EAST, NULLVECTOR, 0));
        lifetimes.push_back({3100, 3300, 3500});
    }
    const int born = EffectWorld::Now();
    std::vector<int> ages(pieces.size(), -1);
    while (EffectWorld::Now() - born <= 3500 + FRAME_MS) {
        const int clock = EffectWorld::Now();
        world->Tick();
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (ages[i] < 0 && !pieces[i].IsValid()) ages[i] = clock - born;
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_GE(ages[i], 0) << "piece " << i << " outlived 3.5 s";
        int drawn = -1;
        for (int lifetime : lifetimes[i])
            if (ages[i] > lifetime && ages[i] <= lifetime + FRAME_MS) drawn = lifetime;
        EXPECT_GE(drawn, 0) << "piece " << i << " lived " << ages[i] << " ms";
        seen.insert(drawn);
    }
    EXPECT_EQ(seen, (std::set<int>{2200, 2600, 2900, 3100, 3300, 3500}));
}

// A big piece dropped on a bench bounces back up off its top; one thrown at a player knocks it
// away and is slowed by it.
TEST_F(ShrapnelTest, ABigPieceBouncesOffFurnitureAndPushesAPlayerInItsWay) {
    Open(FRAME_MS, true);
    AllFurniture* bench = nullptr;
    AllFurniture::InstanceList& furniture = AllFurniture::Instances();
    for (auto* m = furniture.HeadInScene(); m; m = furniture.Next(m))
        if (std::strcmp(AllFurniture::Of(m)->ItemClass().Name(), "GarageBench") == 0)
            bench = AllFurniture::Of(m);
    ASSERT_NE(bench, nullptr);
    // The top of the bench over its middle.
    Position top = bench->GetPosition() + UP * 200.0f;
    while (top.y > 0.0f && !bench->IsSphereViolation(top, 1.666f))
        top.y -= 0.25f;
    ASSERT_GT(top.y, 20.0f);
    auto* dropped = new BigShrapnel(top + UP * 10.0f, Orientation(), DOWN * 20.0f, NULLVECTOR, 0);
    bool bounced = false;
    for (int tick = 0; tick < 100 && !bounced; ++tick) {
        world->Tick();
        bounced = dropped->Velocity().y > 5.0f;
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(dropped->GetPosition().y, top.y - 1.0f);
    delete dropped;

    auto* player = new Bystander("player", Position(0.0f, 20.0f, 0.0f), 1.0f);
    auto* thrown =
        new BigShrapnel(Position(-10.0f, 20.0f, 0.0f), Orientation(), EAST * 40.0f, NULLVECTOR, 0);
    for (int tick = 0; tick < 30 && player->Velocity() == NULLVECTOR; ++tick)
        world->Tick();
    EXPECT_GT(player->Velocity().x, 5.0f);
    EXPECT_LT(thrown->Velocity().x, 40.0f - 5.0f);
}

} // namespace
