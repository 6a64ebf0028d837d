// The attack spitters, member by member: their letters and bursts, their contacts, the prey each
// picks, their shots, their patrols and the fatal end of an index outside their tables.
#include "SpitterTest.h"

#include "effects/BigShrapnel.h"
#include "effects/Buzz.h"
#include "effects/Explosion.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "render/models/Model.h"
#include "testkit/standins/EffectStandIns.h"
#include "world/things/MovingThing.h"

#include <cmath>

namespace {

using AttackSpitterTest = SpitterTest;

const Position HOME(0.0f, 50.0f, 0.0f);
const Position AWAY(300.0f, 50.0f, 0.0f);
constexpr SpitterKind E = SpitterKind::EASY, I = SpitterKind::INTERMEDIATE, H = SpitterKind::HARD;

// The patrol each member starts without prey: Easy 2, the others 3.
std::int32_t PatrolOf(SpitterKind kind) {
    return kind == E ? AttackSpitter::PATROL : AttackSpitter::GUARD;
}

struct Outcome {
    bool alive;
    int defeats;
    int shrapnel, bigShrapnel, explosions, buzzes, zings;
    int motive; // when alive
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.alive == b.alive && a.defeats == b.defeats && a.shrapnel == b.shrapnel &&
           a.bigShrapnel == b.bigShrapnel && a.explosions == b.explosions && a.buzzes == b.buzzes &&
           a.zings == b.zings && (!a.alive || a.motive == b.motive);
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{alive " << o.alive << " defeats " << o.defeats << " shrapnel " << o.shrapnel
               << " big " << o.bigShrapnel << " flash " << o.explosions << " buzz " << o.buzzes
               << " zing " << o.zings << " motive " << o.motive << "}";
}

Outcome Burst(SpitterKind kind, bool counted) {
    return {false, counted ? 1 : 0, 8, 1, 1, kind == I ? 1 : 0, kind == H ? 1 : 0, -1};
}

Outcome Expected(SpitterKind kind, int letter) {
    switch (letter) {
    case 0:
    case 3:
    case 5:
    case 7:
        return Burst(kind, true);
    case 4:
    case 6:
        return Burst(kind, false);
    case 1:
        if (kind == E) return Burst(kind, true);
        return {true, 0, 0, 0, 0, kind == I ? 1 : 0, kind == H ? 1 : 0, AttackSpitter::DRIFT};
    default:
        return {true, 0, 0, 0, 0, 0, 0, PatrolOf(kind)};
    }
}

TEST_F(AttackSpitterTest, EachLetterOfEachMember) {
    for (SpitterKind kind : MEMBERS) {
        for (int letter = 0; letter <= 9; ++letter) {
            SCOPED_TRACE(std::string(NameOf(kind)) + " letter " + std::to_string(letter));
            Open();
            auto* director = NewDirectorStandIn();
            AttackSpitter* spitter = NewAttackSpitter(kind, HOME, Orientation(NORTH), NULLVECTOR);
            Smart<Thing> alive(spitter);
            world->Tick();
            ASSERT_EQ(MotiveOf(spitter), PatrolOf(kind));
            world->ClearSounds();
            spitter->SendMail(nullptr, letter, StateArgs(), 0.0f);
            Deliver();
            world->Tick(); // the Director reads its letter
            const Outcome seen{alive.IsValid(),      Defeats(*director),
                               InScene<Shrapnel>(),  InScene<BigShrapnel>(),
                               InScene<Explosion>(), InScene<Buzz>(),
                               InScene<Zing>(),      alive.IsValid() ? MotiveOf(spitter) : -1};
            EXPECT_EQ(seen, Expected(kind, letter));
            // The flash plays the attack spitters' blast.
            EXPECT_EQ(Played("asps_shot01"), seen.explosions);
        }
    }
}

// A burst without a Director still bursts, drops the loot and goes.
TEST_F(AttackSpitterTest, TheBurstsPiecesWithoutADirector) {
    const Orientation facing(EAST);
    for (SpitterKind kind : MEMBERS) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        AttackSpitter* spitter = NewAttackSpitter(kind, HOME, facing, NULLVECTOR);
        Smart<Thing> alive(spitter);
        world->Tick();
        spitter->SendMail(nullptr, 5, StateArgs(), 0.0f);
        Deliver();
        EXPECT_FALSE(alive.IsValid());
        for (auto* m = Shrapnel::Instances().HeadInScene(); m; m = Shrapnel::InstanceList::Next(m))
            EXPECT_TRUE(Shrapnel::Of(m)->BaseModel().IsVisualShown(2));
        // The big piece flies on along the spitter's forward direction at 4 x blastSize.
        ASSERT_EQ(InScene<BigShrapnel>(), 1);
        BigShrapnel* big = BigShrapnel::Of(BigShrapnel::Instances().HeadInScene());
        const Vector v = big->Velocity();
        EXPECT_GT(Dot(v, Vector(EAST)), 0.8f * v.Length());
        EXPECT_EQ(InScene<Buzz>(), kind == I ? 1 : 0);
        EXPECT_EQ(InScene<Zing>(), kind == H ? 1 : 0);
    }
}

// A punch makes the Intermediate and Hard spitters drift for 15 and 10 s; a burst after it drops
// a second prize.
TEST_F(AttackSpitterTest, TheDriftAfterAPunch) {
    for (SpitterKind kind : {I, H}) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        AttackSpitter* spitter = NewAttackSpitter(kind, HOME, Orientation(NORTH), NULLVECTOR);
        world->Tick();
        spitter->SendMail(nullptr, 1, StateArgs(), 0.0f);
        Deliver();
        ASSERT_EQ(MotiveOf(spitter), AttackSpitter::DRIFT);
        const int began = spitter->States()->GetMotive().start.Milliseconds();
        const int lasts = kind == I ? 15000 : 10000;
        world->TickUntil(began, static_cast<float>(lasts - 100) / 1000.0f);
        EXPECT_EQ(MotiveOf(spitter), AttackSpitter::DRIFT);
        // It ends with the intent that runs then (at most 1.2 s and its last "Fly").
        world->TickUntil(began, static_cast<float>(lasts + 100) / 1000.0f);
        EXPECT_TRUE(spitter->States()->GetMotive().expired);
        world->TickUntil(began, static_cast<float>(lasts + 1800) / 1000.0f);
        EXPECT_EQ(MotiveOf(spitter), AttackSpitter::GUARD);
        const int prizes = InScene<Buzz>() + InScene<Zing>();
        spitter->SendMail(nullptr, 4, StateArgs(), 0.0f);
        Deliver();
        EXPECT_EQ(InScene<Buzz>() + InScene<Zing>(), prizes + 1);
    }
}

