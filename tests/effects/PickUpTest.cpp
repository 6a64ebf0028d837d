// What the hero picks up: the zing and the buzz (launch, release sound, lift, lifetime), the salt
// pile (it never moves), and the food (its kinds, its picture step and the tick's call).
#include "EffectTest.h"

#include "audio/sound/SpacialSound.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/BinaryFileStream.h"
#include "data/files/GameData.h"
#include "effects/AnimatedSprite.h"
#include "effects/Buzz.h"
#include "effects/Food.h"
#include "effects/SaltPile.h"
#include "effects/Zing.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "render/images/RenderImage.h"
#include "testkit/standins/EffectStandIns.h"
#include "world/tick/TickHooks.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

namespace {

using PickUpTest = EffectTest;

const Position BUG(0.0f, 20.0f, 0.0f);

// Reads the block from a scratch tree holding the record, runs the body, then reads the game's
// own block again.
template <class Record>
void WithBlock(const char* name, const Record& record, const std::function<void()>& load,
               const std::function<void()>& body) {
    namespace fs = std::filesystem;
    const fs::path exe = fs::current_path();
    const fs::path scratch = fs::path(testing::TempDir()) / "pickup-tree";
    fs::create_directories(scratch / "Exe");
    fs::create_directories(scratch / "Control");
    {
        BinaryFileOutStream out((scratch / "Control" / (std::string(name) + ".con")).string(),
                                BinaryFileStream::SMALLEST);
        out.Write(&record, sizeof record);
    }
    fs::current_path(scratch / "Exe");
    load();
    fs::current_path(exe);
    body();
    load();
}

// Released facing NORTH, a zing moves at (0, rise, launchSpeed); facing DOWN, a buzz rises at
// lift - launch speed. Each plays its release sound once, at its place, at full power.
TEST_F(PickUpTest, APowerUpIsThrownAlongTheBugsFacingWithALift) {
    Open();
    const struct {
        bool zing;
        Direction facing;
        Vector velocity;
        const char* sound;
    } cases[] = {
        {true, NORTH, Vector(0.0f, zingParameters.rise, zingParameters.launchSpeed), "zgs_rlse04"},
        {true, DOWN, Vector(0.0f, zingParameters.rise - zingParameters.launchSpeed, 0.0f),
         "zgs_rlse04"},
        {false, DOWN, Vector(0.0f, buzzParameters.buzzLift - buzzParameters.buzzLaunchSpeed, 0.0f),
         "zgs_release02"},
        {false, EAST,
         Vector(buzzParameters.buzzLaunchSpeed, buzzParameters.buzzLift, 0.0f), "zgs_release02"},
    };
    for (const auto& c : cases) {
        world->ClearSounds();
        MovingThing* thrown = c.zing ? static_cast<MovingThing*>(new Zing(BUG, c.facing))
                                     : static_cast<MovingThing*>(new Buzz(BUG, c.facing));
        EXPECT_EQ(thrown->Velocity(), c.velocity) << c.sound;
        EXPECT_EQ(thrown->RotationalVelocity(), NULLVECTOR);
        EXPECT_EQ(thrown->GetOrientation().forward, NORTH);
        ASSERT_EQ(world->Sounds().size(), 1u);
        EXPECT_EQ(EffectWorld::NameOf(world->Sounds()[0].sound), c.sound);
        EXPECT_TRUE(world->Sounds()[0].positional);
        EXPECT_EQ(world->Sounds()[0].power, 1.0f);
    }
    // Only the releases: nothing more is heard while they float.
    world->ClearSounds();
    for (int i = 0; i < 50; ++i)
        world->Tick();
    EXPECT_TRUE(world->Sounds().empty());
}

// Every tick, before the velocities are worked out, each has its lift pushing it up, and its
// picture animation runs under it for its whole life.
TEST_F(PickUpTest, APowerUpIsLiftedEveryTickAndKeepsItsAnimationGoing) {
    Open();
    static Zing* zing;
    static Buzz* buzz;
    static int lifted;
    zing = new Zing(BUG, NORTH);
    buzz = new Buzz(BUG + EAST * 20.0f, NORTH);
    lifted = 0;
    TheTickHooks().observe = [](TickStep step, const Thing*) {
        if (step != TickStep::FORCES) return;
        EXPECT_EQ(zing->force, UP * zingParameters.rise);
        EXPECT_EQ(buzz->force, UP * buzzParameters.buzzLift);
        ++lifted;
    };
    for (int i = 0; i < 300; ++i) {
        world->Tick();
        EXPECT_EQ(zing->States()->GetAction().type, 0);
        EXPECT_EQ(buzz->States()->GetAction().type, 0);
    }
    TheTickHooks().observe = nullptr;
    EXPECT_EQ(lifted, 300);
    EXPECT_EQ(Zing::SpriteAction().Animation(), &Zing::Sprite().animation);
    EXPECT_EQ(Buzz::SpriteAction().Animation(), &Buzz::Sprite().animation);
    EXPECT_EQ(Zing::Sprite().animation.Steps(), 10u);
    EXPECT_EQ(Buzz::Sprite().animation.Steps(), 1u);
}

// Each lasts its block's lifetime, ending with the picture cycle that runs at that time; with a
// lifetime of 0 it never ends by itself.
TEST_F(PickUpTest, AnUntakenPowerUpVanishesAfterItsLifetimeUnlessThatIsZero) {
    Open(50);
    const int zingMs = static_cast<int>(zingParameters.lifetime * 1000.0f);
    const int buzzMs = static_cast<int>(buzzParameters.buzzLifetime * 1000.0f);
    ASSERT_GT(zingMs, 0);
    ASSERT_GT(buzzMs, 0);
    const std::vector<int> ages = AgesAtDeletion({new Zing(BUG, NORTH), new Buzz(BUG, NORTH)}, 20.0f);
    EXPECT_GT(ages[0], zingMs);
    EXPECT_LE(ages[0], zingMs + 1250 + 2 * 50);
    EXPECT_GT(ages[1], buzzMs);
    EXPECT_LE(ages[1], buzzMs + 125 + 2 * 50);

    ZingParameters zing = zingParameters;
    zing.lifetime = 0.0f;
    BuzzParameters buzz = buzzParameters;
    buzz.buzzLifetime = 0.0f;
    WithBlock("zing", zing, Zing::LoadParameters, [&] {
        WithBlock("buzz", buzz, Buzz::LoadParameters, [&] {
            EXPECT_EQ(Zing::FloatIntent().DurationSeconds(), 0.0f);
            const std::vector<int> never =
                AgesAtDeletion({new Zing(BUG, NORTH), new Buzz(BUG, NORTH)}, 60.0f);
            EXPECT_EQ(never, (std::vector<int>{-1, -1}));
        });
    });
    EXPECT_EQ(Zing::FloatIntent().DurationSeconds(), zingParameters.lifetime);
    EXPECT_GT(zingParameters.lifetime, 0.0f);
}

// A ball thrown at a pile meets it; the pile stays exactly where it was put, facing as it
// was, and so do piles placed on top of one another.
TEST_F(PickUpTest, ASaltPileHitByABallStaysExactlyInPlace) {
    Open();
    const Position spot(0.0f, 20.0f, 0.0f);
    const Orientation facing(Direction(Vector(1.0f, 0.0f, 1.0f)));
    auto* pile = new SaltPile(spot, facing);
    auto* twin = new SaltPile(spot + EAST * 2.0f, facing);
    auto* ball = NewStandInVillain("ball", spot + WEST * 20.0f, 2.0f);
    ball->SetMass(5.0f);
    ball->DeclareCollisionClass(ALL_POWER_UPS_CLASS_ID, 0, true);
    ball->SetVelocity(EAST * 40.0f, NULLVECTOR);
    for (int i = 0; i < 100; ++i) {
        world->Tick();
        EXPECT_EQ(pile->GetPosition(), spot);
        EXPECT_EQ(pile->GetOrientation().forward, facing.forward);
        EXPECT_EQ(pile->Velocity(), NULLVECTOR);
        EXPECT_EQ(twin->GetPosition(), spot + EAST * 2.0f);
    }
    ASSERT_FALSE(ball->notices.empty());
    EXPECT_EQ(ball->notices[0].kind, 0);
    EXPECT_LT(ball->Velocity().x, 40.0f); // it gave up some of its speed, the pile took none
}

// The picture of a cycle of n steps: 0 at every whole cycle, never n.
TEST(FoodStepTest, ThePictureFollowsTheClockAndStartsAgainAtEachCycle) {
    const struct {
        int clockMs;
        unsigned n;
        int cycleMs;
        unsigned step;
    } cases[] = {
        {0, 6, 750, 0},      {750, 6, 750, 0},     {1500, 6, 750, 0},    {750000, 6, 750, 0},
        {124, 6, 750, 0},    {125, 6, 750, 1},     {749, 6, 750, 5},     {1499, 6, 750, 5},
        {625, 5, 625, 0},    {624, 5, 625, 4},     {2147482500, 5, 625, 0}, {376, 5, 625, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Food::StepAt(c.clockMs, c.n, c.cycleMs), c.step) << c.clockMs;
    for (int ms = 0; ms < 5000; ++ms) {
        EXPECT_LT(Food::StepAt(ms, 6, 750), 6u);
        EXPECT_LT(Food::StepAt(ms, 5, 625), 5u);
    }
}

// In the game's tick the render pass shows each loaded kind's picture for the clock it draws at;
// the kinds whose pictures are not loaded are left alone (they would be fatal to animate). Food
// holds no state and never ends by itself.
TEST_F(PickUpTest, TheRenderPassAnimatesTheLoadedFoodByTheClock) {
    // The nuts only, requested before the world loads what it needs: a load in the middle of a
    // world would free what its things took on demand.
    RequestGroup(38);
    Open(30, true);
    AnimatedSprite& nut = Food::Sprite(Food::NUT);
    ASSERT_TRUE(nut.animation.IsLoaded());
    ASSERT_FALSE(Food::Sprite(Food::CERTS).animation.IsLoaded());
    ASSERT_FALSE(Food::Sprite(Food::MNM).animation.IsLoaded());
    auto* food = new Food1(BUG, Orientation(EAST), 7.5f);
    const Smart<Thing> alive(food);
    EXPECT_FALSE(food->HasStates());

    static int drawnAt;
    TheTickHooks().observe = [](TickStep step, const Thing*) {
        if (step == TickStep::RENDER_TEXTURES) drawnAt = gameClock.Milliseconds();
    };
    std::set<unsigned> shown;
    for (int i = 0; i < 100; ++i) {
        world->Tick();
        const unsigned step = Food::StepAt(drawnAt, 6, 750);
        EXPECT_EQ(nut.texture.GetRMTexture()->Image()->buffer1,
                  nut.animation.GetImage()->GetRLImage(step)->buffer1)
            << drawnAt;
        shown.insert(step);
    }
    TheTickHooks().observe = nullptr;
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_TRUE(alive.IsValid());
    EXPECT_FALSE(Food::Sprite(Food::CERTS).animation.IsLoaded());
    // The world frees the pictures after its scene.
    ReleaseGroup(38);
}

// Food1 keeps the facing and the approach distance it is given; the others face NORTH with none.
// Only a Food1 is one the robot bugs go for.
TEST_F(PickUpTest, OnlyFood1HasAFacingAndAnApproachOfItsOwn) {
    for (int group : {38, 39, 40})
        RequestGroup(group);
    Open(FRAME_MS, true);
    auto* food1 = new Food1(BUG, Orientation(EAST), 7.5f);
    auto* food2 = new Food2(BUG + EAST * 10.0f);
    auto* food3 = new Food3(BUG + WEST * 10.0f);
    EXPECT_EQ(food1->GetOrientation().forward, EAST);
    EXPECT_EQ(food2->GetOrientation().forward, NORTH);
    EXPECT_EQ(food3->GetOrientation().forward, NORTH);
    EXPECT_EQ(food1->approachOffset, 7.5f);
    EXPECT_EQ(food2->approachOffset, 0.0f);
    EXPECT_EQ(food3->approachOffset, 0.0f);
    EXPECT_TRUE(food1->IsA(FOOD1_CLASS_ID));
    EXPECT_TRUE(food2->IsA(FOOD2_CLASS_ID));
    EXPECT_FALSE(food2->IsA(FOOD1_CLASS_ID));
    EXPECT_EQ(AllFood::FindUnclaimedFood1().Get(), food1);
    EXPECT_EQ(AllFood::Instances().CountInScene(), 3);
    for (int i = 0; i < 10; ++i)
        world->Tick();
    for (int group : {38, 39, 40})
        ReleaseGroup(group);
}

} // namespace
