// The cheese: how a falling cheese counts its landings and settles, what starts the count again,
// where the resting cheese lies, and the modes it may be made in.
#include "EffectTest.h"

#include "effects/Cheese.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "testkit/standins/EffectStandIns.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using CheeseTest = EffectTest;

constexpr float DEGREE = std::numbers::pi_v<float> / 180.0f;

// The resting cheeses of the scene.
std::vector<Cheese*> Resting() {
    std::vector<Cheese*> resting;
    for (auto* m = Cheese::Instances().HeadInScene(); m; m = Cheese::Instances().Next(m))
        if (Cheese::Of(m)->States()->GetMotive().type == Cheese::RESTING)
            resting.push_back(Cheese::Of(m));
    return resting;
}

// Notices handed to a falling cheese one by one, as its state pass would: L a landing on level
// furniture (the surface below, its normal towards the cheese pointing up), W a wall, Sn a
// surface sloping by n degrees, M a contact with a thing that moves, X one whose other thing is
// gone. Four landings in a row settle it; anything else starts the count again.
TEST_F(CheeseTest, FourLandingsInARowSettleAFallingCheese) {
    Open();
    const struct {
        std::vector<std::string> notices;
        int settlesAt; // index of the notice; -1 never
    } cases[] = {
        {{"L", "L", "L", "L"}, 3},
        {{"L", "L", "W", "L", "L", "L"}, -1},
        {{"L", "L", "W", "L", "L", "L", "L"}, 6},
        {{"S9", "S9", "S9", "S9"}, 3},
        {{"S12", "S12", "S12", "S12", "S12", "S12", "S12", "S12"}, -1},
        {{"L", "S12", "L", "L", "L"}, -1},
        {{"L", "L", "L", "M", "L"}, -1},
        {{"L", "L", "L", "X", "L", "L", "L", "L"}, 7},
    };
    auto* dome = NewStandInDome(Position(0.0f, -100.0f, 100.0f), 50.0f);
    auto* mover = NewStandInVillain("mover", Position(100.0f, 50.0f, 0.0f), 2.0f);
    auto* gone = NewStandInVillain("gone", Position(-100.0f, 50.0f, 0.0f), 2.0f);
    const Smart<Thing> goneHandle(gone);
    delete gone;
    for (const auto& c : cases) {
        const Position where(0.0f, 30.0f, 0.0f);
        auto* cheese = new Cheese(where, Orientation(EAST), Cheese::FALLING);
        const Smart<Thing> falling(cheese);
        world->Tick(); // the falling motive begins
        int settled = -1, inARow = 0;
        for (std::size_t i = 0; i < c.notices.size() && settled < 0; ++i) {
            const std::string& n = c.notices[i];
            BumpInfo bump;
            bump.kind = 0;
            bump.other = n == "M" ? Smart<Thing>(mover) : n == "X" ? goneHandle : Smart<Thing>(dome);
            float slope = 0.0f;
            if (n == "W") slope = 90.0f * DEGREE;
            if (n[0] == 'S') slope = std::stof(n.substr(1)) * DEGREE;
            // The normal from the surface towards the cheese, as the cheese is told it, reversed.
            bump.normal = Direction(Vector(std::sin(slope), -std::cos(slope), 0.0f));
            CharacterStates& states = *cheese->States();
            states.SetHandlerContext(BUMP_HANDLER_FLAG);
            cheese->BumpHandler(states, bump);
            states.SetHandlerContext(0);
            if (states.DeleteRequested()) settled = static_cast<int>(i);
            const bool landing = n == "L" || (n[0] == 'S' && slope < 10.0f * DEGREE);
            inARow = landing ? inARow + 1 : 0;
            EXPECT_EQ(cheese->hits, inARow) << i;
        }
        EXPECT_EQ(settled, c.settlesAt) << c.notices.size();
        if (settled >= 0) {
            ASSERT_EQ(Resting().size(), 1u);
            Cheese* rest = Resting()[0];
            Position lowered = cheese->GetPosition();
            lowered -= Vector(0.0f, static_cast<float>(cheeseParameters.radius) - 0.55f, 0.0f);
            EXPECT_EQ(rest->GetPosition(), lowered);
            EXPECT_EQ(rest->GetOrientation().forward, NORTH);
        }
        world->Tick();
        EXPECT_EQ(falling.IsValid(), settled < 0);
        for (Cheese* rest : Resting())
            delete rest;
        if (falling.IsValid()) delete cheese;
    }
}

// Dropped on the level top of a dome, a cheese bounces and settles at its fourth landing; on its
// side where it slopes by 12 degrees, it bounces and slides away and never settles. A cheese made
// at rest stays where it is put, facing as it was put.
TEST_F(CheeseTest, ACheeseSettlesOnALevelSurfaceAndNeverOnASlope) {
    const struct {
        float slopeDegrees;
        bool settles;
    } cases[] = {{0.0f, true}, {12.0f, false}};
    for (const auto& c : cases) {
        Open();
        auto* dome = NewStandInDome(Position(0.0f, -200.0f, 0.0f), 200.0f);
        const Position top = SurfaceAt(*dome, c.slopeDegrees * DEGREE);
        auto* cheese = new Cheese(top + UP * 10.0f, Orientation(WEST), Cheese::FALLING);
        const Smart<Cheese> falling(cheese);
        int most = 0;
        Position last;
        while (falling.IsValid() && EffectWorld::Now() < 10000) {
            last = cheese->GetPosition();
            world->Tick();
            if (falling.IsValid()) most = std::max(most, cheese->hits);
        }
        if (!c.settles) {
            EXPECT_TRUE(falling.IsValid());
            EXPECT_LT(most, Cheese::LANDINGS_TO_SETTLE);
            EXPECT_TRUE(Resting().empty());
            continue;
        }
        ASSERT_FALSE(falling.IsValid());
        EXPECT_EQ(most, Cheese::LANDINGS_TO_SETTLE - 1);
        ASSERT_EQ(Resting().size(), 1u);
        Cheese* rest = Resting()[0];
        EXPECT_EQ(rest->GetOrientation().forward, NORTH);
        const float lowered = static_cast<float>(cheeseParameters.radius) - 0.55f;
        EXPECT_NEAR(rest->GetPosition().y, top.y + static_cast<float>(cheeseParameters.radius) - lowered, 0.5f);
        const Position restsAt = rest->GetPosition();
        for (int i = 0; i < 100; ++i)
            world->Tick();
        EXPECT_EQ(rest->GetPosition(), restsAt);
        EXPECT_EQ(rest->MotionLocks() & 7, 7);
    }

    Open();
    auto* put = new Cheese(Position(0.0f, 30.0f, 0.0f), Orientation(EAST), Cheese::RESTING);
    for (int i = 0; i < 100; ++i)
        world->Tick();
    EXPECT_EQ(put->GetPosition(), Position(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(put->GetOrientation().forward, EAST);
}

TEST_F(CheeseTest, ACheeseInAnotherModeIsFatal) {
    Open();
    for (int mode : {2, -1})
        EXPECT_EXIT(new Cheese(Position(), Orientation(NORTH), mode), testing::ExitedWithCode(1),
                    FATAL + "Cheese constructed with illegal parameter\n");
}

} // namespace
