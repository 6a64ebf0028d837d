// The stat spitters and their bases: what harms each member, what becomes of the base after
// each letter, the shot cycle and its pauses, the aim within the mounting, the spin of a punch,
// the base's regrowth and the fatal ends.
#include "SpitterTest.h"

#include "effects/BigShrapnel.h"
#include "effects/Explosion.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "render/models/Model.h"
#include "world/things/MovingThing.h"

#include <bit>
#include <cmath>
#include <set>

namespace {

using StatSpitterTest = SpitterTest;

const Position HOME(0.0f, 50.0f, 0.0f);
constexpr TurretKind E = TurretKind::EASY, I = TurretKind::INTERMEDIATE, H = TurretKind::HARD;

// A spitter on its base, facing north, mounted upright.
StatSpitter* Mount(TurretKind kind, const Position& at = HOME,
                   const Orientation& facing = Orientation(NORTH)) {
    new StatSpitterBase(at, facing, static_cast<std::int32_t>(kind));
    return NewStatSpitter(kind, at, facing);
}

StatSpitterBase* OnlyBase() {
    auto* m = StatSpitterBase::Instances().HeadInScene();
    return m ? StatSpitterBase::Of(m) : nullptr;
}

int ShownVisual(Thing* thing) {
    auto* visible = dynamic_cast<VisibleThing*>(thing);
    for (unsigned v = 0; v < 5; ++v)
        if (visible->BaseModel().IsVisualShown(v)) return static_cast<int>(v);
    return -1;
}

float ValueOf(const StateArgs& args) {
    return std::bit_cast<float>(args.value);
}

enum Projectile { HERO_SPIT, SALT, ROBOT_SPIT };

// A projectile flown at the spitter from 20 away: whether it dies, whether "spitshot01" plays,
// and whether the projectile passed through it untouched (none bounces off a spitter it kills).
TEST_F(StatSpitterTest, WhatHarmsEachMember) {
    struct Case {
        TurretKind kind;
        Projectile shot;
        bool dies, sounds;
    };
    const Case cases[] = {
        {E, HERO_SPIT, true, false},  {I, HERO_SPIT, true, false}, {H, HERO_SPIT, false, true},
        {E, SALT, true, false},       {I, SALT, false, true},      {H, SALT, false, true},
        {E, ROBOT_SPIT, false, false}, {I, ROBOT_SPIT, false, false}, {H, ROBOT_SPIT, false, true},
    };
    const char* names[] = {"hero's spit", "salt spit", "robot spit"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.kind)) + " hit by a " + names[c.shot]);
        Open();
        auto* director = NewDirectorStandIn();
        StatSpitter* spitter = Mount(c.kind);
        Smart<Thing> alive(spitter);
        world->Tick();
        world->ClearSounds();
        const Position from = HOME + WEST * 20.0f;
        const Vector speed = EAST * 80.0f;
        if (c.shot == HERO_SPIT) new TolvekSpit(from, Orientation(EAST), speed, 280.0f);
        if (c.shot == SALT) new SaltSpit(from, Orientation(EAST), speed, 280.0f);
        if (c.shot == ROBOT_SPIT) new RoboSpit(from, Orientation(EAST), speed, 280.0f, 0);
        TickFor(0.6f);
        EXPECT_EQ(alive.IsValid(), !c.dies);
        EXPECT_EQ(Played("spitshot01") > 0, c.sounds);
        EXPECT_EQ(Defeats(*director), c.dies ? 1 : 0);
        if (c.dies) {
            // The projectile went with the spitter, and with an Easy one its base.
            EXPECT_EQ(InScene<TolvekSpit>() + InScene<SaltSpit>(), 0);
            EXPECT_EQ(InScene<StatSpitterBase>(), c.kind == E ? 0 : 1);
            // An Intermediate spitter the hero spat dead comes back.
            if (c.kind == I) {
                ASSERT_NE(OnlyBase(), nullptr);
                EXPECT_EQ(OnlyBase()->States()->GetMotive().type, StatSpitterBase::REGROW);
            }
        }
    }
}

