// The bug shield: who it throws out and how, when it turns solid, its flashes and hit sounds on
// contact, and its power-down.
#include "WeaponTest.h"

#include "audio/sound/MonoSound.h"
#include "effects/BugShield.h"
#include "effects/StaticShield.h"
#include "framework/states/BumpInfo.h"
#include "world/groups/Letters.h"

#include <cmath>

namespace {

using BugShieldTest = WeaponTest;

const Position CENTRE(0.0f, 50.0f, 0.0f);

float Radius() {
    return bugShieldParameters.radius;
}

// Ticks until the shield stands solid (intent 0 while up); false when it never does within 5 s.
bool TickUntilSolid(EffectWorld& world, BugShield* shield) {
    for (int tick = 0; tick < 500; ++tick) {
        world.Tick();
        const CharacterStates& s = *shield->States();
        if (s.GetMotive().type == BugShield::POWERED && s.GetIntent().type == BugShield::SOLID)
            return true;
    }
    return false;
}

// Inside the sphere a good bug or a robot bug is thrown at 60 units a second straight away from
// the centre (straight up from the centre itself), with a flash where it stood; one on the sphere
// or outside, and a bug fixed in place, are left alone.
TEST_F(BugShieldTest, ItThrowsTheBugsInsideItOutwards) {
    Open();
    ASSERT_GT(Radius(), 10.0f);
    struct Case {
        const char* what;
        Position at;
        bool robot;
        Vector speed; // after the first tick
    };
    const Case cases[] = {
        {"a bug at the centre", CENTRE, false, UP * 60.0f},
        {"a bug inside", CENTRE + EAST * 30.0f, false, EAST * 60.0f},
        {"a robot bug inside", CENTRE + SOUTH * (Radius() - 0.5f), true, SOUTH * 60.0f},
        {"a bug on the sphere", CENTRE + NORTH * Radius(), false, NULLVECTOR},
        {"a robot bug outside", CENTRE + WEST * (Radius() + 1.0f), true, NULLVECTOR},
    };
    std::vector<AllPlayers*> bugs;
    for (const Case& c : cases) {
        if (c.robot)
            bugs.push_back(NewRoboBugStandIn(c.what, c.at, 2.5f));
        else
            bugs.push_back(NewGoodBugStandIn(c.what, c.at, 2.5f));
    }
    NewFixedBugStandIn("fixed", CENTRE + WEST * 10.0f);
    new BugShield(CENTRE);
    world->Tick();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Vector v = bugs[i]->Velocity();
        EXPECT_NEAR(v.x, cases[i].speed.x, 1e-3f);
        EXPECT_NEAR(v.y, cases[i].speed.y, 1e-3f);
        EXPECT_NEAR(v.z, cases[i].speed.z, 1e-3f);
    }
    EXPECT_EQ(StaticShield::Instances().CountInScene(), 3);
}

// It powers up for as long as its sound plays, throwing every 0.5 s, then stands solid for good
// once nothing is inside; only then does it collide, so a hero flying at it bounces off with a
// flash and the hit sound.
TEST_F(BugShieldTest, ItPowersUpWhileItsSoundPlaysThenStandsSolid) {
    Open();
    world->ClearSounds();
    auto* shield = new BugShield(CENTRE);
    const int born = EffectWorld::Now();
    ASSERT_TRUE(TickUntilSolid(*world, shield));
    EXPECT_EQ(Played("bgshld_powerup01"), 1);
    EXPECT_EQ(Played("bgshld_hit01"), 0);
    const int upAfter = EffectWorld::Now() - born;
    const int sound =
        static_cast<int>(std::lround(BugShield::PowerUpSound().GetDuration() * 1000.0f));
    EXPECT_GE(upAfter, sound);
    // Up at the first pass after the sound, solid at the pass after that.
    EXPECT_LE(upAfter, sound + 1000 + 4 * FRAME_MS);
    auto* hero = NewHeroStandIn("hero", CENTRE + EAST * (Radius() + 10.0f));
    hero->SetVelocity(WEST * 30.0f, NULLVECTOR);
    for (int tick = 0; tick < 100 && hero->Velocity().x < 0.0f; ++tick)
        world->Tick();
    EXPECT_GT(hero->Velocity().x, 0.0f);
    EXPECT_GT(hero->GetPosition().x, CENTRE.x + Radius());
    world->Tick();
    EXPECT_EQ(StaticShield::Instances().CountInScene(), 1);
    EXPECT_EQ(Played("bgshld_hit01"), 1);
}