// Letter 3 passes from villain to villain within 40: the row bursts and each is counted once;
// the one 50 beyond the row's end stays.
TEST_F(AttackSpitterTest, AnAlertBurstsAChain) {
    Open();
    auto* director = NewDirectorStandIn();
    std::vector<Smart<Thing>> row;
    for (int i = 0; i < 4; ++i)
        row.emplace_back(NewAttackSpitter(MEMBERS[i % 3], HOME + EAST * (35.0f * i),
                                          Orientation(NORTH), NULLVECTOR));
    Smart<Thing> far(
        NewAttackSpitter(E, HOME + EAST * (35.0f * 3 + 50.0f), Orientation(NORTH), NULLVECTOR));
    world->Tick();
    row[0]->SendMail(nullptr, 3, StateArgs(), 0.0f);
    for (int i = 0; i < 8; ++i)
        world->Tick();
    for (const Smart<Thing>& s : row)
        EXPECT_FALSE(s.IsValid());
    EXPECT_TRUE(far.IsValid());
    EXPECT_EQ(Defeats(*director), 4);
}

enum Other { HERO, TOLVEK_SPIT, SALT_SPIT, ROBO_SPIT, VILLAIN, FURNITURE };

const char* Name(Other o) {
    static const char* names[] = {"hero",         "hero's spit", "salt spit",
                                  "robot's spit", "villain",     "furniture"};
    return names[o];
}

enum Reaction { BURST, HIT, SALTED, BOUNCE };

struct BumpCase {
    SpitterKind kind;
    Other other;
    Reaction reaction;
};

