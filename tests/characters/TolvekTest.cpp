// The hero on the build's install tree, flown by a scripted player: its meters at the start and
// after hits, the stick's shaping, the choice of action by the buttons, the steering, the timed
// intents and the blinking, and the camera that follows it.
#include "tests/characters/HeroFixture.h"

#include "effects/Cheese.h"
#include "effects/Glob.h"
#include "effects/LaserBeam.h"
#include "effects/Mortar.h"
#include "effects/PesticideCloud.h"
#include "effects/Poof.h"
#include "effects/RoboSpit.h"
#include "effects/StaticBall.h"

#include <cmath>

namespace {

struct TolvekTest : HeroFixture {
    bool ZingsShown() const {
        auto& model = dynamic_cast<FullModel&>(hero->BaseModel());
        const bool shown = model.IsSubframeVisible(2) && !model.IsSubframeVisible(4) &&
                           model.SelectedMesh(0) == model.Data()->subframes[0].meshes[1];
        const bool hidden = !model.IsSubframeVisible(2) && model.IsSubframeVisible(4) &&
                            model.SelectedMesh(0) == model.Data()->subframes[0].meshes[0];
        EXPECT_NE(shown, hidden);
        return shown;
    }
};

TEST_F(TolvekTest, TheMetersStartFromTheRecordRaisedToTheHandicapsMinimums) {
    const struct {
        Handicap handicap;
        int lives, zings, zaps;
        int expectLives, expectZings, expectZaps;
    } cases[] = {
        {Handicap::EASY, 0, 0, 0, 4, 2, 2}, {Handicap::MEDIUM, 0, 0, 0, 2, 0, 2},
        {Handicap::HARD, 0, 0, 0, 1, 0, 0}, {Handicap::HARD, 3, 0, 0, 3, 0, 0},
        {Handicap::EASY, 7, 5, 9, 7, 5, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.handicap) << ' ' << c.lives);
        HeroWorldOptions o;
        o.handicap = c.handicap;
        o.lives = c.lives;
        o.zings = c.zings;
        o.zaps = c.zaps;
        Tolvek& h = Start(o);
        EXPECT_EQ(h.GetLives(), c.expectLives);
        EXPECT_EQ(h.GetZings(), c.expectZings);
        EXPECT_EQ(h.GetZaps(), c.expectZaps);
        EXPECT_EQ(ZingsShown(), c.expectZings > 0);
        EXPECT_EQ(h.lives.maximum, 9);
        EXPECT_EQ(h.saltSpits.maximum, 10);
        EXPECT_EQ(h.saltSpits.points, 0);
        // The intro everywhere but in the living room.
        EXPECT_EQ(Intent(), Tolvek::INTRO);
        world.reset();
    }
}

// Everywhere but in the living room the hero starts with its intro, talking its level's start
// line; in the living room it flies at once and says nothing.
TEST_F(TolvekTest, OnlyTheLivingRoomHasNoIntro) {
    for (int level : {0, 1, 3}) {
        SCOPED_TRACE(level);
        HeroWorldOptions o;
        o.level = level;
        Start(o);
        EXPECT_EQ(Intent(), level == 3 ? Tolvek::FLYING : Tolvek::INTRO);
        Ticks(1);
        EXPECT_EQ(Action(), level == 3 ? Tolvek::HOVER : Tolvek::TALK);
        EXPECT_EQ(hero->IsSoundPlaying(), level != 3);
        world.reset();
    }
}

