// The zapper's choices: where it faces, what it guards or waits for, how a hit of the hero's
// turns it on him, what it hears and feels while it overloads, and its fatal checks.
#include "ZapperTest.h"

#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/states/BumpInfo.h"
#include "testkit/standins/WeaponStandIns.h"

#include <memory>
#include <string>

namespace {

using ZapperChoiceTest = ZapperTest;

// Offsets in these tests are added to this point along the compass directions, so each number is a
// distance from the zapper that stands here.
const Position HOME(0.0f, 50.0f, 0.0f);

// Whatever the level file says, a zapper faces north, upright, and hangs idle.
TEST_F(ZapperChoiceTest, FacesNorthWhateverItIsGiven) {
    Open();
    // The last two facings are oblique and upside down (up is DOWN), so the up vector is put to
    // the test as well as the forward one.
    const Orientation given[] = {Orientation(NORTH), Orientation(SOUTH), Orientation(EAST),
                                 Orientation(Direction(0.3f, 0.8f, -0.5f)),
                                 Orientation(WEST, DOWN)};
    // Facing and motive are read before any tick, so they must already be set when the constructor
    // returns. The intent and the action are read only after the tick below.
    for (const Orientation& facing : given) {
        auto* zapper = new Zapper(HOME, facing);
        EXPECT_EQ(Vector(zapper->GetOrientation().forward), Vector(NORTH));
        EXPECT_EQ(Vector(zapper->GetOrientation().up), Vector(UP));
        EXPECT_EQ(MotiveOf(zapper), Zapper::IDLE);
    }
    world->Tick();
    for (auto* m = ZapperMember::Instances().HeadInScene(); m;
         m = ZapperMember::InstanceList::Next(m)) {
        Thing* zapper = ZapperMember::Of(m);
        EXPECT_EQ(IntentOf(zapper), Zapper::IDLING);
        EXPECT_EQ(ActionOf(zapper), Zapper::REST);
    }
}

// What the Director's letter 8 sets three zappers to, by what the scene holds.
TEST_F(ZapperChoiceTest, WhatFreedZappersChoose) {
    // The values index the things array below: NONE is slot 0, which holds nullptr, then come the
    // door, the matchbox and Voziriza. The two orders must stay the same.
    enum Target { NONE, DOOR, BOX, VOZIRIZA };
    struct Case {
        const char* what;
        bool door, box;
        float voziriza; // away from the first zapper, south; 0: none
        std::int32_t motives[3];
        Target targets[3];
        // These are indices into zappers. The third zapper of the first case also goes to the
        // matchbox, yet the matchbox names only zapper 1, so a target and a guard are checked
        // apart.
        int doorGuard, boxGuard; // the zapper named, -1 none
    };
    // Motive 5 is the one the next test reads as Zapper::GUARD. The zappers stand 0, 30 and 60 to
    // the east, so at 50 south Voziriza is 50, about 58 and about 78 away from them, and at 400
    // south between 400 and about 404. All three therefore fall on the same side of the reach.
    const Case cases[] = {
        {"a door and a matchbox: the first guards the door, the others the matchbox, the second "
         "as its guard",
         true,
         true,
         0.0f,
         {5, 5, 5},
         {DOOR, BOX, BOX},
         0,
         1},
        {"a matchbox alone is not guarded",
         false,
         true,
         0.0f,
         {5, 5, 5},
         {NONE, NONE, NONE},
         -1,
         -1},
        {"nothing to guard: each only keeps level",
         false,
         false,
         0.0f,
         {5, 5, 5},
         {NONE, NONE, NONE},
         -1,
         -1},
        {"Voziriza within reach comes first",
         true,
         true,
         50.0f,
         {2, 2, 2},
         {VOZIRIZA, VOZIRIZA, VOZIRIZA},
         -1,
         -1},
        {"Voziriza out of reach: wait on the spiral",
         true,
         true,
         400.0f,
         {1, 1, 1},
         {VOZIRIZA, VOZIRIZA, VOZIRIZA},
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        // What a case leaves out stays nullptr, and its guard check at the end is skipped.
        ZapperGuardDoor* door = c.door ? NewZapperGuardDoor(HOME + NORTH * 300.0f) : nullptr;
        ZapperGuardMatchbox* box =
            c.box ? NewZapperGuardMatchbox(HOME + NORTH * 300.0f + EAST * 200.0f) : nullptr;
        Thing* voziriza =
            c.voziriza > 0.0f ? NewZapperGuardVoziriza(HOME + SOUTH * c.voziriza) : nullptr;
        Zapper* zappers[3];
        for (int i = 0; i < 3; ++i)
            zappers[i] = new Zapper(HOME + EAST * (30.0f * static_cast<float>(i)), Orientation());
        world->Tick();
        // All three letters are sent before any is delivered. The first case relies on the zappers
        // choosing in the order they were made: the first takes the door, and the others find it
        // guarded.
        for (Zapper* z : zappers)
            Free(z);
        Deliver();
        Thing* things[4] = {nullptr, door, box, voziriza};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("zapper " + std::to_string(i));
            EXPECT_EQ(MotiveOf(zappers[i]), c.motives[i]);
            EXPECT_EQ(MotiveTarget(zappers[i]), things[c.targets[i]]);
        }
        // Turns a guard into a zapper's index, or -1 when nobody is named. A valid guard that is
        // none of the three gives 99, which no case expects, so it cannot pass for an unguarded
        // thing.
        const auto named = [&](const Smart<Thing>& guard) {
            for (int i = 0; i < 3; ++i)
                if (guard.IsValid() && guard.Get() == zappers[i]) return i;
            return guard.IsValid() ? 99 : -1;
        };
        if (door) {
            EXPECT_EQ(named(door->guard), c.doorGuard);
        }
        if (box) {
            EXPECT_EQ(named(box->guard), c.boxGuard);
        }
    }
}

// Only the Director's letter 8 frees an idle zapper; a zapper with a task keeps it.
TEST_F(ZapperChoiceTest, LetterEightFreesOnlyAnIdleZapper) {
    Open();
    auto* door = NewZapperGuardDoor(HOME + NORTH * 300.0f);
    NewZapperGuardMatchbox(HOME + SOUTH * 300.0f);
    auto* zapper = new Zapper(HOME, Orientation());
    world->Tick();
    Free(zapper);
    Deliver();
    ASSERT_EQ(MotiveOf(zapper), Zapper::GUARD);
    // The start time tells a motive that ran on from one that was chosen again: a second choice
    // could end in GUARD at the same door, and only a new start would show it.
    const Time since = zapper->States()->GetMotive().start;
    Free(zapper);
    Deliver();
    EXPECT_EQ(zapper->States()->GetMotive().start, since);
    EXPECT_EQ(MotiveTarget(zapper), door);
}

// The door's guard that chooses again (its zap on the hero over) keeps the door, which still
// names it, rather than leave it for the matchbox.
TEST_F(ZapperChoiceTest, TheDoorsGuardChoosingAgainKeepsTheDoor) {
    Open();
    auto* door = NewZapperGuardDoor(HOME + NORTH * 300.0f);
    auto* box = NewZapperGuardMatchbox(HOME + SOUTH * 300.0f);
    auto* zapper = new Zapper(HOME, Orientation());
    world->Tick();
    Free(zapper);
    Deliver();
    // The test depends on this: the zapper must be the one the door names, or its second choice
    // would not be that of the door's guard.
    ASSERT_EQ(door->guard.Get(), zapper);
    const Time since = zapper->States()->GetMotive().start;
    // Letter 10 ends the task, so the zapper has to choose again while the door still names it.
    zapper->SendMail(zapper, 10, StateArgs(), 0.0f);
    Deliver();
    // Without a new start, the unchanged target below would prove nothing, as the letter might
    // simply have been ignored.
    EXPECT_NE(zapper->States()->GetMotive().start, since);
    EXPECT_EQ(MotiveTarget(zapper), door);
    EXPECT_EQ(door->guard.Get(), zapper);
    EXPECT_FALSE(box->guard.IsValid());
}

// A hit of the hero's own (a spit, a salt spit, the hero himself) clears the guarded thing's
// guard and starts a 40-s hunt, again for a hunting zapper; only his spits clank. Other contacts
// change nothing.
TEST_F(ZapperChoiceTest, TheHerosHitsStartAHunt) {
    enum Other { SPIT, SALT, HERO, ROBO_BUG };
    struct Case {
        const char* what;
        Other other;
        bool hunting; // already hunting when hit
        bool hunt, cleared, clank;
    };
    // In the hunting case the guard is not cleared: StartMotive puts the zapper straight into the
    // hunt, so the door still names it, and a hit during a hunt leaves the door alone.
    const Case cases[] = {
        {"a spit", SPIT, false, true, true, true},
        {"a salt spit", SALT, false, true, true, true},
        {"the hero", HERO, false, true, true, false},
        {"a spit at a hunting zapper: 40 s again", SPIT, true, true, false, true},
        {"a robot bug", ROBO_BUG, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        auto* door = NewZapperGuardDoor(HOME + NORTH * 300.0f);
        NewZapperGuardMatchbox(HOME + SOUTH * 300.0f);
        auto* zapper = new Zapper(HOME, Orientation());
        // The hero is there in every case, because a hunt without one ends at once and the motive
        // would be back at GUARD when it is read.
        Thing* hero = NewHeroStandIn("hero", HOME + WEST * 500.0f);
        // At 400 away and without speed, the other thing does not reach the zapper by itself. The
        // contact comes only from the bump queued below.
        const Position far = HOME + WEST * 400.0f;
        Thing* other = nullptr;
        switch (c.other) {
        case SPIT:
            other = new TolvekSpit(far, Orientation(), NULLVECTOR, HERO_SPIT_RANGE);
            break;
        case SALT:
            other = new SaltSpit(far, Orientation(), NULLVECTOR, HERO_SPIT_RANGE);
            break;
        case HERO:
            other = hero;
            break;
        case ROBO_BUG:
            other = NewRoboBugStandIn("bug", far);
            break;
        }
        world->Tick();
        Free(zapper);
        Deliver();
        ASSERT_EQ(door->guard.Get(), zapper);
        // The second of ticking sets the first hunt's start well before the hit, so a restarted
        // hunt has a clearly later start.
        if (c.hunting) {
            StartMotive(zapper, Zapper::HUNT);
            TickFor(1.0f);
        }
        const Time before = zapper->States()->GetMotive().start;
        auto bump = std::make_unique<BumpInfo>();
        bump->otherClass = other->ItemClass();
        bump->other = Smart<Thing>(other);
        // The queue takes ownership of the bump, which is handled in the next tick. The sounds are
        // cleared before that tick, so the clank counted is this hit's own.
        zapper->States()->QueueBump(std::move(bump));
        world->ClearSounds();
        world->Tick();
        EXPECT_EQ(MotiveOf(zapper), c.hunt ? Zapper::HUNT : Zapper::GUARD);
        EXPECT_EQ(door->guard.IsValid(), !c.cleared);
        EXPECT_EQ(Played("zp_hit01"), c.clank ? 1 : 0);
        if (c.hunt) {
            const Motive& m = zapper->States()->GetMotive();
            EXPECT_GT(m.start.Milliseconds(), before.Milliseconds());
            // The length is taken from the motive's own start and end, so the test need not run
            // for 40 s. For the zapper already hunting, it shows that the full time is given again
            // and not just what was left.
            EXPECT_EQ((m.end - m.start).Milliseconds(), 40000);
        }
    }
}

// A spit's hit clears the door's guard: with a hero about the zapper hunts him and the next
// zapper to choose takes the door; with none the hunt ends at once and it takes the door again.
TEST_F(ZapperChoiceTest, TheNextToChooseTakesTheDoorAgain) {
    for (bool hero : {true, false}) {
        SCOPED_TRACE(hero ? "a hero far away" : "no hero");
        Open();
        auto* door = NewZapperGuardDoor(HOME + NORTH * 300.0f);
        auto* box = NewZapperGuardMatchbox(HOME + SOUTH * 300.0f);
        auto* first = new Zapper(HOME, Orientation());
        if (hero) NewHeroStandIn("hero", HOME + WEST * 600.0f);
        world->Tick();
        Free(first);
        Deliver();
        const Time since = first->States()->GetMotive().start;
        // This spit really flies: from 20 to the west at 80 eastwards it covers the distance in
        // about 0.25 s, well inside the 2 s allowed below.
        new TolvekSpit(HOME + WEST * 20.0f, Orientation(EAST), EAST * 80.0f, HERO_SPIT_RANGE);
        // The wait looks at the start and not at the motive, since without a hero the zapper goes
        // from GUARD through a hunt back to GUARD.
        ASSERT_TRUE(TickUntil([&] { return first->States()->GetMotive().start != since; }, 2.0f));
        if (!hero) {
            EXPECT_EQ(MotiveOf(first), Zapper::GUARD);
            EXPECT_EQ(door->guard.Get(), first);
            continue;
        }
        EXPECT_EQ(MotiveOf(first), Zapper::HUNT);
        EXPECT_FALSE(door->guard.IsValid());
        // The second zapper is made only once the door's guard is cleared. Had the door still
        // named the first, this one would have gone to the matchbox.
        auto* second = new Zapper(HOME + EAST * 300.0f, Orientation());
        world->Tick();
        Free(second);
        Deliver();
        EXPECT_EQ(door->guard.Get(), second);
        EXPECT_EQ(MotiveTarget(second), door);
        EXPECT_FALSE(box->guard.IsValid());
    }
}

// While it overloads a zapper hears no letter and feels no bump: the overload runs on.
TEST_F(ZapperChoiceTest, OverloadingIgnoresLettersAndBumps) {
    Open();
    auto* zapper = new Zapper(HOME, Orientation());
    world->Tick();
    zapper->SendMail(nullptr, 5, StateArgs(), 0.0f);
    Deliver();
    ASSERT_EQ(MotiveOf(zapper), Zapper::OVERLOAD);
    ASSERT_EQ(IntentOf(zapper), Zapper::OVERLOADING);
    // Both starts are kept, because an intent begun anew would restart the overload even if the
    // motive ran on.
    const Time motive = zapper->States()->GetMotive().start;
    const Time intent = zapper->States()->GetIntent().start;
    // With a task or idle, a zapper would act on each of these: 5, 6 and 9 overload it, 8 frees it
    // and 10 ends its task. Each is delivered before the next is sent, so a failure names its
    // letter.
    for (int letter : {5, 6, 8, 9, 10}) {
        SCOPED_TRACE("letter " + std::to_string(letter));
        zapper->SendMail(zapper, letter, StateArgs(Smart<Thing>(zapper)), 0.0f);
        Deliver();
        EXPECT_EQ(zapper->States()->GetMotive().start, motive);
        EXPECT_EQ(zapper->States()->GetIntent().start, intent);
    }
    auto* spit = new TolvekSpit(HOME + WEST * 400.0f, Orientation(), NULLVECTOR, HERO_SPIT_RANGE);
    auto bump = std::make_unique<BumpInfo>();
    bump->otherClass = TOLVEK_SPIT_CLASS_ID;
    bump->other = Smart<Thing>(spit);
    zapper->States()->QueueBump(std::move(bump));
    world->ClearSounds();
    world->Tick();
    EXPECT_EQ(MotiveOf(zapper), Zapper::OVERLOAD);
    EXPECT_EQ(zapper->States()->GetMotive().start, motive);
    EXPECT_EQ(Played("zp_hit01"), 0);
}

// Letters of a zapper with a task: 5 and 6 (the cheats) overload it, 9 too naming the payload, 10
// ends the task, 7 and the others are ignored.
TEST_F(ZapperChoiceTest, ItsLetters) {
    // The restarted flag tells letter 10 from the ignored ones: all of them leave the zapper in
    // GUARD, but only 10 gives the motive a new start.
    struct Case {
        int letter;
        std::int32_t motive;
        bool restarted;
        bool namesPayload;
    };
    const Case cases[] = {
        {0, Zapper::GUARD, false, false},   {1, Zapper::GUARD, false, false},
        {5, Zapper::OVERLOAD, true, false}, {6, Zapper::OVERLOAD, true, false},
        {7, Zapper::GUARD, false, false},   {9, Zapper::OVERLOAD, true, true},
        {10, Zapper::GUARD, true, false},   {11, Zapper::GUARD, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("letter " + std::to_string(c.letter));
        Open();
        // With no door or matchbox, GUARD has no target, so a payload found as the target can only
        // have come from the letter.
        auto* zapper = new Zapper(HOME, Orientation());
        auto* payload = NewRoboBugStandIn("payload", HOME + WEST * 300.0f);
        world->Tick();
        Free(zapper);
        Deliver();
        ASSERT_EQ(MotiveOf(zapper), Zapper::GUARD);
        const Time since = zapper->States()->GetMotive().start;
        // Every letter carries the payload, so the null target expected after 5 and 6 shows that
        // they do not pass it on, as 9 does.
        zapper->SendMail(nullptr, c.letter, StateArgs(Smart<Thing>(payload)), 0.0f);
        Deliver();
        EXPECT_EQ(MotiveOf(zapper), c.motive);
        EXPECT_EQ(zapper->States()->GetMotive().start != since, c.restarted);
        EXPECT_EQ(MotiveTarget(zapper), c.namesPayload ? payload : nullptr);
    }
}

// An index is a place among the living zappers and not a lasting number: when the oldest is
// deleted, 1 becomes 0 and 2 becomes 1, so an index kept across a deletion names another zapper.
TEST_F(ZapperChoiceTest, GetIndexCountsFromTheOldest) {
    Open();
    Zapper* zappers[3];
    for (int i = 0; i < 3; ++i)
        zappers[i] = new Zapper(HOME + EAST * (30.0f * static_cast<float>(i)), Orientation());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Zapper::GetIndex(zappers[i]), i);
    delete zappers[0];
    EXPECT_EQ(Zapper::GetIndex(zappers[1]), 0);
    EXPECT_EQ(Zapper::GetIndex(zappers[2]), 1);
}

using ZapperDeathTest = ZapperTest;

TEST_F(ZapperDeathTest, ItsFatalChecks) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // check, instead of going on from a plain fork.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    struct Case {
        const char* text;
        std::function<void()> run;
    };
    // A door guarded already, no matchbox.
    const auto noMatchbox = [this] {
        auto* door = NewZapperGuardDoor(HOME + NORTH * 300.0f);
        // The door is taken before the zapper chooses, so the zapper must turn to a matchbox, and
        // there is none.
        door->guard = Smart<Thing>(NewRoboBugStandIn("guard", HOME + WEST * 300.0f));
        auto* z = new Zapper(HOME, Orientation());
        world->Tick();
        Free(z);
        Deliver();
    };
    // A zapper guarding what is neither a door nor a matchbox, hit by a spit.
    const auto wrongThing = [this] {
        auto* z = new Zapper(HOME, Orientation());
        auto* thing = NewRoboBugStandIn("thing", HOME + WEST * 300.0f);
        world->Tick();
        StartMotive(z, Zapper::GUARD, thing);
        world->Tick();
        auto bump = std::make_unique<BumpInfo>();
        // Only the class is filled in and no other thing is given. The class makes it a hit of the
        // hero's, and clearing the guard then fails on the kind of thing guarded.
        bump->otherClass = TOLVEK_SPIT_CLASS_ID;
        z->States()->QueueBump(std::move(bump));
        world->Tick();
    };
    // Each text is searched for as a pattern in the error output, so its spelling must match the
    // message letter for letter. The GetIndex cases go by stage: no character given, no zapper at
    // all, then a zapper but not the one asked for.
    const Case cases[] = {
        {"Zapper Message: There was a niddoor found on a level without a matchbox!", noMatchbox},
        {"The thing a zapper is guarding is neither a mathbox nor a niddor!", wrongThing},
        {"no character specified in GetIndex: ", [] { Zapper::GetIndex(nullptr); }},
        {"GetIndex found no characters in database: ",
         [] { Zapper::GetIndex(NewHeroStandIn("hero", HOME)); }},
        {"GetIndex did not find character in database: ",
         [] {
             // One zapper in the scene gets past the check for an empty list, so the lookup itself
             // has to fail for the hero.
             new Zapper(HOME, Orientation());
             Zapper::GetIndex(NewHeroStandIn("hero", HOME + WEST * 100.0f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The world is opened inside the child, so each case starts with its own. The exit with 0
        // is reached only if no fatal check fired, and it then fails the test, which expects 1.
        EXPECT_EXIT(
            {
                Open();
                c.run();
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), FATAL + c.text);
    }
}

} // namespace