const BumpCase BUMPS[] = {
    {E, HERO, HIT},         {E, TOLVEK_SPIT, BURST},  {E, SALT_SPIT, BURST},
    {E, ROBO_SPIT, BURST},  {E, VILLAIN, BOUNCE},     {E, FURNITURE, BOUNCE},
    {I, HERO, HIT},         {I, TOLVEK_SPIT, BURST},  {I, SALT_SPIT, SALTED},
    {I, ROBO_SPIT, BURST},  {I, VILLAIN, BOUNCE},     {I, FURNITURE, BOUNCE},
    {H, HERO, HIT},         {H, TOLVEK_SPIT, BOUNCE}, {H, VILLAIN, BOUNCE},
    {H, FURNITURE, BOUNCE},
};

Thing* Make(Other o) {
    switch (o) {
    case HERO:
        return NewHeroStandIn("hero", AWAY);
    case TOLVEK_SPIT:
        return new TolvekSpit(AWAY, Orientation(NORTH), NULLVECTOR, 280.0f);
    case SALT_SPIT:
        return new SaltSpit(AWAY, Orientation(NORTH), NULLVECTOR, 280.0f);
    case ROBO_SPIT:
        return new RoboSpit(AWAY, Orientation(NORTH), NULLVECTOR, 280.0f, 0);
    case VILLAIN:
        return NewRoboBugStandIn("villain", AWAY);
    case FURNITURE:
        return NewStandInDome(AWAY, 5.0f);
    }
    return nullptr;
}

TEST_F(AttackSpitterTest, EachContactOfEachMember) {
    for (const BumpCase& c : BUMPS) {
        for (bool firm : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(c.kind)) + " meets a " + Name(c.other) +
                         (firm ? ", firmly" : ""));
            Open();
            auto* director = NewDirectorStandIn();
            AttackSpitter* spitter = NewAttackSpitter(c.kind, HOME, Orientation(NORTH), NULLVECTOR);
            Smart<Thing> alive(spitter);
            world->Tick();
            ASSERT_TRUE(spitter->HasTargetPoint());
            Thing* other = Make(c.other);
            world->Tick();
            world->ClearSounds();
            BumpInfo bump;
            bump.other = Smart<Thing>(other);
            bump.otherClass = other->ItemClass();
            // Exactly collideSoundImpact is not heard.
            bump.impulse = spitter->Tuning().collideSoundImpact + (firm ? 0.5f : 0.0f);
            spitter->QueueBump(bump);
            const Time intentStart = spitter->States()->GetIntent().start;
            world->Tick();
            switch (c.reaction) {
            case BURST:
                world->Tick(); // the Director reads its letter
                EXPECT_FALSE(alive.IsValid());
                EXPECT_EQ(InScene<Shrapnel>(), 8);
                EXPECT_EQ(Defeats(*director), 1);
                break;
            case HIT:
            case SALTED:
            case BOUNCE:
                ASSERT_TRUE(alive.IsValid());
                EXPECT_EQ(ActionOf(spitter), AttackSpitter::BUMP);
                EXPECT_EQ(InScene<Shrapnel>(), 0);
                EXPECT_EQ(Played("asps_bmp01"), c.reaction == HIT ? 1 : 0);
                EXPECT_EQ(Played("spitshot01"), c.reaction == SALTED ? 1 : 0);
                EXPECT_EQ(Played("asps_clid01"), c.reaction == BOUNCE && firm ? 1 : 0);
                // Only a bounce gives up the intent, and with it the target point: the
                // patrol chooses a new one at once.
                EXPECT_EQ(spitter->States()->GetIntent().start != intentStart,
                          c.reaction == BOUNCE);
                if (c.reaction == BOUNCE) {
                    EXPECT_EQ(IntentOf(spitter), AttackSpitter::CHOOSE_POINT);
                }
                break;
            }
        }
    }
}