TEST_F(TolvekTest, AHitCostsAZingThenALifeThenTheHero) {
    HeroWorldOptions o;
    o.level = 3;
    o.handicap = Handicap::HARD;
    o.lives = 1;
    o.zings = 2;
    Tolvek& h = Start(o);
    Ticks(1);
    director->letters.clear();
    FromMail([&] { h.TakeHit(ClassID()); });
    EXPECT_EQ(h.GetZings(), 1);
    EXPECT_EQ(h.GetLives(), 1);
    EXPECT_TRUE(ZingsShown());
    // The last zing goes with the life.
    FromMail([&] { h.zings.SetPoints(3); });
    FromMail([&] { h.LoseLife(ClassID()); });
    EXPECT_EQ(h.GetZings(), 0);
    EXPECT_FALSE(ZingsShown());
    EXPECT_EQ(h.GetLives(), 0);
    EXPECT_EQ(h.livesLost, 1);
    EXPECT_EQ(Intent(), Tolvek::RECOVERING);
    Ticks(2);
    EXPECT_EQ(Intent(), Tolvek::RECOVERING);
    // With no spare life left the next loss kills it, and leaves a poof of four seconds where
    // it was.
    Smart<Thing> handle(hero);
    const Position last = h.GetPosition();
    director->letters.clear();
    FromMail([&] { h.LoseLife(ClassID()); });
    const std::int32_t died = gameClock.Milliseconds();
    Ticks(2);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{1});
    ASSERT_EQ(Poof::Instances().CountInScene(), 1);
    Smart<Thing> poof(Poof::Of(Poof::Instances().HeadInScene()));
    EXPECT_EQ(poof->GetPosition(), last);
    while (poof.IsValid() && gameClock.Milliseconds() - died < 5000)
        Ticks(1);
    const std::int32_t lasted = gameClock.Milliseconds() - died;
    EXPECT_GT(lasted, 4000);
    EXPECT_LE(lasted, 4200 + 2 * 33);
}