// While the hero stays inside it never turns solid: it flashes on him and kicks him outwards
// (an impulse of 60 x his mass) every 0.5 s, with the hit sound once it is up.
TEST_F(BugShieldTest, AHeroInsideKeepsItFromTurningSolidAndIsKickedEveryHalfSecond) {
    Open();
    const Position inside = CENTRE + NORTH * 20.0f;
    auto* hero = NewHeroStandIn("hero", inside, 1, 3.0f);
    auto* shield = new BugShield(CENTRE);
    world->ClearSounds();
    const int soundEnds =
        EffectWorld::Now() +
        static_cast<int>(std::lround(BugShield::PowerUpSound().GetDuration() * 1000.0f));
    std::vector<int> kicks;
    std::vector<bool> sounded;
    for (int tick = 0; tick < 400; ++tick) {
        const int hits = Played("bgshld_hit01");
        world->Tick();
        ASSERT_NE(shield->States()->GetIntent().type, BugShield::SOLID);
        const bool hit = Played("bgshld_hit01") > hits;
        if (hero->Velocity() != NULLVECTOR) {
            EXPECT_NEAR(hero->Velocity().z, 60.0f, 1e-3f);
            kicks.push_back(EffectWorld::Now());
            sounded.push_back(hit);
        } else {
            EXPECT_FALSE(hit);
        }
        // He stays where he is.
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        hero->SetPlacement(inside, Orientation(NORTH));
    }
    ASSERT_GE(kicks.size(), 7u);
    for (std::size_t i = 1; i < kicks.size(); ++i) {
        EXPECT_GT(kicks[i] - kicks[i - 1], 500);
        EXPECT_LE(kicks[i] - kicks[i - 1], 500 + FRAME_MS);
    }
    // The kicks of the power-up are silent, every one after it sounds.
    const auto first = std::find(sounded.begin(), sounded.end(), true);
    ASSERT_NE(first, sounded.end());
    EXPECT_GT(kicks[static_cast<std::size_t>(first - sounded.begin())], soundEnds);
    EXPECT_TRUE(std::all_of(first, sounded.end(), [](bool b) { return b; }));
    EXPECT_GE(sounded.end() - first, 3);
}

// The shield button's letter, even in the middle of a throw: nothing is thrown any more, the
// power-down sound plays and the shield is gone when it has.
TEST_F(BugShieldTest, LetterOneStopsTheThrowsAndEndsItAfterThePowerDownSound) {
    Open();
    auto* bug = NewGoodBugStandIn("bug", CENTRE + EAST * 10.0f);
    auto* shield = new BugShield(CENTRE);
    world->Tick();
    ASSERT_EQ(shield->States()->GetIntent().type, BugShield::REPELLING);
    bug->SetVelocity(NULLVECTOR, NULLVECTOR);
    world->ClearSounds();
    shield->SendMail(nullptr, BUG_SHIELD_POWER_DOWN, StateArgs(), 0.0f);
    const int sent = EffectWorld::Now();
    const int born = static_cast<int>(shield->Created().Milliseconds());
    const int gone = born + AgeAtDeletion(shield);
    const int sound =
        static_cast<int>(std::lround(BugShield::PowerDownSound().GetDuration() * 1000.0f));
    EXPECT_GE(gone - sent, sound);
    EXPECT_LE(gone - sent, sound + 2 * FRAME_MS);
    EXPECT_EQ(bug->Velocity(), NULLVECTOR);
    EXPECT_EQ(Played("bgshld_powerdown01"), 1);
    EXPECT_EQ(Played("bgshld_hit01"), 0);
}

// A flash stands at the contact's point; a contact without details stands it at the thing that
// touched, or at the shield when that is gone. The hero always sounds a hit; anything else only
// when none is sounding.
TEST_F(BugShieldTest, ContactsFlashAndSoundTheHit) {
    struct Case {
        const char* what;
        bool hero;
        std::int32_t kind;
        bool otherGone;
        Position flash;
        int hits; // of two quick contacts
    };
    const Position touch = CENTRE + EAST * 90.0f;
    const Position stands = CENTRE + EAST * 95.0f;
    const Case cases[] = {
        {"the hero", true, 0, false, touch, 2},
        {"a robot bug", false, 0, false, touch, 1},
        {"a robot bug without details", false, 1, false, stands, 1},
        {"a robot bug gone, without details", false, 1, true, CENTRE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        auto* shield = new BugShield(CENTRE);
        ASSERT_TRUE(TickUntilSolid(*world, shield));
        Thing* other = c.hero ? static_cast<Thing*>(NewHeroStandIn("hero", stands))
                              : NewRoboBugStandIn("robot", stands);
        BumpInfo bump;
        bump.kind = c.kind;
        bump.normal = EAST;
        bump.contactPoint = c.kind == 0 ? touch : Position();
        bump.otherClass = other->ItemClass();
        bump.other = Smart<Thing>(other);
        if (c.otherGone) delete other;
        world->ClearSounds();
        for (int contact = 0; contact < 2; ++contact) {
            shield->QueueBump(bump);
            world->Tick();
            const StaticShield* flash = StaticShield::Of(StaticShield::Instances().TailIn(CurrentSceneIndex()));
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->GetPosition(), c.flash);
            EXPECT_EQ(flash->GetOrientation().forward, EAST);
        }
        EXPECT_EQ(Played("bgshld_hit01"), c.hits);
    }
}

TEST_F(BugShieldTest, AnyOtherLetterIsFatal) {
    Open();
    auto* shield = new BugShield(CENTRE);
    world->Tick();
    shield->SendMail(nullptr, 2, StateArgs(), 0.0f);
    EXPECT_EXIT((world->Tick(), world->Tick()), testing::ExitedWithCode(1),
                FATAL + "BugShield received undefined mail.\n");
}

} // namespace