// The declarations behind the table, and the recoil's muted list while "Bump" plays.
TEST_F(AttackSpitterTest, TheClassesEachMemberMeets) {
    Open();
    auto* easy = NewAttackSpitter(E, HOME, Orientation(NORTH), NULLVECTOR);
    auto* middle = NewAttackSpitter(I, HOME + UP * 20.0f, Orientation(NORTH), NULLVECTOR);
    auto* hard = NewAttackSpitter(H, HOME + UP * 40.0f, Orientation(NORTH), NULLVECTOR);
    // Every projectile passes through the Easy spitter, told.
    EXPECT_TRUE(easy->NoExchangeClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(easy->NoExchangeClasses().Contains(ALL_NORMAL_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(easy->NotifyClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    // The Intermediate: the hero's spit passes, the salt spit bounces; both told.
    EXPECT_TRUE(middle->NoExchangeClasses().Contains(TOLVEK_SPIT_CLASS_ID));
    EXPECT_FALSE(middle->CollideClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(middle->NotifyClasses().Contains(SALT_SPIT_CLASS_ID));
    EXPECT_FALSE(middle->NoExchangeClasses().Contains(SALT_SPIT_CLASS_ID));
    // Every spit bounces off the Hard one, untold.
    EXPECT_TRUE(hard->CollideClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_FALSE(hard->NotifyClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_FALSE(hard->NotifyClasses().Contains(ALL_NORMAL_PROJECTILES_CLASS_ID));
    world->Tick();

    // A bounce mutes the recoil list until the next action; the projectiles stay told.
    BumpInfo bump;
    Thing* dome = NewStandInDome(AWAY, 5.0f);
    bump.other = Smart<Thing>(dome);
    bump.otherClass = dome->ItemClass();
    middle->QueueBump(bump);
    world->Tick();
    ASSERT_EQ(ActionOf(middle), AttackSpitter::BUMP);
    for (const ClassID& c : {ALL_ROOMS_CLASS_ID, ALL_FURNITURE_CLASS_ID, ALL_GOOD_BUGS_CLASS_ID,
                             SALT_SPIT_CLASS_ID, ALL_VILLIANS_CLASS_ID})
        EXPECT_FALSE(middle->NotifyClasses().Contains(c)) << c;
    EXPECT_TRUE(middle->NotifyClasses().Contains(TOLVEK_SPIT_CLASS_ID));
    TickFor(1.0f); // "Bump" lasts 10/12 s
    EXPECT_NE(ActionOf(middle), AttackSpitter::BUMP);
    for (const ClassID& c : {ALL_ROOMS_CLASS_ID, ALL_FURNITURE_CLASS_ID, ALL_GOOD_BUGS_CLASS_ID,
                             SALT_SPIT_CLASS_ID, ALL_VILLIANS_CLASS_ID})
        EXPECT_TRUE(middle->NotifyClasses().Contains(c)) << c;
}

// A recoil ends with the recoil list told again even when no action follows it: here the prey
// the spitter was attacking dies while "Bump" plays, so the attack it returns to starts none.
TEST_F(AttackSpitterTest, APreyThatDiesDuringTheRecoilLeavesTheSpitterHearing) {
    for (const SpitterKind kind : MEMBERS) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        auto* spitter = NewAttackSpitter(kind, HOME, Orientation(EAST), NULLVECTOR);
        Thing* hero = NewHeroStandIn("hero", HOME + EAST * (spitter->Tuning().attackRange * 0.5f));
        for (int i = 0; i < 100 && IntentOf(spitter) != AttackSpitter::ATTACK; ++i)
            world->Tick();
        ASSERT_EQ(IntentOf(spitter), AttackSpitter::ATTACK);

        Thing* dome = NewStandInDome(AWAY, 5.0f);
        BumpInfo bump;
        bump.other = Smart<Thing>(dome);
        bump.otherClass = dome->ItemClass();
        spitter->QueueBump(bump);
        world->Tick();
        ASSERT_EQ(ActionOf(spitter), AttackSpitter::BUMP);
        ASSERT_FALSE(spitter->NotifyClasses().Contains(ALL_ROOMS_CLASS_ID));
        delete hero;
        TickFor(3.0f);
        std::vector<ClassID> list = {ALL_ROOMS_CLASS_ID, ALL_FURNITURE_CLASS_ID,
                                     ALL_GOOD_BUGS_CLASS_ID, ALL_VILLIANS_CLASS_ID};
        if (kind == I) list.push_back(SALT_SPIT_CLASS_ID);
        for (const ClassID& c : list)
            EXPECT_TRUE(spitter->NotifyClasses().Contains(c)) << c;
    }
}

// Whom each member hunts: the motive and its target a tick after it was built.
TEST_F(AttackSpitterTest, ThePreyOfEachMember) {
    struct Case {
        const char* what;
        SpitterKind kind;
        float heroAway; // east of the spitter; 0: no hero
        bool grub;
        std::int32_t motive;
        bool onGrub, onHero;
    };
    const Case cases[] = {
        {"Easy: a grub before the hero", E, 100.0f, true, AttackSpitter::HUNT, true, false},
        {"Easy: the hero within noticeRange", E, 290.0f, false, AttackSpitter::HUNT, false, true},
        {"Easy: the hero beyond it, patrol", E, 310.0f, false, AttackSpitter::PATROL, false, false},
        {"Intermediate: the hero within noticeRange", I, 390.0f, false,
         AttackSpitter::HUNT_IN_RANGE, false, true},
        {"Intermediate: beyond it, patrol", I, 410.0f, false, AttackSpitter::GUARD, false, false},
        {"Intermediate: a grub is nothing to it", I, 0.0f, true, AttackSpitter::GUARD, false,
         false},
        {"Hard: the hero anywhere", H, 5000.0f, false, AttackSpitter::HUNT, false, true},
        {"Hard: no hero, patrol", H, 0.0f, true, AttackSpitter::GUARD, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        Thing* hero =
            c.heroAway > 0.0f ? NewHeroStandIn("hero", HOME + EAST * c.heroAway) : nullptr;
        Thing* grub = c.grub ? NewGrubStandIn("grub", HOME + WEST * 500.0f) : nullptr;
        AttackSpitter* spitter = NewAttackSpitter(c.kind, HOME, Orientation(EAST), NULLVECTOR);
        world->Tick();
        EXPECT_EQ(MotiveOf(spitter), c.motive);
        EXPECT_EQ(MotiveTarget(spitter), c.onGrub ? grub : c.onHero ? hero : nullptr);
    }
}

// A grub pulls a patrolling Easy spitter off its patrol; one already hunting the hero keeps him.
TEST_F(AttackSpitterTest, AGrubEndsTheEasyPatrolOnly) {
    for (bool hunting : {false, true}) {
        SCOPED_TRACE(hunting ? "hunting the hero" : "patrolling");
        Open();
        Thing* hero = NewHeroStandIn("hero", HOME + EAST * (hunting ? 200.0f : 1000.0f));
        AttackSpitter* spitter = NewAttackSpitter(E, HOME, Orientation(EAST), NULLVECTOR);
        world->Tick();
        ASSERT_EQ(MotiveOf(spitter), hunting ? AttackSpitter::HUNT : AttackSpitter::PATROL);
        Thing* grub = NewGrubStandIn("grub", HOME + WEST * 500.0f);
        TickFor(2.5f); // the longest Easy intent runs out
        EXPECT_EQ(MotiveOf(spitter), AttackSpitter::HUNT);
        EXPECT_EQ(MotiveTarget(spitter), hunting ? hero : grub);
    }
}

// The Intermediate spitter gives its prey up beyond noticeRange; the Hard one never does.
TEST_F(AttackSpitterTest, OnlyTheIntermediateGivesUpAFarPrey) {
    for (SpitterKind kind : {I, H}) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        auto* hero = NewHeroStandIn("hero", HOME + EAST * 300.0f);
        AttackSpitter* spitter = NewAttackSpitter(kind, HOME, Orientation(EAST), NULLVECTOR);
        world->Tick();
        ASSERT_EQ(MotiveTarget(spitter), hero);
        const std::int32_t motive = MotiveOf(spitter);
        // He flies off far beyond noticeRange, and stays there.
        for (int i = 0; i < 300; ++i) {
            hero->SetPlacement(spitter->GetPosition() + EAST * 2000.0f, Orientation(NORTH));
            world->Tick();
        }
        if (kind == I) {
            EXPECT_EQ(MotiveOf(spitter), AttackSpitter::GUARD);
        } else {
            EXPECT_EQ(MotiveOf(spitter), motive);
            EXPECT_EQ(MotiveTarget(spitter), hero);
        }
    }
}

// In the furnished garage, the middle of a line 60 long from south to north that a piece of
// furniture crosses.
Position FindBlockedLine() {
    auto* probe = NewHeroStandIn("probe", HOME);
    AttackSpitter* looker = NewAttackSpitter(H, HOME, Orientation(NORTH), NULLVECTOR);
    const Smart<Thing> target(probe);
    Position found;
    bool blocked = false;
    for (auto* m = AllFurniture::Instances().HeadInScene(); m && !blocked;
         m = AllFurniture::InstanceList::Next(m)) {
        const Position base = AllFurniture::Of(m)->GetPosition();
        for (float up = 0.0f; up <= 60.0f && !blocked; up += 5.0f) {
            found = base + UP * up;
            looker->SetPlacement(found + SOUTH * 30.0f, Orientation(NORTH));
            probe->SetPlacement(found + NORTH * 30.0f, Orientation(NORTH));
            blocked = !looker->IsLineClearOfFurniture(target);
        }
    }
    delete looker;
    delete probe;
    EXPECT_TRUE(blocked);
    return found;
}

// A spitter before the hero within attackRange: whether it shoots in the first tick, by the
// angle between its forward direction and the hero and by furniture between them.
TEST_F(AttackSpitterTest, ShotsOnlyWhenAimedWithAClearLine) {
    struct Case {
        SpitterKind kind;
        float offAim; // times aimAngle
        bool blocked;
        bool shoots;
    };
    const Case cases[] = {
        {E, 0.0f, false, true}, {E, 0.9f, false, true},  {E, 1.1f, false, false},
        {E, 0.0f, true, false}, {I, 0.9f, false, true},  {I, 1.1f, false, false},
        {H, 0.9f, false, true}, {H, 1.1f, false, false}, {H, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.kind)) + " off by " + std::to_string(c.offAim) +
                     (c.blocked ? ", blocked" : ""));
        Open(FRAME_MS, c.blocked);
        const float aim = c.kind == E   ? atEasyParameters.aimAngle
                          : c.kind == I ? atIntermediateParameters.aimAngle
                                        : atHardParameters.aimAngle;
        const float angle = aim * c.offAim;
        // Unblocked, the line runs high above the room's furniture.
        const Position middle = c.blocked ? FindBlockedLine() : Position(0.0f, 2000.0f, 0.0f);
        const Position from = middle + SOUTH * 30.0f;
        auto* hero =
            NewHeroStandIn("hero", from + Vector(std::sin(angle), 0.0f, std::cos(angle)) * 60.0f);
        AttackSpitter* spitter = NewAttackSpitter(c.kind, from, Orientation(NORTH), NULLVECTOR);
        world->ClearSounds();
        world->Tick();
        ASSERT_EQ(IntentOf(spitter), AttackSpitter::ATTACK);
        ASSERT_EQ(IntentTarget(spitter), hero);
        EXPECT_EQ(ActionOf(spitter), c.shoots ? AttackSpitter::SHOOT : AttackSpitter::FLY);
        EXPECT_EQ(InScene<RoboSpit>(), c.shoots ? 1 : 0);
        EXPECT_EQ(Played("asps_shoot01"), c.shoots ? 1 : 0);
        EXPECT_EQ(Played("asps_fly01") + Played("asps_fly02"), c.shoots ? 0 : 1);
        if (!c.shoots) continue;
        // The spit: along the forward direction at 80, or (Hard) straight at the hero at 100.
        RoboSpit* spit = RoboSpit::Of(RoboSpit::Instances().HeadInScene());
        const Direction way =
            c.kind == H ? spitter->DirectionTo(hero) : spitter->GetOrientation().forward;
        const float speed = c.kind == H ? 100.0f : 80.0f;
        EXPECT_GT(Dot(spit->GetOrientation().forward, way), 0.9999f);
        EXPECT_NEAR(spit->Velocity().Length(), speed, speed * 0.03f);
        EXPECT_GT(Dot(Direction(spit->Velocity()), way), 0.999f);
    }
}

// Aimed at a hero that stays still in front of it, a spitter shoots at most once a second, and
// each shot kicks it back by recoilImpulse / mass (give or take the 0.3 of it in a random way).
TEST_F(AttackSpitterTest, AShotASecondWithItsRecoil) {
    for (SpitterKind kind : MEMBERS) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        auto* hero = NewHeroStandIn("hero", HOME + NORTH * 80.0f);
        AttackSpitter* spitter = NewAttackSpitter(kind, HOME, Orientation(NORTH), NULLVECTOR);
        const AttackSpitterParameters& t = spitter->Tuning();
        std::vector<int> shots;
        int recoils = 0;
        const int from = EffectWorld::Now();
        while (EffectWorld::Now() < from + 4000) {
            // The hero holds in front of it so that it keeps aiming.
            hero->SetPlacement(spitter->AheadBy(80.0f), Orientation(SOUTH));
            const int spits = InScene<RoboSpit>();
            const Vector before = spitter->Velocity();
            const Direction back = spitter->GetOrientation().forward.Opposite();
            world->Tick();
            if (InScene<RoboSpit>() > spits) {
                shots.push_back(EffectWorld::Now());
                const float kick = Dot(spitter->Velocity() - before, Vector(back));
                const float expected = t.recoilImpulse / t.mass;
                EXPECT_GT(kick, expected * 0.7f - 2.0f);
                EXPECT_LT(kick, expected * 1.3f + 2.0f);
                ++recoils;
            }
        }
        ASSERT_GE(shots.size(), 2u);
        for (std::size_t i = 1; i < shots.size(); ++i)
            EXPECT_GE(shots[i] - shots[i - 1], 1000);
        EXPECT_EQ(recoils, static_cast<int>(shots.size()));
    }
}

// The patrol's points lie within 666 (Easy, Hard) or nearRange x 20 (Intermediate) of the
// spitter, spread out to the edge.
TEST_F(AttackSpitterTest, ThePatrolRadius) {
    for (SpitterKind kind : MEMBERS) {
        SCOPED_TRACE(NameOf(kind));
        float farthest = 0.0f;
        float radius = 0.0f;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Open(FRAME_MS, false, seed);
            AttackSpitter* spitter = NewAttackSpitter(kind, HOME, Orientation(NORTH), NULLVECTOR);
            world->Tick();
            ASSERT_EQ(IntentOf(spitter), AttackSpitter::CHOOSE_POINT);
            radius = spitter->PatrolRadius();
            const float d = (spitter->targetPoint - HOME).Length();
            EXPECT_LE(d, radius * 1.0001f);
            farthest = std::max(farthest, d);
        }
        EXPECT_FLOAT_EQ(radius, kind == I ? atIntermediateParameters.nearRange * 20.0f : 666.0f);
        EXPECT_GT(farthest, radius * 0.9f);
    }
}

TEST_F(AttackSpitterTest, TheOriginOfEitherSignIsNoTargetPoint) {
    Open();
    AttackSpitter* spitter = NewAttackSpitter(E, HOME, Orientation(NORTH), NULLVECTOR);
    struct Case {
        Position point;
        bool set;
    };
    const Case cases[] = {{Position(0.0f, 0.0f, 0.0f), false},
                          {Position(-0.0f, 0.0f, 0.0f), false},
                          {Position(0.0f, -0.0f, -0.0f), false},
                          {Position(1e-30f, 0.0f, 0.0f), true},
                          {Position(0.0f, 0.0f, -5.0f), true}};
    for (const Case& c : cases) {
        spitter->targetPoint = c.point;
        EXPECT_EQ(spitter->HasTargetPoint(), c.set)
            << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

// Every handler that switches on an index ends the game on one outside its cases, naming itself
// and the class.
TEST_F(AttackSpitterTest, AnIndexOutsideTheTablesIsFatal) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (SpitterKind kind : MEMBERS) {
        const std::string name = std::string(NameOf(kind)) + "AttackSpitter";
        SCOPED_TRACE(name);
        Open();
        AttackSpitter* spitter = NewAttackSpitter(kind, HOME, Orientation(NORTH), NULLVECTOR);
        world->Tick();
        Motive motive;
        motive.type = 5;
        Intent intent;
        intent.type = 6;
        EXPECT_EXIT(spitter->MotiveBeginHandler(motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled motive in MOTIVE_BEGIN_HANDLER\\( " + name + " \\)");
        EXPECT_EXIT(spitter->MotiveSpawnHandler(motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled Motive in MOTIVE_SPAWN_HANDLER\\(" + name + "\\)");
        EXPECT_EXIT(spitter->IntentSpawnHandler(intent, motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled Intent in INTENT_SPAWN_HANDLER\\(" + name + "\\)");
        EXPECT_EXIT(spitter->IntentForceHandler(intent, motive), testing::ExitedWithCode(1),
                    FATAL + "Unhandled intent in INTENT_FORCE_HANDLER\\(" + name + "\\)");
    }
}

} // namespace