// Who meets what, and how: the declarations behind the table above; the hero bounces off every
// member untold, furniture and rooms never meet them.
TEST_F(StatSpitterTest, TheClassesEachMemberMeets) {
    Open();
    StatSpitter* easy = Mount(E);
    StatSpitter* middle = Mount(I, HOME + UP * 20.0f);
    StatSpitter* hard = Mount(H, HOME + UP * 40.0f);
    EXPECT_TRUE(easy->NoExchangeClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_FALSE(easy->NotifyClasses().Contains(ALL_NORMAL_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(middle->NoExchangeClasses().Contains(TOLVEK_SPIT_CLASS_ID));
    EXPECT_FALSE(middle->NoExchangeClasses().Contains(SALT_SPIT_CLASS_ID));
    EXPECT_TRUE(middle->NotifyClasses().Contains(SALT_SPIT_CLASS_ID));
    EXPECT_FALSE(middle->NotifyClasses().Contains(ALL_NORMAL_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(hard->NotifyClasses().Contains(ALL_NORMAL_PROJECTILES_CLASS_ID));
    EXPECT_FALSE(hard->NoExchangeClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    for (StatSpitter* s : {easy, middle, hard}) {
        EXPECT_TRUE(s->CollideClasses().Contains(ALL_HEROES_CLASS_ID));
        EXPECT_FALSE(s->NotifyClasses().Contains(ALL_HEROES_CLASS_ID));
        EXPECT_FALSE(s->CollideClasses().Contains(ALL_FURNITURE_CLASS_ID));
        EXPECT_FALSE(s->CollideClasses().Contains(ALL_ROOMS_CLASS_ID));
    }
}

enum BaseAfter { GONE, REGROWING, KEPT };

// Each letter of each member: whether it bursts (counted by the Director each time), and what
// becomes of its base.
TEST_F(StatSpitterTest, EachLetterAndTheBase) {
    struct Case {
        int letter;
        bool bursts;
        BaseAfter base[3]; // Easy, Intermediate, Hard
    };
    const Case cases[] = {
        {0, true, {GONE, GONE, REGROWING}},  {1, false, {KEPT, KEPT, KEPT}},
        {2, false, {KEPT, KEPT, KEPT}},      {3, true, {GONE, REGROWING, REGROWING}},
        {4, false, {KEPT, KEPT, KEPT}},      {5, true, {GONE, GONE, GONE}},
        {6, true, {GONE, GONE, GONE}},       {7, true, {GONE, GONE, REGROWING}},
        {8, false, {KEPT, KEPT, KEPT}},      {9, false, {KEPT, KEPT, KEPT}},
    };
    for (const Case& c : cases) {
        for (TurretKind kind : TURRETS) {
            SCOPED_TRACE(std::string(NameOf(kind)) + " letter " + std::to_string(c.letter));
            Open();
            auto* director = NewDirectorStandIn();
            StatSpitter* spitter = Mount(kind);
            Smart<Thing> alive(spitter);
            world->Tick();
            world->ClearSounds();
            spitter->SendMail(nullptr, c.letter, StateArgs(), 0.0f);
            Deliver();
            world->Tick();
            EXPECT_EQ(alive.IsValid(), !c.bursts);
            EXPECT_EQ(Defeats(*director), c.bursts ? 1 : 0);
            EXPECT_EQ(InScene<Shrapnel>(), c.bursts ? 8 : 0);
            EXPECT_EQ(InScene<BigShrapnel>(), c.bursts ? 1 : 0);
            EXPECT_EQ(Played("ssps_dft01"), c.bursts ? 1 : 0);
            const BaseAfter expected = c.base[static_cast<int>(kind)];
            StatSpitterBase* base = OnlyBase();
            EXPECT_EQ(base != nullptr, expected != GONE);
            if (base) {
                EXPECT_EQ(base->States()->GetMotive().type,
                          expected == REGROWING ? StatSpitterBase::REGROW : StatSpitterBase::HOLD);
            }
        }
    }
}

// The shrapnel of each member shows its own visual.
TEST_F(StatSpitterTest, TheBurstsShrapnel) {
    for (TurretKind kind : TURRETS) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        StatSpitter* spitter = Mount(kind);
        world->Tick();
        spitter->SendMail(nullptr, 6, StateArgs(), 0.0f);
        Deliver();
        const unsigned visual = kind == E ? 2 : kind == I ? 1 : 0;
        ASSERT_EQ(InScene<Shrapnel>(), 8);
        for (auto* m = Shrapnel::Instances().HeadInScene(); m; m = Shrapnel::InstanceList::Next(m))
            EXPECT_TRUE(Shrapnel::Of(m)->BaseModel().IsVisualShown(visual));
    }
}

// An alert goes from spitter to spitter within 40; the one that sends it is not told.
TEST_F(StatSpitterTest, AnAlertGoesOffInAChain) {
    Open();
    auto* director = NewDirectorStandIn();
    std::vector<Smart<Thing>> row;
    for (int i = 0; i < 3; ++i)
        row.emplace_back(Mount(TURRETS[i], HOME + EAST * (35.0f * i)));
    Smart<Thing> far(Mount(E, HOME + EAST * 130.0f));
    world->Tick();
    row[0]->SendMail(nullptr, 3, StateArgs(), 0.0f);
    for (int i = 0; i < 8; ++i)
        world->Tick();
    for (const Smart<Thing>& s : row)
        EXPECT_FALSE(s.IsValid());
    EXPECT_TRUE(far.IsValid());
    EXPECT_EQ(Defeats(*director), 3);
}

// Facing a hero within attackRange, the spitter's steps as they begin: a first pause of 1 to 3
// steps, then shots of five steps with visuals 3, 1, 1, 2, 4 (the spit leaving as the fifth
// begins), then pauses of 1 to 6 steps; over many seeds every length comes up.
TEST_F(StatSpitterTest, TheShotCycle) {
    std::set<int> firstPauses, pauses;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeds far apart: the generator's first draws from small seeds are all small.
        Open(FRAME_MS, false, seed * 7919u);
        NewHeroStandIn("hero", HOME + NORTH * 60.0f);
        StatSpitter* spitter = Mount(E);
        struct Step {
            std::int32_t type;
            float value;
            int visual;
            int spits;
        };
        std::vector<Step> steps;
        std::set<std::int32_t> made; // the spits' serials
        Time last;
        bool any = false;
        const int from = EffectWorld::Now();
        while (EffectWorld::Now() < from + 10000) {
            world->Tick();
            for (auto* m = RoboSpit::Instances().HeadInScene(); m; m = RoboSpit::InstanceList::Next(m))
                made.insert(RoboSpit::Of(m)->Serial());
            const Action& a = spitter->States()->GetAction();
            if (a.IsSet() && (!any || a.start != last)) {
                any = true;
                last = a.start;
                steps.push_back({a.type, ValueOf(a.args), ShownVisual(spitter),
                                 static_cast<int>(made.size())});
            }
        }
        ASSERT_FALSE(steps.empty());
        std::size_t i = 0;
        // A run of pause steps counting down to 0 from where i stands; its length.
        const auto pauseRun = [&] {
            int run = 0;
            for (; i < steps.size() && steps[i].type == StatSpitter::PAUSE_STEP; ++i, ++run) {
                EXPECT_EQ(steps[i].visual, 0);
                if (run > 0) {
                    EXPECT_EQ(steps[i].value, steps[i - 1].value - 1.0f);
                }
            }
            if (i < steps.size() && run > 0) {
                EXPECT_EQ(steps[i - 1].value, 0.0f);
            }
            return run;
        };
        int run = pauseRun();
        firstPauses.insert(run);
        EXPECT_GE(run, 1);
        EXPECT_LE(run, 3);
        int spits = 0;
        while (i + 5 <= steps.size()) {
            for (int k = 0; k < 5; ++k, ++i) {
                ASSERT_EQ(steps[i].type, StatSpitter::SHOT_STEP) << "step " << i;
                EXPECT_EQ(steps[i].value, static_cast<float>(k));
                EXPECT_EQ(steps[i].visual, StatSpitter::SHOT_VISUALS[k]);
                EXPECT_EQ(steps[i].spits, k == 4 ? spits + 1 : spits);
            }
            ++spits;
            run = pauseRun();
            if (i < steps.size()) {
                pauses.insert(run);
                EXPECT_GE(run, 1);
                EXPECT_LE(run, 6);
            }
        }
        EXPECT_GE(spits, 2);
    }
    // A single step needs a draw of exactly 0; the longest come up.
    EXPECT_TRUE(firstPauses.count(3));
    EXPECT_EQ(*pauses.rbegin(), 6);
}

// The target's distance decides attack or track: exactly attackRange is tracked.
TEST_F(StatSpitterTest, AttackOnlyNearerThanAttackRange) {
    for (TurretKind kind : TURRETS) {
        for (float over : {-1.0f, 0.0f, 1.0f}) {
            SCOPED_TRACE(std::string(NameOf(kind)) + " over by " + std::to_string(over));
            Open();
            const float range = (kind == E   ? ssEasyParameters
                                 : kind == I ? ssIntermediateParameters
                                             : ssHardParameters)
                                    .attackRange;
            auto* hero = NewHeroStandIn("hero", HOME + NORTH * (range + over));
            StatSpitter* spitter = Mount(kind);
            world->Tick();
            EXPECT_EQ(MotiveOf(spitter), StatSpitter::GUARD_HERO);
            EXPECT_EQ(IntentOf(spitter), over < 0.0f ? StatSpitter::ATTACK : StatSpitter::TRACK);
            EXPECT_EQ(IntentTarget(spitter), hero);
        }
    }
}

// The target each chooses: a match before the hero, however far; a spitter guarding against the
// hero turns to a match only once it is nearer than attackRange; without either it idles and
// turns to a hero as soon as one comes.
TEST_F(StatSpitterTest, AMatchBeforeTheHero) {
    Open();
    StatSpitter* spitter = Mount(E);
    EXPECT_EQ(MotiveOf(spitter), StatSpitter::GUARD_HERO);
    EXPECT_EQ(MotiveTarget(spitter), nullptr);
    world->Tick(); // no hero: the motive ends, and the next is without target
    EXPECT_EQ(MotiveOf(spitter), StatSpitter::NO_TARGET);
    EXPECT_EQ(IntentOf(spitter), StatSpitter::IDLE);
    auto* hero = NewHeroStandIn("hero", HOME + NORTH * 100.0f);
    TickFor(2.1f); // idling runs out
    EXPECT_EQ(MotiveOf(spitter), StatSpitter::GUARD_HERO);
    EXPECT_EQ(MotiveTarget(spitter), hero);
    // A match far away does not draw it from the hero ...
    auto* match = NewTurretMatch(HOME + SOUTH * 1000.0f);
    TickFor(0.6f);
    EXPECT_EQ(MotiveTarget(spitter), hero);
    // ... one near does, and then one far away keeps it once chosen.
    match->SetPlacement(HOME + SOUTH * 50.0f, Orientation(NORTH));
    TickFor(0.6f);
    EXPECT_EQ(MotiveOf(spitter), StatSpitter::GUARD_MATCH);
    EXPECT_EQ(MotiveTarget(spitter), match);
    match->SetPlacement(HOME + SOUTH * 1000.0f, Orientation(NORTH));
    TickFor(2.5f);
    EXPECT_EQ(MotiveTarget(spitter), match);
    EXPECT_EQ(IntentOf(spitter), StatSpitter::TRACK);
    // A new spitter with a match in the scene takes it at its first choice: its constructor
    // starts on the hero, whose motive ends for the match nearer than attackRange.
    match->SetPlacement(HOME + EAST * 60.0f + SOUTH * 30.0f, Orientation(NORTH));
    StatSpitter* second = Mount(H, HOME + EAST * 60.0f);
    world->Tick();
    world->Tick();
    EXPECT_EQ(MotiveTarget(second), match);
}

// The aim: straight at a match or (Easy) at the hero, else at where the hero will be in 1 s.
TEST_F(StatSpitterTest, TheLeadOnAMovingHero) {
    Open();
    auto* hero = NewHeroStandIn("hero", HOME + NORTH * 100.0f);
    hero->SetVelocity(EAST * 30.0f, NULLVECTOR);
    auto* match = NewTurretMatch(HOME + WEST * 80.0f);
    match->SetVelocity(NORTH * 30.0f, NULLVECTOR);
    for (TurretKind kind : TURRETS) {
        SCOPED_TRACE(NameOf(kind));
        StatSpitter* spitter = NewStatSpitter(kind, HOME, Orientation(NORTH));
        const Direction atHero = spitter->DirectionTo(hero);
        const Direction ahead = spitter->DirectionTo(hero->GetPosition() + EAST * 30.0f);
        const Direction aim = spitter->AimAt(*hero);
        EXPECT_GT(Dot(aim, kind == E ? atHero : ahead), 0.99999f);
        EXPECT_GT(Dot(spitter->AimAt(*match), spitter->DirectionTo(match)), 0.99999f);
        delete spitter;
    }
}

// Within 100 degrees of its mounting axis the spitter turns to the hero; beyond, it keeps its
// heading, or swings back towards its axis at 0.3 of its turning when it points beyond the limit
// itself. The angles of the hero and of its own forward direction from the mounting axis (up).
TEST_F(StatSpitterTest, TheHundredDegreeLimit) {
    struct Case {
        float heroFromAxis, forwardFromAxis; // degrees
        const char* moves;                   // "to hero", "still", "back"
    };
    const Case cases[] = {
        {95.0f, 90.0f, "to hero"},
        {105.0f, 90.0f, "still"},
        {160.0f, 90.0f, "still"},
        {160.0f, 110.0f, "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + ": hero at " + std::to_string(c.heroFromAxis) +
                     ", forward at " + std::to_string(c.forwardFromAxis));
        Open();
        const auto fromAxis = [](float degrees, const Direction& side) {
            const float a = degrees * TWO_PI / 360.0f;
            return Direction(Vector(UP) * std::cos(a) + Vector(side) * std::sin(a));
        };
        // The hero off to the east; the spitter mounted upright, turned to face north or below.
        NewHeroStandIn("hero", HOME + fromAxis(c.heroFromAxis, EAST) * 50.0f);
        const Direction forward = fromAxis(c.forwardFromAxis, NORTH);
        StatSpitter* spitter = Mount(E);
        spitter->SetPlacement(HOME, Orientation(forward, fromAxis(c.forwardFromAxis - 90.0f, NORTH)));
        ASSERT_EQ(spitter->mountAxis, UP);
        const float turn = spitter->Tuning().turnSpeed;
        float fastest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            world->Tick();
            fastest = std::max(fastest, spitter->RotationalVelocity().Length());
        }
        const Direction now = spitter->GetOrientation().forward;
        if (std::string(c.moves) == "still") {
            EXPECT_LT(fastest, 1e-4f);
        } else if (std::string(c.moves) == "back") {
            EXPECT_GT(Dot(now, UP), Dot(forward, UP) + 0.01f);
            EXPECT_LE(fastest, 0.3f * turn * 1.05f);
        } else {
            EXPECT_GT(Dot(now, EAST), 0.05f);
            EXPECT_GT(fastest, 0.3f * turn * 1.2f);
        }
        EXPECT_EQ(spitter->GetPosition(), HOME); // it only turns
    }
}

// A punch: the punched sound, then it spins to its right for 12 s (Easy) or 10 s, firing nothing,
// and takes up its target again.
TEST_F(StatSpitterTest, APunchSpinsIt) {
    for (TurretKind kind : TURRETS) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        NewHeroStandIn("hero", HOME + NORTH * 60.0f);
        StatSpitter* spitter = Mount(kind);
        world->Tick();
        world->ClearSounds();
        spitter->SendMail(nullptr, 1, StateArgs(), 0.0f);
        Deliver();
        EXPECT_EQ(Played("ssps_pnchd01"), 1);
        ASSERT_EQ(IntentOf(spitter), StatSpitter::SPIN);
        const Intent& spin = spitter->States()->GetIntent();
        const int lasts = kind == E ? 12000 : 10000;
        EXPECT_EQ(spin.end.Milliseconds() - spin.start.Milliseconds(), lasts);
        const int began = spin.start.Milliseconds();
        const Direction right = spitter->GetOrientation().Right();
        TickFor(0.3f);
        EXPECT_GT(Dot(spitter->GetOrientation().forward, right), 0.05f);
        world->TickUntil(began, static_cast<float>(lasts - 50) / 1000.0f);
        EXPECT_EQ(IntentOf(spitter), StatSpitter::SPIN);
        EXPECT_EQ(InScene<RoboSpit>(), 0); // a spit lasts 4 s at most
        world->TickUntil(began, static_cast<float>(lasts + 50) / 1000.0f);
        EXPECT_NE(IntentOf(spitter), StatSpitter::SPIN);
    }
}

// The base: visual 4 while it holds a spitter; letter 0 shows stages 0 to 3 for 7.1 s each, then
// a new spitter stands where the old one stood, facing as it did; letter 0 again during the
// regrowth starts it over.
TEST_F(StatSpitterTest, TheBaseRegrowsItsSpitter) {
    Open();
    NewHeroStandIn("hero", HOME + NORTH * 1000.0f);
    const Orientation facing(Direction(0.6f, 0.0f, 0.8f), Direction(0.0f, 0.8f, -0.6f));
    StatSpitter* first = Mount(H, HOME, facing);
    StatSpitterBase* base = OnlyBase();
    world->Tick();
    EXPECT_EQ(ShownVisual(base), StatSpitterBase::WHOLE_VISUAL);
    first->SendMail(nullptr, 0, StateArgs(), 0.0f);
    Deliver();
    world->Tick(); // the base reads the spitter's letter
    ASSERT_EQ(InScene<HardStatSpitter>(), 0);
    const int began = base->States()->GetMotive().start.Milliseconds();
    EXPECT_EQ(ShownVisual(base), 0);
    // 3 s into stage 1 it is told again: stage 0 anew.
    world->TickUntil(began, 10.1f);
    EXPECT_EQ(ShownVisual(base), 1);
    base->SendMail(nullptr, 0, StateArgs(), 0.0f);
    Deliver();
    const int again = base->States()->GetMotive().start.Milliseconds();
    EXPECT_EQ(ShownVisual(base), 0);
    for (int stage = 0; stage < 4; ++stage) {
        world->TickUntil(again, 7.1f * static_cast<float>(stage) + 7.0f);
        EXPECT_EQ(ShownVisual(base), stage) << "stage " << stage;
        EXPECT_EQ(InScene<HardStatSpitter>(), 0);
    }
    world->TickUntil(again, 28.5f);
    EXPECT_EQ(ShownVisual(base), StatSpitterBase::WHOLE_VISUAL);
    ASSERT_EQ(InScene<HardStatSpitter>(), 1);
    StatSpitter* regrown = HardStatSpitter::Of(HardStatSpitter::Instances().HeadInScene());
    EXPECT_EQ(regrown->GetPosition(), HOME);
    EXPECT_EQ(base->GetOrientation().forward, facing.forward);
    EXPECT_GT(Dot(regrown->GetOrientation().forward, facing.forward), 0.999f); // turning since
    EXPECT_EQ(regrown->mountAxis, facing.up);
    EXPECT_EQ(MotiveOf(regrown), StatSpitter::GUARD_HERO);
}

// A base meets nothing: its proxy has no shape.
TEST_F(StatSpitterTest, ABaseHasNoCollision) {
    Open();
    for (std::int32_t type = 0; type < 3; ++type) {
        auto* base = new StatSpitterBase(HOME, Orientation(NORTH), type);
        EXPECT_FALSE(base->IsSphereViolation(HOME, 20.0f));
    }
}

TEST_F(StatSpitterTest, TheNearestBaseOfTwoAsNearIsTheOlder) {
    Open();
    EXPECT_FALSE(StatSpitterBase::FindNearest(STAT_SPITTER_BASE_CLASS_ID, HOME).IsValid());
    auto* west = new StatSpitterBase(HOME + WEST * 10.0f, Orientation(NORTH), 0);
    auto* east = new StatSpitterBase(HOME + EAST * 10.0f, Orientation(NORTH), 1);
    auto* far = new StatSpitterBase(HOME + EAST * 30.0f, Orientation(NORTH), 2);
    struct Case {
        Position point;
        StatSpitterBase* nearest;
    };
    const Case cases[] = {{HOME, west},
                          {HOME + EAST * 0.5f, east},
                          {HOME + EAST * 25.0f, far},
                          {HOME + UP * 100.0f, west}};
    for (const Case& c : cases)
        EXPECT_EQ(StatSpitterBase::FindNearest(STAT_SPITTER_BASE_CLASS_ID, c.point).Get(),
                  c.nearest);
}

TEST_F(StatSpitterTest, FatalEnds) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    Open();
    EXPECT_EXIT(new StatSpitterBase(HOME, Orientation(NORTH), 3), testing::ExitedWithCode(1),
                FATAL + "Unknown statSpitterType handed to the StatSpitterBase during construction");
    StatSpitterBase* base = new StatSpitterBase(HOME, Orientation(NORTH), 0);
    world->Tick();
    base->statSpitterType = 5;
    base->SendMail(nullptr, 0, StateArgs(), 0.0f);
    EXPECT_EXIT(TickFor(30.0f), testing::ExitedWithCode(1),
                FATAL + "Unknown spitter type to be regenerated");
    for (TurretKind kind : TURRETS) {
        const std::string name = std::string(NameOf(kind)) + "StatSpitter";
        SCOPED_TRACE(name);
        StatSpitter* spitter = NewStatSpitter(kind, HOME + UP * 50.0f, Orientation(NORTH));
        Motive motive;
        motive.type = 3;
        Intent intent;
        intent.type = 4;
        EXPECT_EXIT(spitter->MotiveSpawnHandler(motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled Motive in MOTIVE_SPAWN_HANDLER\\(" + name + "\\)");
        EXPECT_EXIT(spitter->IntentSpawnHandler(intent, motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled intent in INTENT_SPAWN_HANDLER\\(" + name + "\\)");
        EXPECT_EXIT(spitter->IntentForceHandler(intent, motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled intent in INTENT_FORCE_HANDLER\\(" + name + "\\)");
    }
}

} // namespace
