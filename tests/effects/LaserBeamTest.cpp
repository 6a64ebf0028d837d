// Davur's laser beam: its flight, and the fires it leaves where it strikes a wall, furniture or
// the hero, one for every notice of its last dispatch.
#include "EffectTest.h"

#include "effects/Fire.h"
#include "effects/LaserBeam.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "rooms/Furniture.h"
#include "testkit/standins/EffectStandIns.h"

#include <bit>
#include <cmath>

namespace {

using LaserBeamTest = EffectTest;

const Position GUN(0.0f, 20.0f, 0.0f);

// The fires of the scene.
std::vector<Fire*> Fires() {
    std::vector<Fire*> fires;
    for (auto* m = Fire::Instances().HeadInScene(); m; m = Fire::Instances().Next(m))
        fires.push_back(Fire::Of(m));
    return fires;
}

float LifetimeOf(const Fire& fire) {
    return std::bit_cast<float>(fire.States()->GetIntent().args.value);
}

// Flies until the beam is gone or the limit (ms); its last place.
Position FlyOut(EffectWorld& world, LaserBeam* beam, int limitMs) {
    const Smart<Thing> alive(beam);
    Position last = beam->GetPosition();
    while (alive.IsValid() && EffectWorld::Now() < limitMs) {
        last = beam->GetPosition();
        world.Tick();
    }
    return last;
}

// A beam that touches nothing flies on at its speed for ever, turning never.
TEST_F(LaserBeamTest, ABeamThatTouchesNothingFliesOnForEver) {
    Open(100);
    auto* beam = new LaserBeam(GUN, Orientation(Direction(Vector(1.0f, 0.5f, 2.0f))), 60.0f);
    const Smart<Thing> alive(beam);
    const Vector velocity = beam->Velocity();
    EXPECT_NEAR(velocity.Length(), 60.0f, 1e-4f);
    while (EffectWorld::Now() < 60000) {
        world->Tick();
        ASSERT_TRUE(alive.IsValid());
        EXPECT_EQ(beam->Velocity(), velocity);
        EXPECT_EQ(beam->RotationalVelocity(), NULLVECTOR);
    }
    EXPECT_TRUE(Fires().empty());
}

// Into the ceiling and into a piece of furniture: rooms and furniture meet the beam without a
// bounce, so the notice has no point; the 5-s fire burns still where the beam was, at what it
// struck, never at the origin.
TEST_F(LaserBeamTest, AWallFireBurnsWhereTheBeamStruckNeverAtTheOrigin) {
    Open(FRAME_MS, true);
    AllFurniture* piece = AllFurniture::Of(AllFurniture::Instances().HeadInScene());
    ASSERT_NE(piece, nullptr);
    const Position aims[] = {GUN + UP * 10.0f, piece->GetPosition() + UP * 5.0f};
    for (const Position& aim : aims) {
        for (Fire* fire : Fires())
            delete fire;
        auto* beam = new LaserBeam(GUN, Orientation(Direction(aim - GUN)), 80.0f);
        const Smart<Thing> alive(beam);
        const Position last = FlyOut(*world, beam, EffectWorld::Now() + 5000);
        ASSERT_FALSE(alive.IsValid());
        const std::vector<Fire*> fires = Fires();
        ASSERT_EQ(fires.size(), 1u);
        EXPECT_GT((fires[0]->GetPosition() - Position()).Length(), 10.0f);
        EXPECT_LT((fires[0]->GetPosition() - last).Length(), 80.0f * 0.011f);
        EXPECT_EQ(LifetimeOf(*fires[0]), LASER_WALL_FIRE);
        EXPECT_EQ(fires[0]->Velocity(), NULLVECTOR);
    }
}

// Into the hero: a bounce with details, so a 10-s fire at the contact point, drifting back the
// way the beam was pushed (the reverse of its normal, which points at the hero, times the
// impulse).
TEST_F(LaserBeamTest, AHeroFireDriftsBackTheWayTheBeamWasPushed) {
    Open();
    auto* hero = NewStandInHero("hero", GUN + NORTH * 30.0f, 2.25f);
    hero->DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
    auto* beam = new LaserBeam(GUN, Orientation(NORTH), 80.0f);
    FlyOut(*world, beam, EffectWorld::Now() + 2000);
    ASSERT_EQ(hero->notices.size(), 1u);
    const StandInNotice& hit = hero->notices[0];
    EXPECT_EQ(hit.kind, 0);
    EXPECT_EQ(hit.otherClass, LASER_BEAM_CLASS_ID);
    const std::vector<Fire*> fires = Fires();
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(LifetimeOf(*fires[0]), LASER_HIT_FIRE);
    // Each side is told the normal towards the other: the hero's is the beam's reversed.
    EXPECT_EQ(fires[0]->Velocity(), hit.normal * hit.impulse);
    EXPECT_GT(hit.impulse, 0.0f);
    EXPECT_LT(fires[0]->Velocity().z, 0.0f); // back towards the gun
    Position point = fires[0]->GetPosition();
    EXPECT_NEAR(point.z, hit.point.z, 1.0f); // the fire has drifted for a frame at most
}

// Each notice of the beam's last dispatch makes its fire; the beam ends after them.
TEST_F(LaserBeamTest, EveryNoticeOfTheLastDispatchMakesAFire) {
    Open();
    auto* beam = new LaserBeam(GUN, Orientation(NORTH), 80.0f);
    const Smart<Thing> alive(beam);
    BumpInfo wall;
    wall.kind = 1;
    BumpInfo hero;
    hero.kind = 0;
    hero.contactPoint = GUN + NORTH * 2.0f;
    hero.normal = NORTH;
    hero.impulse = 3.0f;
    CharacterStates& states = *beam->States();
    states.SetHandlerContext(BUMP_HANDLER_FLAG);
    for (const BumpInfo* notice : {&wall, &hero, &wall})
        beam->BumpHandler(states, *notice);
    states.SetHandlerContext(0);
    const std::vector<Fire*> fires = Fires();
    ASSERT_EQ(fires.size(), 3u);
    EXPECT_EQ(fires[0]->GetPosition(), GUN);
    EXPECT_EQ(LifetimeOf(*fires[0]), LASER_WALL_FIRE);
    EXPECT_EQ(fires[1]->GetPosition(), GUN + NORTH * 2.0f);
    EXPECT_EQ(fires[1]->Velocity(), SOUTH * 3.0f);
    EXPECT_EQ(LifetimeOf(*fires[1]), LASER_HIT_FIRE);
    EXPECT_EQ(fires[2]->GetPosition(), GUN);
    world->Tick();
    EXPECT_FALSE(alive.IsValid());
}

} // namespace
