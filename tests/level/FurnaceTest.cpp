// The furnace: its flame 74 below and 4.4 ahead whichever way it faces, a zone with a fire for
// each furnace, and the chain that deletes them with it.
#include "PropTest.h"

#include "effects/Fire.h"
#include "level/Furnace.h"
#include "level/Zones.h"

namespace {

struct FurnaceTest : PropTest {
    void Open() {
        PropTest::Open(false);
        LoadFlameZoneParameters();
    }
};

// NORTH puts the flame 4.4 further north and 74 lower, SOUTH 4.4 south; the zone and its fire
// burn there.
TEST_F(FurnaceTest, TheFlameBurns74BelowAnd4Point4AheadOfTheFurnace) {
    Open();
    const struct {
        Direction facing;
        Vector offset;
    } cases[] = {
        {NORTH, Vector(0.0f, -74.0f, 4.4f)},
        {SOUTH, Vector(0.0f, -74.0f, -4.4f)},
        {EAST, Vector(4.4f, -74.0f, 0.0f)},
    };
    const Position at(30.0f, 160.0f, -20.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facing);
        auto* furnace = new Furnace(at, Orientation(c.facing));
        const Position flame = at + c.offset;
        EXPECT_LT((furnace->FlamePosition() - flame).Length(), 1e-4f);
        ASSERT_TRUE(furnace->Flame().IsValid());
        auto* zone = dynamic_cast<FlameZone*>(furnace->Flame().Get());
        EXPECT_EQ(zone->GetPosition(), furnace->FlamePosition());
        ASSERT_TRUE(zone->GetFire().IsValid());
        EXPECT_EQ(zone->GetFire()->GetPosition(), furnace->FlamePosition());
        delete furnace;
    }
}

// Three furnaces, three flames each with its fire; deleting one takes its zone and fire at once
// and leaves the others; a furnace whose zone went first is deleted without error.
TEST_F(FurnaceTest, EachFurnaceHasItsFlameAndTakesItAway) {
    Open();
    std::vector<Furnace*> furnaces;
    for (int i = 0; i < 3; ++i)
        furnaces.push_back(new Furnace(Position(100.0f * static_cast<float>(i), 100.0f, 0.0f),
                                       Orientation(NORTH)));
    world->Tick();
    EXPECT_EQ(CountOf<FlameZone>(), 3);
    EXPECT_EQ(CountOf<Fire>(), 3);
    const Smart<Thing> zone = furnaces[1]->Flame();
    const Smart<Thing> fire = dynamic_cast<FlameZone*>(zone.Get())->GetFire();
    delete furnaces[1];
    EXPECT_FALSE(zone.IsValid());
    EXPECT_FALSE(fire.IsValid());
    EXPECT_EQ(CountOf<FlameZone>(), 2);
    EXPECT_EQ(CountOf<Fire>(), 2);
    delete furnaces[0]->Flame().Get();
    EXPECT_EQ(CountOf<Fire>(), 1);
    delete furnaces[0];
    world->Tick();
    EXPECT_EQ(CountOf<FlameZone>(), 1);
}

} // namespace