// The cause of a lost life is the class that caused it; some show an action of their own.
TEST_F(TolvekTest, ALostLifeShowsTheActionOfItsCause) {
    const struct {
        ClassID cause;
        std::int32_t action; // -1: none of its own
    } cases[] = {
        {PESTICIDE_CLOUD_CLASS_ID, Tolvek::COUGH}, {MOM_SPRAY_CLASS_ID, Tolvek::COUGH},
        {LASER_BEAM_CLASS_ID, Tolvek::BUMPED},     {MORTAR_CLASS_ID, Tolvek::BUMPED},
        {ZAPPER_CLASS_ID, Tolvek::SHOCKED},        {MOUSE_TRAP_CLASS_ID, -1},
        {ROBO_SPIT_CLASS_ID, -1},                  {GLOB_CLASS_ID, -1},
        {ClassID(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause.Name());
        Tolvek& h = Flying();
        Ticks(3);
        const Vector speed(1.0f, 2.0f, 3.0f);
        h.SetVelocity(speed, NULLVECTOR);
        const Position at = h.GetPosition();
        FromMail([&] { h.LoseLife(c.cause); });
        EXPECT_EQ(Intent(), Tolvek::RECOVERING);
        // The action begins at the hero's next dispatch.
        Ticks(1);
        if (c.action < 0) {
            EXPECT_EQ(Action(), Tolvek::HOVER);
        } else {
            EXPECT_EQ(Action(), c.action);
            EXPECT_EQ(h.FlightMode(), FLIGHT_HOVER);
        }
        // Shocked, the hero throws off a ball of static where it was, with its speed.
        const int balls = StaticBall::Instances().CountInScene();
        EXPECT_EQ(balls, c.action == Tolvek::SHOCKED ? 1 : 0);
        if (balls == 1) {
            auto* ball = StaticBall::Of(StaticBall::Instances().HeadInScene());
            // Both have moved a frame since, each slowed by its drag.
            EXPECT_NEAR(AngleBetween(Direction(ball->Velocity()), Direction(speed)), 0.0f, 1e-4f);
            EXPECT_NEAR(ball->Velocity().Length(), speed.Length(), 0.05f * speed.Length());
            EXPECT_LT((ball->GetPosition() - at).Length(), 0.2f);
        }
        // The action runs its length, then the hero flies again.
        while (Action() != Tolvek::HOVER && gameClock.Seconds() < 4.0f)
            Ticks(1);
        EXPECT_EQ(Intent(), Tolvek::RECOVERING);
        EXPECT_EQ(Action(), Tolvek::HOVER);
        world.reset();
    }
}

// A hit drops what the hero carries: a match, lit or not, falls unlit 1.5 below the hero.
TEST_F(TolvekTest, AHitDropsTheCarriedMatchUnlit) {
    struct Made {
        Position where;
        Orientation facing;
        Vector velocity, spin;
        std::int32_t lit, mode;
    };
    static std::vector<Made> made;
    const auto newMatch = [](const Position& where, const Orientation& facing,
                             const Vector& velocity, const Vector& spin, std::int32_t lit,
                             std::int32_t mode) -> Thing* {
        made.push_back({where, facing, velocity, spin, lit, mode});
        return nullptr;
    };
    const struct {
        std::int32_t intent;
        int zings;
        bool match;
        std::int32_t after;
    } cases[] = {
        {Tolvek::CARRYING_MATCH, 2, true, Tolvek::FLYING},
        {Tolvek::CARRYING_LIT_MATCH, 2, true, Tolvek::FLYING},
        {Tolvek::CARRYING_LIT_MATCH, 0, true, Tolvek::RECOVERING},
        {Tolvek::CARRYING_CHEESE, 2, false, Tolvek::FLYING},
        {Tolvek::GOOBED, 2, false, Tolvek::GOOBED},
        {Tolvek::FLYING, 2, false, Tolvek::FLYING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intent << " with " << c.zings << " zings");
        made.clear();
        Tolvek& h = Flying();
        // Over the level's own call, which the world filled as it was made.
        TheLevelCalls().newMatch = newMatch;
        Ticks(2);
        SetIntent(c.intent);
        Ticks(1);
        FromMail([&] { h.zings.SetPoints(c.zings); });
        const Position below = h.BelowBy(1.5f);
        FromMail([&] { h.TakeHit(ClassID()); });
        EXPECT_EQ(Intent(), c.after);
        ASSERT_EQ(made.size(), c.match ? 1u : 0u);
        if (c.match) {
            EXPECT_EQ(made[0].where, below);
            EXPECT_EQ(made[0].facing.forward, NORTH);
            EXPECT_EQ(made[0].facing.up, UP);
            EXPECT_EQ(made[0].velocity, NULLVECTOR);
            EXPECT_EQ(made[0].spin, NULLVECTOR);
            EXPECT_EQ(made[0].lit, 0);
            EXPECT_EQ(made[0].mode, 1);
        }
        world.reset();
    }
    TheLevelCalls().newMatch = nullptr;
}

// A hit drops a carried cheese as a falling cheese 1.5 below the hero, turned as the hero was;
// nothing else leaves one.
TEST_F(TolvekTest, AHitDropsTheCarriedCheeseFalling) {
    for (std::int32_t intent : {Tolvek::CARRYING_CHEESE, Tolvek::CARRYING_MATCH, Tolvek::FLYING}) {
        SCOPED_TRACE(intent);
        Tolvek& h = Flying();
        Ticks(2);
        SetIntent(intent);
        Ticks(1);
        h.Place(h.GetPosition(), Orientation(EAST));
        const Position below = h.BelowBy(1.5f);
        const Orientation facing = h.GetOrientation();
        FromMail([&] { h.zings.SetPoints(2); });
        FromMail([&] { h.TakeHit(ClassID()); });
        const int cheeses = Cheese::Instances().CountInScene();
        ASSERT_EQ(cheeses, intent == Tolvek::CARRYING_CHEESE ? 1 : 0);
        if (cheeses == 1) {
            auto* cheese = Cheese::Of(Cheese::Instances().HeadInScene());
            EXPECT_EQ(cheese->GetPosition(), below);
            EXPECT_EQ(cheese->GetOrientation().forward, facing.forward);
            EXPECT_EQ(cheese->GetOrientation().up, facing.up);
            EXPECT_EQ(cheese->States()->GetMotive().type, Cheese::FALLING);
            EXPECT_EQ(Intent(), Tolvek::FLYING);
        }
        world.reset();
    }
}

TEST_F(TolvekTest, TheStickIsShaped) {
    const struct {
        float in, out;
    } cases[] = {
        {0.0f, 0.0f},     {0.05f, 0.0f}, {-0.0f, 0.0f}, {0.07f, 0.0f},     {0.5f, 0.3534f},
        {0.79f, 0.5918f}, {0.8f, 1.0f},  {0.95f, 1.0f}, {-0.5f, -0.3534f}, {-1.0f, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Tolvek::ShapeAxis(c.in), c.out, 1e-4f) << c.in;
    EXPECT_EQ(Tolvek::ShapeAxis(0.8f), 1.0f);
    EXPECT_FALSE(std::signbit(Tolvek::ShapeAxis(-0.0f)));
}

// The buttons, as the first action each leads to after its transition.
TEST_F(TolvekTest, TapsAttackOrFlapAndHoldsFlyAMode) {
    const struct {
        const char* name;
        std::uint32_t buttons;
        float release; // seconds held
        std::int32_t transition, then, mode;
    } cases[] = {
        {"tap 0", 1, 0.05f, Tolvek::DO_TRANSITION, Tolvek::SPIT, FLIGHT_HOVER},
        {"hold 0", 1, 3.0f, Tolvek::DO_TRANSITION, Tolvek::STRAFE, FLIGHT_STRAFE},
        {"tap 1", 2, 0.05f, Tolvek::FLY_TRANSITION, Tolvek::FLAP, FLIGHT_HOVER},
        {"hold 1", 2, 3.0f, Tolvek::FLY_TRANSITION, Tolvek::PLANE, FLIGHT_PLANE},
        {"tap 2", 4, 0.05f, Tolvek::HOLD, Tolvek::HOVER, FLIGHT_HOVER},
        {"hold 2", 4, 3.0f, Tolvek::HOLD, Tolvek::HOLD, FLIGHT_ELEVATOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flying({{0.5f, 0, 0, 0, c.buttons}, {0.5f + c.release, 0, 0, 0, 0}});
        std::vector<std::int32_t> actions;
        while (gameClock.Seconds() < 1.5f) {
            Ticks(1);
            if (actions.empty() || actions.back() != Action()) actions.push_back(Action());
        }
        ASSERT_GE(actions.size(), c.transition != c.then ? 3u : 2u);
        EXPECT_EQ(actions[0], Tolvek::HOVER);
        EXPECT_EQ(actions[1], c.transition);
        if (c.transition != c.then) {
            EXPECT_EQ(actions[2], c.then);
        }
        if (c.release > 1.0f) {
            EXPECT_EQ(hero->FlightMode(), c.mode);
        }
        world.reset();
    }
}

std::int32_t ModeAction(std::int32_t mode) {
    switch (mode) {
    case FLIGHT_STRAFE:
        return Tolvek::STRAFE;
    case FLIGHT_ELEVATOR:
        return Tolvek::HOLD;
    case FLIGHT_PLANE:
        return Tolvek::PLANE;
    default:
        return Tolvek::HOVER;
    }
}

// A press of button 0 or 1 that comes as the button of the present flight mode goes up waits: the
// hero first hovers, and the press starts its transition at the next choice.
TEST_F(TolvekTest, APressWithTheReleaseOfTheModesButtonWaitsForTheNextChoice) {
    const struct {
        const char* name;
        std::uint32_t held, then;
        std::int32_t mode, transition, modeDuring, modeAfter;
    } cases[] = {
        {"plane, 1 let go as 0 goes down", 2, 1, FLIGHT_PLANE, Tolvek::DO_TRANSITION,
         FLIGHT_HOVER, FLIGHT_STRAFE},
        {"plane, 0 pressed with 1 held", 2, 3, FLIGHT_PLANE, Tolvek::DO_TRANSITION, FLIGHT_PLANE,
         FLIGHT_STRAFE},
        {"strafe, 0 let go as 1 goes down", 1, 2, FLIGHT_STRAFE, Tolvek::FLY_TRANSITION,
         FLIGHT_HOVER, FLIGHT_PLANE},
        {"strafe, 1 pressed with 0 held", 1, 3, FLIGHT_STRAFE, Tolvek::FLY_TRANSITION,
         FLIGHT_STRAFE, FLIGHT_PLANE},
        {"elevator, 2 let go as 0 goes down", 4, 1, FLIGHT_ELEVATOR, Tolvek::DO_TRANSITION,
         FLIGHT_HOVER, FLIGHT_STRAFE},
        {"elevator, 2 let go as 1 goes down", 4, 2, FLIGHT_ELEVATOR, Tolvek::FLY_TRANSITION,
         FLIGHT_HOVER, FLIGHT_PLANE},
        {"elevator, 0 pressed with 2 held", 4, 5, FLIGHT_ELEVATOR, Tolvek::DO_TRANSITION,
         FLIGHT_ELEVATOR, FLIGHT_STRAFE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flying({{0.0f, 0, 0, 0, c.held}});
        while (hero->FlightMode() != c.mode || Action() != ModeAction(c.mode)) {
            ASSERT_LT(gameClock.Seconds(), 2.0f);
            Ticks(1);
        }
        Ticks(3);
        world->Track().Hold(0, 0, 0, c.then);
        const float changed = gameClock.Seconds();
        while (Action() != c.transition) {
            ASSERT_LT(gameClock.Seconds(), changed + 1.0f);
            Ticks(1);
        }
        EXPECT_EQ(hero->FlightMode(), c.modeDuring);
        while (Action() == c.transition)
            Ticks(1);
        EXPECT_EQ(hero->FlightMode(), c.modeAfter);
        world.reset();
    }
}

// Goobed, the hero steers at half strength: the pushes and the turns of every mode are halved,
// but not the pitch and bank that show the stick in modes 1 and 2. Measured on one force pass of
// a hero at rest, level and facing north, its turns, halved or not, between the steering's
// smallest (0.045) and its approach angle (0.15), where the torque is in proportion to the turn.
TEST_F(TolvekTest, GoobedTheHeroPushesAndTurnsAtHalfStrength) {
    const struct {
        const char* name;
        std::int32_t mode;
        std::uint32_t buttons;
        float x, y;
        float forceShare; // of the force when not goobed; 0 when there is none
        Vector turnShare; // of each component of the torque (x side, y up, z forward)
    } cases[] = {
        {"strafe", FLIGHT_STRAFE, 1, 0.4f, 0.4f, 0.5f, Vector(1.0f, 1.0f, 1.0f)},
        {"elevator, pitch", FLIGHT_ELEVATOR, 4, 0.0f, 0.4f, 0.5f, Vector(1.0f, 1.0f, 1.0f)},
        // The yaw halved, the bank not; the small side term of the two turns goes with the yaw.
        {"elevator, yaw and bank", FLIGHT_ELEVATOR, 4, 0.3f, 0.0f, 0.0f,
         Vector(0.5f, 0.5f, 1.0f)},
        {"plane, pitch", FLIGHT_PLANE, 2, 0.0f, 0.4f, 0.5f, Vector(0.5f, 0.5f, 0.5f)},
        {"hover, yaw", FLIGHT_HOVER, 0, 0.4f, 0.0f, 0.0f, Vector(0.5f, 0.5f, 0.5f)},
        {"hover, pitch", FLIGHT_HOVER, 0, 0.0f, 0.4f, 0.0f, Vector(0.5f, 0.5f, 0.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector force[2], torque[2];
        for (int goobed = 0; goobed < 2; ++goobed) {
            Flying({{0.0f, 0, 0, 0, c.buttons}});
            const std::int32_t intent = goobed ? Tolvek::GOOBED : Tolvek::FLYING;
            if (goobed) {
                Ticks(1);
                SetIntent(Tolvek::GOOBED);
            }
            const float from = gameClock.Seconds();
            while (hero->FlightMode() != c.mode || Action() != ModeAction(c.mode) ||
                   hero->HeroIntent() != intent) {
                ASSERT_LT(gameClock.Seconds(), from + 2.0f) << goobed;
                Ticks(1);
            }
            hero->Place(Position(0.0f, 100.0f, 0.0f), Orientation());
            hero->SetVelocity(NULLVECTOR, NULLVECTOR);
            hero->force = hero->torque = hero->impulse = NULLVECTOR;
            world->Track().Hold(c.x, c.y, 0.0f, c.buttons);
            hero->States()->RunAfterHandlers(*hero, hero->HandlerFlags());
            force[goobed] = hero->force;
            torque[goobed] = hero->torque;
            world.reset();
        }
        const float f = force[0].Length(), t = torque[0].Length();
        ASSERT_GT(t, 0.0f);
        if (c.forceShare == 0.0f) {
            EXPECT_EQ(f, 0.0f);
            EXPECT_EQ(force[1].Length(), 0.0f);
        } else {
            ASSERT_GT(f, 0.0f);
            EXPECT_NEAR((force[1] - force[0] * c.forceShare).Length(), 0.0f, 1e-3f * f);
        }
        EXPECT_NEAR(torque[1].x, torque[0].x * c.turnShare.x, 1e-2f * t);
        EXPECT_NEAR(torque[1].y, torque[0].y * c.turnShare.y, 1e-2f * t);
        EXPECT_NEAR(torque[1].z, torque[0].z * c.turnShare.z, 1e-2f * t);
    }
}

// Intents 2 and 6 end after 5 s, the lit match after 68 s with letter 18 to the Director; the
// others last until something ends them.
TEST_F(TolvekTest, TheTimedIntentsEnd) {
    const struct {
        std::int32_t intent;
        std::int32_t ms; // 0: never by itself
        std::vector<std::int32_t> letters;
    } cases[] = {
        {Tolvek::GOOBED, 5000, {}},
        {Tolvek::RECOVERING, 5000, {}},
        {Tolvek::CARRYING_LIT_MATCH, 68000, {18}},
        {Tolvek::CARRYING_MATCH, 0, {}},
        {Tolvek::CARRYING_CHEESE, 0, {}},
    };
    constexpr int FRAME_MS = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        Flying({}, FRAME_MS);
        Ticks(2);
        director->letters.clear();
        SetIntent(c.intent);
        const std::int32_t start = gameClock.Milliseconds();
        const std::int32_t limit = (c.ms ? c.ms : 68000) + 2000;
        while (Intent() == c.intent && gameClock.Milliseconds() - start < limit)
            Ticks(1);
        const std::int32_t lasted = gameClock.Milliseconds() - start;
        if (c.ms) {
            EXPECT_GT(lasted, c.ms);
            EXPECT_LE(lasted, c.ms + 2 * FRAME_MS);
            EXPECT_EQ(Intent(), Tolvek::FLYING);
        } else {
            EXPECT_EQ(Intent(), c.intent);
        }
        Ticks(1);
        EXPECT_EQ(director->Codes(), c.letters);
        world.reset();
    }
}

TEST_F(TolvekTest, TheElevatorFollowsTheStickWithinATick) {
    Flying({{0.0f, 0, 0, 0, 4}});
    Ticks(10);
    EXPECT_EQ(Action(), Tolvek::HOLD);
    world->Track().Hold(0.0f, 1.0f, 0.0f, 4);
    // The force pass reads the stick; the next tick's choice follows it.
    Ticks(2);
    EXPECT_EQ(Action(), Tolvek::SINK);
    world->Track().Hold(0.0f, -1.0f, 0.0f, 4);
    Ticks(2);
    EXPECT_EQ(Action(), Tolvek::RISE);
    // A stick pulled fully back lifts the hero, without a fatal push.
    const float before = hero->GetPosition().y;
    Ticks(10);
    EXPECT_GT(hero->GetPosition().y, before);
}

TEST_F(TolvekTest, TheIntroIgnoresTheButtonsAndForgetsThem) {
    HeroWorldOptions o;
    Start(o, {{0.0f, 1, 1, 0, 7}});
    std::vector<std::int32_t> actions;
    while (Intent() != Tolvek::FLYING) {
        ASSERT_LT(gameClock.Seconds(), 10.0f);
        Ticks(1);
        if (actions.empty() || actions.back() != Action()) actions.push_back(Action());
    }
    EXPECT_EQ(actions.front(), Tolvek::TALK);
    EXPECT_EQ(actions[actions.size() - 2], Tolvek::TURN_FROM_CAMERA);
    // Nothing of the intro's input is left: the first choice finds no button down and hovers,
    // with the intro's whole time steered by nothing.
    EXPECT_EQ(Action(), Tolvek::HOVER);
    EXPECT_EQ(hero->FlightMode(), FLIGHT_HOVER);
    EXPECT_EQ(hero->GetPosition(), Position(0.0f, 100.0f, 0.0f));
    // Still held, the buttons latch anew at the next poll.
    Ticks(1);
    EXPECT_EQ(Action(), Tolvek::DO_TRANSITION);
}

TEST_F(TolvekTest, ThePlaneBanksInStepsAndLevelsNearTheCentre) {
    Flying({{0.0f, -1, 0, 0, 2}});
    float bank = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Ticks(1);
        if (hero->FlightMode() != FLIGHT_PLANE) continue;
        EXPECT_LE(std::fabs(hero->BankAngle() - bank), 0.18f + 1e-6f);
        EXPECT_LE(hero->BankAngle(), 1.5f + 1e-6f);
        bank = hero->BankAngle();
    }
    EXPECT_NEAR(bank, 1.5f, 1e-3f);
    // Strafing with the stick fully back and aside never stops the game.
    world->Track().Hold(1.0f, -1.0f, 0.0f, 1);
    Ticks(60);
    EXPECT_EQ(hero->FlightMode(), FLIGHT_STRAFE);
}

TEST_F(TolvekTest, RecoveringEndsAfterFiveSecondsAndBlinksByFrameBelowElevenFps) {
    for (int frameMs : {100, 33}) {
        SCOPED_TRACE(frameMs);
        Tolvek& h = Flying({}, frameMs);
        Ticks(2);
        FromMail([&] { h.LoseLife(ClassID()); });
        const std::int32_t start = gameClock.Milliseconds();
        int shown = 0, hidden = 0;
        while (Intent() == Tolvek::RECOVERING) {
            // The hero reads the rate and the counter in its tick, before they move on.
            const float rate = frameRate;
            const std::uint32_t frame = frameCounter;
            Ticks(1);
            const bool visible = hero->BaseModel().IsVisible();
            if (Intent() != Tolvek::RECOVERING) break;
            (visible ? shown : hidden)++;
            if (rate < 11.0f) {
                EXPECT_EQ(visible, (frame & 1u) == 0) << frame;
            }
        }
        const std::int32_t lasted = gameClock.Milliseconds() - start;
        EXPECT_GT(lasted, 5000);
        EXPECT_LE(lasted, 5000 + 2 * frameMs);
        EXPECT_GT(shown, 0);
        EXPECT_GT(hidden, 0);
        EXPECT_TRUE(hero->BaseModel().IsVisible());
        world.reset();
    }
}

TEST_F(TolvekTest, TheCameraBlendsFromHoverToStrafeAndBack) {
    Flying({{0.0f, 0, 0, 0, 0}});
    Ticks(30);
    Camera& camera = world->TheCamera();
    EXPECT_EQ(camera.LastMode(), FLIGHT_HOVER);
    world->Track().Hold(0, 0, 0, 1);
    const float switched = gameClock.Seconds();
    while (hero->FlightMode() != FLIGHT_STRAFE)
        Ticks(1);
    while (gameClock.Seconds() < switched + 0.5f)
        Ticks(1);
    EXPECT_TRUE(camera.IsBlending());
    EXPECT_EQ(camera.BlendFromMode(), FLIGHT_HOVER);
    // At the midpoint of the blend the camera stands between the two views.
    Position p, p4, p1;
    Orientation o, o4, o1;
    camera.ChooseLocation(*hero, FLIGHT_HOVER, p4, o4);
    camera.ChooseLocation(*hero, FLIGHT_STRAFE, p1, o1);
    camera.ComputeView(p, o);
    EXPECT_LT((p - p4).Length(), (p1 - p4).Length() + 1e-3f);
    while (camera.IsBlending())
        Ticks(1);
    camera.ComputeView(p, o);
    EXPECT_NEAR((p - p1).Length(), 0.0f, 1e-3f);
}

} // namespace
