// The hero's weapons, letters and contacts against stand-ins: the attack a tap makes of the
// target ahead, the spit's aim, the letters of the menu, the cheats and the weapons, the contacts
// with power-ups, food, spits and zones, and the deliveries at the nid's door.
#include "tests/characters/HeroFixture.h"

#include "effects/Buzz.h"
#include "effects/Cheese.h"
#include "effects/Food.h"
#include "effects/Glob.h"
#include "effects/LaserBeam.h"
#include "effects/Mortar.h"
#include "effects/PesticideCloud.h"
#include "effects/Ping.h"
#include "effects/RoboSpit.h"
#include "effects/SaltPile.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "framework/core/FatalError.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/MailInfo.h"
#include "robobugs/Zap.h"
#include "testkit/standins/EffectStandIns.h"
#include "testkit/standins/HeroStandIns.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

struct TolvekWeaponsTest : HeroFixture {
    // This static hides the base fixture's one, so GoogleTest would not run the base's set-up
    // unless it were called here. GoogleTest calls it once per suite, and the death test alias
    // below makes a second suite of this fixture, so the registration has to bear being run twice
    // in one process.
    static void SetUpTestSuite() {
        HeroFixture::SetUpTestSuite();
        RegisterHeroStandInClasses();
    }
    // Runs until the attack's action of a tap has begun; attackFrame is the frame it began in.
    std::int32_t Tap() {
        // Relies on the attack actions lying in one range from SPIT to KISS. If an attack is
        // already under way on entry, the loop is skipped and attackFrame keeps its old value, so
        // a caller must let the previous attack end first.
        while (Action() < Tolvek::SPIT || Action() > Tolvek::KISS) {
            // Gives up with -1, which is no attack's action, so that a tap that never takes effect
            // fails the caller's ASSERT_EQ instead of hanging the run.
            if (gameClock.Seconds() > 6.0f) return -1;
            // Read before the tick, because things made during that tick are matched against this
            // value. In the last round it is the frame in which the action began.
            attackFrame = frameCounter;
            Ticks(1);
        }
        return Action();
    }
    // Lets the letters sent in the last tick arrive.
    void Deliver() { Ticks(2); }
    // The last field is the button: pressed at 0.5 s and released at 0.55 s. Tests that tap wait
    // until 0.45 s for their set-up to settle, just short of the press.
    static std::vector<InputStep> TapTrack() { return {{0.5f, 0, 0, 0, 1}, {0.55f, 0, 0, 0, 0}}; }
    // A letter to the hero, handled once it is due.
    void Letter(std::int32_t code, Thing* sender = nullptr, ClassID payload = ClassID()) {
        StateArgs args;
        args.classId = payload;
        // Sent with no delay, but still handled by a later tick and not inside this call. The trap
        // test uses that gap to delete a sender before its letter is read.
        hero->SendMail(sender, code, args, 0.0f);
        // The hero reads it, then the Director reads the hero's.
        Ticks(4);
    }
    // Counts what the Director has received since its log was last cleared. A letter still under
    // way is not in it yet.
    std::int32_t DirectorLetters(std::int32_t code) const { return director->Count(code); }
    // A contact as the collision pass reports it, handled at once.
    void Bump(Thing* other, const ClassID& kind, std::int32_t contact = 1, float impulse = 0.0f) {
        BumpInfo bump;
        bump.kind = contact;
        bump.impulse = impulse;
        bump.otherClass = kind;
        bump.other = Smart<Thing>(other);
        FromMail([&] { hero->BumpHandler(*hero->States(), bump); });
    }
    // The things of the class made in the tick just run.
    template <class T>
    int MadeNow() const {
        // Goes through the instances in the scene and counts those whose creation frame is the one
        // Tap stored. It therefore means something only after a Tap that ran at least one tick.
        int n = 0;
        auto& list = T::Instances();
        for (T* t = T::Of(list.HeadInScene()); t; t = T::Of(list.Next(t)))
            n += t->CreatedFrame() == attackFrame ? 1 : 0;
        return n;
    }
    std::uint32_t attackFrame = 0;
    template <class T>
    static int MadeIn(std::uint32_t frame) {
        // The same count for a frame the caller names, for things that don't come from a tap. The
        // caller has to read frameCounter before the tick it asks about.
        int n = 0;
        auto& list = T::Instances();
        for (T* t = T::Of(list.HeadInScene()); t; t = T::Of(list.Next(t)))
            n += t->CreatedFrame() == frame ? 1 : 0;
        return n;
    }
    // Goes along the world's z axis and not along the hero's own forward, so it is ahead of him
    // only while he faces +z.
    Position Ahead(float d) const { return hero->GetPosition() + Vector(0.0f, 0.0f, d); }
};

// What stands before the hero at the tap. DELETED builds the same villain as VILLAIN and deletes
// it once it has become the target, to show that a target that has gone counts as none.
enum class Kind { NONE, DELETED, VILLAIN, PROP, BUG, VOZIRIZA, MOM };

TEST_F(TolvekWeaponsTest, ATapAttacksByWhatIsAhead) {
    // The zaps left decide only the villain's case: with 2 the tap zaps and leaves 1, with 0 it
    // punches and knocks him back. The prop and the bug are punched although zaps are left.
    // Director letter 0 comes with the spent zap and with Voziriza's gift of zings, not with
    // punches, spits or Mom's kiss.
    const struct {
        const char* name;
        Kind kind;
        int zaps;
        std::int32_t action;
        std::vector<std::int32_t> letters; // the target's
        int zapsAfter;
        int directorLetters0; // during the attack
        bool knockBack;
    } cases[] = {
        {"none", Kind::NONE, 2, Tolvek::SPIT, {}, 2, 0, false},
        {"deleted", Kind::DELETED, 2, Tolvek::SPIT, {}, 2, 0, false},
        {"villain, 2 zaps", Kind::VILLAIN, 2, Tolvek::ZAP, {0}, 1, 1, false},
        {"villain, 0 zaps", Kind::VILLAIN, 0, Tolvek::PUNCH, {1}, 0, 0, true},
        {"fixed prop", Kind::PROP, 2, Tolvek::PUNCH, {0}, 2, 0, false},
        {"fixed bug", Kind::BUG, 2, Tolvek::PUNCH, {1}, 2, 0, false},
        {"Voziriza", Kind::VOZIRIZA, 2, Tolvek::KISS, {2}, 2, 1, false},
        {"Mom", Kind::MOM, 2, Tolvek::KISS, {2}, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tolvek& h = Flying(TapTrack());
        Ticks(1);
        FromMail([&] {
            // Set here because Voziriza's case counts from 4 zings: her kiss brings them to 9, a
            // gain of 5.
            h.zaps.SetPoints(c.zaps);
            h.zings.SetPoints(4);
        });
        const Position at = Ahead(5.0f);
        std::vector<StandInLetter>* letters = nullptr;
        MovingThing* mover = nullptr;
        Thing* thing = nullptr;
        switch (c.kind) {
        case Kind::NONE:
            break;
        case Kind::DELETED:
        case Kind::VILLAIN: {
            auto* v = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, at, 10.0f);
            letters = &v->letters;
            mover = v;
            thing = v;
            break;
        }
        case Kind::PROP: {
            auto* p = NewHeroTarget<TargetProp>(TARGET_PROP_CLASS_ID, at, 10.0f);
            letters = &p->letters;
            thing = p;
            break;
        }
        case Kind::BUG: {
            auto* b = NewHeroTarget<TargetBug>(TARGET_BUG_CLASS_ID, at, 10.0f);
            letters = &b->letters;
            thing = b;
            break;
        }
        case Kind::VOZIRIZA:
        case Kind::MOM: {
            auto* k = NewHeroTarget<KissTarget>(
                c.kind == Kind::MOM ? MOM_CLASS_ID : VOZIRIZA_CLASS_ID, at, 10.0f);
            letters = &k->letters;
            thing = k;
            break;
        }
        }
        // The target is looked for during the ticks, so it can be checked only after they have
        // run. For DELETED this also proves that the hero had taken the villain before it goes.
        Ticks(2);
        EXPECT_EQ(h.target.Get(), c.kind == Kind::NONE ? nullptr : thing);
        if (c.kind == Kind::DELETED) {
            delete thing;
            // Both point into the villain just deleted. Clearing them skips the checks of its
            // letters and its velocity further down.
            letters = nullptr;
            mover = nullptr;
        }
        // The attack acts on the target of the tick its action begins in: wait for the press.
        while (gameClock.Seconds() < 0.45f)
            Ticks(1);
        director->letters.clear();
        // Taken before the attack so that the later check measures only the change the attack
        // makes, whatever speed the target had.
        const Vector before = mover ? mover->Velocity() : NULLVECTOR;
        ASSERT_EQ(Tap(), c.action);
        EXPECT_TRUE(h.IsSoundPlaying());
        EXPECT_EQ(h.GetZaps(), c.zapsAfter);
        // Exactly one zap or one spit for its own action and none for the others, so a punch or a
        // kiss that also fired something would fail here.
        EXPECT_EQ(MadeNow<Zap>(), c.action == Tolvek::ZAP ? 1 : 0);
        EXPECT_EQ(MadeNow<TolvekSpit>(), c.action == Tolvek::SPIT ? 1 : 0);
        Deliver();
        EXPECT_EQ(DirectorLetters(0), c.directorLetters0);
        if (letters) {
            // An assertion and not an expectation, because the loop and Voziriza's check below
            // index into the letters and must not run past a shorter list.
            ASSERT_EQ(letters->size(), c.letters.size());
            for (std::size_t i = 0; i < c.letters.size(); ++i) {
                EXPECT_EQ((*letters)[i].code, c.letters[i]);
                EXPECT_EQ((*letters)[i].senderClass, TOLVEK_CLASS_ID);
            }
            if (c.kind == Kind::VOZIRIZA) {
                // The letter's value is an integer field that carries a float's bits, so 1.0 is
                // compared as its bit pattern and not as the number 1.
                EXPECT_EQ((*letters)[0].value, std::bit_cast<std::int32_t>(1.0f));
                EXPECT_EQ(h.GetZings(), 9);
                EXPECT_EQ(h.zingsGained, 5);
            }
        }
        if (mover) {
            // Punched: knocked away along the line from the hero, 1000 for its mass of 1.
            const Vector kick = mover->Velocity() - before;
            if (c.knockBack) {
                EXPECT_NEAR(kick.Length(), 1000.0f, 1.0f);
                EXPECT_NEAR(AngleBetween(Direction(kick), Direction(at - h.GetPosition())), 0.0f,
                            0.02f);
            } else {
                EXPECT_EQ(kick, NULLVECTOR);
            }
        }
        world.reset();
    }
}

// With 9 zings Voziriza's kiss is a plain one: the payload 0.0 and no zings gained.
TEST_F(TolvekWeaponsTest, KissingVozirizaWithAllZingsGivesNothing) {
    Tolvek& h = Flying(TapTrack());
    Ticks(1);
    FromMail([&] { h.zings.SetPoints(9); });
    auto* v = NewHeroTarget<KissTarget>(VOZIRIZA_CLASS_ID, Ahead(5.0f), 10.0f);
    // Lets the hero find his target, and lets letters caused by the set-up arrive, before the log
    // is cleared. Cleared earlier, it could still receive them and spoil the count of 0 at the
    // end.
    Deliver();
    director->letters.clear();
    ASSERT_EQ(Tap(), Tolvek::KISS);
    Deliver();
    ASSERT_EQ(v->letters.size(), 1u);
    EXPECT_EQ(v->letters[0].value, std::bit_cast<std::int32_t>(0.0f));
    EXPECT_EQ(h.GetZings(), 9);
    EXPECT_EQ(h.zingsGained, 0);
    EXPECT_EQ(DirectorLetters(0), 0);
}

// Three salt spits, four taps: three salt spits and a plain one, each from the mouth, with the
// hero's forward speed, its own and the turn's speed at the mouth.
TEST_F(TolvekWeaponsTest, SaltSpitsGoFirstAndASpitCarriesTheTurnAtTheMouth) {
    // Presses at 0.5, 1.5, 2.5 and 3.5 s, each released 0.05 s later. The last is still well
    // inside the 6 s after which Tap gives up.
    std::vector<InputStep> track;
    for (int i = 0; i < 4; ++i) {
        track.push_back({0.5f + i * 1.0f, 0, 0, 0, 1});
        track.push_back({0.55f + i * 1.0f, 0, 0, 0, 0});
    }
    Tolvek& h = Flying(track);
    Ticks(1);
    FromMail([&] { h.saltSpits.SetPoints(3); });
    std::vector<bool> salty;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Waits until just before the next press. By then the previous spit's action must be over,
        // or Tap would return at once with the old attackFrame and the earlier spit would be
        // counted again.
        while (gameClock.Seconds() < 0.45f + static_cast<float>(i))
            Ticks(1);
        ASSERT_EQ(Tap(), Tolvek::SPIT);
        // The sum must be 1, so a tap that fires both kinds, or neither, fails before its kind is
        // noted.
        const int salt = MadeNow<SaltSpit>(), plain = MadeNow<TolvekSpit>();
        ASSERT_EQ(salt + plain, 1);
        salty.push_back(salt == 1);
        Ticks(1);
    }
    EXPECT_EQ(salty, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(h.saltSpits.points, 0);
    world.reset();

    // The aim, against the hero's state as the spit leaves.
    Flying();
    Ticks(1);
    const Vector spin(0.0f, 2.0f, 0.0f);
    // Sideways speed 1 with a turn of 2 about the vertical, so that the hero's own speed and the
    // turn's share both fall on the x axis and can be told apart by size.
    hero->SetVelocity(Vector(1.0f, 0.0f, 0.0f), spin);
    // Worked out before the shot, from the same offset the spit is expected to start at: 1.5
    // forward and 0.4 up. The height is parallel to the axis of the turn and adds nothing to the
    // speed.
    const Position mouth = hero->RelativePosition(1.5f, 0.4f, 0.0f);
    // The spit's own 80 along the hero's forward, plus his velocity, plus the turn's speed at the
    // mouth, which is the cross product of spin and arm. With spin 2 and arm 1.5 that last part is
    // 3, so x differs from the hero's 1 by 3.
    const Vector expected = hero->GetOrientation().forward * 80.0f + hero->Velocity() +
                            Cross(hero->RotationalVelocity(), mouth - hero->GetPosition());
    // Fires without a tap or a tick, so the hero has not moved on between the calculation above
    // and the shot.
    FromMail([&] { hero->FireSpit(); });
    auto* spit = TolvekSpit::Of(TolvekSpit::Instances().HeadInScene());
    ASSERT_NE(spit, nullptr);
    EXPECT_EQ(spit->GetPosition(), mouth);
    EXPECT_NEAR((spit->Velocity() - expected).Length(), 0.0f, 1e-3f);
    // The turn adds 2 × 1.5 sideways at the mouth.
    EXPECT_NEAR(std::fabs(expected.x - 1.0f), 3.0f, 1e-3f);
}

// The menu's and the cheats' letters, in intents 1 and 6: +k stops at the maximum, = n does not.
TEST_F(TolvekWeaponsTest, TheMenuAndCheatLettersSetTheMeters) {
    // Codes 5 to 8 and 9 to 11 add one to a meter, and 12 to 15 set one to 100. Changes to lives,
    // zings and zaps tell the Director with letter 0, while changes to the salt spits don't. Codes
    // 17 and 18 leave the meters alone and act on the match: 17 hands one over, 18 lights the one
    // carried.
    const struct {
        std::int32_t code;
        int lives, zings, zaps, salt; // after, from 4, 4, 4, 4
        int director0;
        std::int32_t intentFrom, intentTo; // -1: any
    } cases[] = {
        {5, 5, 4, 4, 4, 1, -1, -1},      {9, 5, 4, 4, 4, 1, -1, -1},
        {6, 4, 5, 4, 4, 1, -1, -1},      {10, 4, 5, 4, 4, 1, -1, -1},
        {7, 4, 4, 5, 4, 1, -1, -1},      {11, 4, 4, 5, 4, 1, -1, -1},
        {8, 4, 4, 4, 5, 0, -1, -1},      {12, 100, 4, 4, 4, 1, -1, -1},
        {13, 4, 100, 4, 4, 1, -1, -1},   {14, 4, 4, 100, 4, 1, -1, -1},
        {15, 4, 4, 4, 100, 0, -1, -1},   {17, 4, 4, 4, 4, 0, Tolvek::FLYING, Tolvek::CARRYING_MATCH},
        {18, 4, 4, 4, 4, 0, Tolvek::CARRYING_MATCH, Tolvek::CARRYING_LIT_MATCH},
    };
    for (std::int32_t intent : {Tolvek::FLYING, Tolvek::RECOVERING}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "letter " << c.code << " in " << intent);
            Tolvek& h = Flying();
            Ticks(1);
            // Letter 18 needs a match in hand, so its case starts from its own intent. In the
            // recovering round that is overridden and each case starts recovering, which is how
            // the letters for the match are shown to be ignored.
            const std::int32_t start = c.intentFrom >= 0 ? c.intentFrom : intent;
            SetIntent(intent == Tolvek::RECOVERING ? intent : start);
            Ticks(1);
            FromMail([&] {
                h.lives.SetPoints(4);
                h.zings.SetPoints(4);
                h.zaps.SetPoints(4);
                h.saltSpits.SetPoints(4);
            });
            Deliver();
            director->letters.clear();
            Letter(c.code);
            // 16 to 18 are ignored while recovering; the meters' letters act in every intent.
            const bool ignored = intent == Tolvek::RECOVERING && c.code >= 16;
            EXPECT_EQ(h.GetLives(), ignored ? 4 : c.lives);
            EXPECT_EQ(h.GetZings(), ignored ? 4 : c.zings);
            EXPECT_EQ(h.GetZaps(), ignored ? 4 : c.zaps);
            EXPECT_EQ(h.saltSpits.points, ignored ? 4 : c.salt);
            EXPECT_EQ(DirectorLetters(0), ignored ? 0 : c.director0);
            // The meters' letters have -1 here and their effect on the intent is not checked.
            if (c.intentTo >= 0) {
                EXPECT_EQ(Intent(), ignored ? Tolvek::RECOVERING : c.intentTo);
            }
            world.reset();
        }
    }
}

// A meter over its maximum, left by a cheat, falls back to it at the next +1.
TEST_F(TolvekWeaponsTest, ACheatsHundredLivesFallToNineAtTheNextLife) {
    Tolvek& h = Flying();
    Ticks(1);
    Letter(12);
    EXPECT_EQ(h.GetLives(), 100);
    Letter(9);
    EXPECT_EQ(h.GetLives(), 9);
}

// The weapons' letters: gas, a zap, the trap, each while flying and while recovering.
TEST_F(TolvekWeaponsTest, TheWeaponsLettersHurtUnlessRecovering) {
    for (std::int32_t intent : {Tolvek::FLYING, Tolvek::RECOVERING}) {
        // Lives and zings are those left from 4 and 4. A heavy hit costs a life and empties the
        // zings, giving 3 and 0, and a light one costs a single zing, giving 4 and 3. For letter 0
        // the payload's class decides which it is: Mom's spray is heavy, the pesticide cloud
        // light.
        const struct {
            std::int32_t code;
            ClassID payload;
            int lives, zings;
        } cases[] = {
            {0, MOM_SPRAY_CLASS_ID, 3, 0},
            {0, PESTICIDE_CLOUD_CLASS_ID, 4, 3},
            {1, ClassID(), 3, 0},
            {3, ClassID(), 4, 3},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.code << ' ' << c.payload.Name() << " in " << intent);
            Tolvek& h = Flying();
            Ticks(1);
            SetIntent(intent);
            // Long enough since the hero was made for the gas to count.
            while (gameClock.Seconds() < 2.2f)
                Ticks(1);
            FromMail([&] {
                h.lives.SetPoints(4);
                h.zings.SetPoints(4);
            });
            Letter(c.code, nullptr, c.payload);
            const bool ignored = intent == Tolvek::RECOVERING;
            EXPECT_EQ(h.GetLives(), ignored ? 4 : c.lives);
            EXPECT_EQ(h.GetZings(), ignored ? 4 : c.zings);
            world.reset();
        }
    }
}

// Gas costs a zing at most every 2 s: letters at 0, 1.5 and 2.1 s cost two.
TEST_F(TolvekWeaponsTest, PesticideHurtsAtMostEveryTwoSeconds) {
    Tolvek& h = Flying();
    Ticks(1);
    FromMail([&] { h.zings.SetPoints(5); });
    // The hero was made more than 2 s before the first letter.
    while (gameClock.Seconds() < 2.5f)
        Ticks(1);
    const float start = gameClock.Seconds();
    // The first letter costs a zing, the one at 1.5 s comes too soon, and the one at 2.1 s costs
    // again, so 5 falls to 3. The last follows the ignored one by only 0.6 s, which shows that the
    // wait runs from the last gas that hurt and is not restarted by gas that didn't.
    for (float at : {0.0f, 1.5f, 2.1f}) {
        while (gameClock.Seconds() < start + at)
            Ticks(1);
        Letter(0, nullptr, PESTICIDE_CLOUD_CLASS_ID);
    }
    EXPECT_EQ(h.GetZings(), 3);
}

using TolvekWeaponsDeathTest = TolvekWeaponsTest;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is what the alias
// of the fixture is for. Each EXPECT_EXIT runs its block in a child process and wants exit code 1
// and the given text on the error stream, so nothing done to the hero in there is seen by the code
// after it.
TEST_F(TolvekWeaponsDeathTest, UnknownLettersGassersAndFoodAreFatal) {
    EXPECT_EXIT(
        {
            Flying();
            Ticks(1);
            Letter(19);
        },
        testing::ExitedWithCode(1), "unrecognized tolvek message");
    // Letter 0 is a known code, so here it is the payload that is refused: a zing is no kind of
    // gas.
    EXPECT_EXIT(
        {
            Flying();
            Ticks(1);
            Letter(0, nullptr, ZING_CLASS_ID);
        },
        testing::ExitedWithCode(1), "Unknown tolvek gasser");
    // A food of no kind the hero knows.
    EXPECT_EXIT(
        {
            Flying();
            Ticks(1);
            auto* odd = NewHeroTarget<TrapStandIn>(TARGET_PROP_CLASS_ID, Ahead(30.0f), 0.0f);
            odd->AddMetaClass(ALL_FOOD_CLASS_ID);
            Bump(odd, TARGET_PROP_CLASS_ID);
        },
        testing::ExitedWithCode(1), "tolvek bumped unrecognized food");
    // Runs in the test's own process, where a fatal error would end the whole run. While
    // recovering, codes above and below the known range are dropped before they can be refused.
    Tolvek& h = Flying();
    Ticks(1);
    SetIntent(Tolvek::RECOVERING);
    Ticks(1);
    Letter(19);
    Letter(-1);
    EXPECT_EQ(h.GetLives(), 4);
}

// Letter 2 from a live trap hands over its cheese (the trap gets letter 1); from one that has
// gone, or outside intent 1, nothing happens.
TEST_F(TolvekWeaponsTest, OnlyALiveTrapHandsOverItsCheese) {
    // Only the first case changes anything. The others each break one condition: the sender is
    // gone, is of another class, or the hero is in an intent other than flying. In those the trap
    // must get no answer either, or it would give up a cheese nobody took.
    const struct {
        const char* name;
        bool gone;
        ClassID kind;
        std::int32_t intent, after;
        size_t answers;
    } cases[] = {
        {"live trap", false, MOUSE_TRAP_CLASS_ID, Tolvek::FLYING, Tolvek::CARRYING_CHEESE, 1},
        {"gone trap", true, MOUSE_TRAP_CLASS_ID, Tolvek::FLYING, Tolvek::FLYING, 0},
        {"not a trap", false, TARGET_PROP_CLASS_ID, Tolvek::FLYING, Tolvek::FLYING, 0},
        {"carrying", false, MOUSE_TRAP_CLASS_ID, Tolvek::CARRYING_MATCH, Tolvek::CARRYING_MATCH,
         0},
        {"recovering", false, MOUSE_TRAP_CLASS_ID, Tolvek::RECOVERING, Tolvek::RECOVERING, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flying();
        Ticks(1);
        SetIntent(c.intent);
        Ticks(1);
        auto* trap = NewHeroTarget<TrapStandIn>(c.kind, Ahead(30.0f), 0.0f);
        hero->SendMail(trap, 2, StateArgs(), 0.0f);
        if (c.gone) {
            // The letter has been sent but not yet read, so the hero finds its sender gone when
            // the ticks below deliver it. The pointer is cleared so that the answers of a deleted
            // trap are not looked at.
            delete trap;
            trap = nullptr;
        }
        Ticks(4);
        EXPECT_EQ(Intent(), c.after);
        if (trap) {
            ASSERT_EQ(trap->letters.size(), c.answers);
            if (c.answers) {
                EXPECT_EQ(trap->letters[0].code, 1);
            }
        }
        world.reset();
    }
}

// Power-ups and food: taken (deleted at once) while their meter has room, left where they are
// when it is full.
TEST_F(TolvekWeaponsTest, PickUpsAreTakenOnlyWithRoomInTheirMeter) {
    // The values index the array of meters below, so the two must keep the same order.
    enum Meter { LIVES, ZINGS, ZAPS, SALT };
    // The gain is counted from 4 and capped at the meter's maximum: food 2 brings 4 lives to 7,
    // food 3 brings them to 9. The salt pile is the one thing here that stays in the world after
    // it has been used.
    const struct {
        const char* name;
        Thing* (*make)(const Position&);
        Meter meter;
        int gain; // to the meter, from 4
        bool deleted;
    } cases[] = {
        {"salt pile", [](const Position& p) -> Thing* { return new SaltPile(p, Orientation()); },
         SALT, 6, false},
        {"zing", [](const Position& p) -> Thing* { return new Zing(p, UP); }, ZINGS, 1, true},
        {"buzz", [](const Position& p) -> Thing* { return new Buzz(p, UP); }, ZAPS, 1, true},
        {"food 2", [](const Position& p) -> Thing* { return new Food2(p); }, LIVES, 3, true},
        {"food 3", [](const Position& p) -> Thing* { return new Food3(p); }, LIVES, 5, true},
    };
    for (bool full : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (full ? " full" : ""));
            Tolvek& h = Flying();
            Ticks(1);
            Pool* meters[] = {&h.lives, &h.zings, &h.zaps, &h.saltSpits};
            FromMail([&] {
                for (Pool* m : meters)
                    m->SetPoints(4);
                // Only the meter under test is filled. The others keep room, so a pick-up that
                // looked at the wrong meter would be taken and fail the case.
                if (full) meters[c.meter]->SetPoints(meters[c.meter]->maximum);
            });
            const int before = meters[c.meter]->points;
            Thing* thing = c.make(Ahead(30.0f));
            // Turns invalid when the thing is deleted, so the test can ask whether it is still
            // there without touching a pointer that may be dead.
            const Smart<Thing> handle(thing);
            Deliver();
            director->letters.clear();
            Bump(thing, thing->ItemClass());
            Deliver();
            const int expected = full ? before : std::min(before + c.gain, meters[c.meter]->maximum);
            EXPECT_EQ(meters[c.meter]->points, expected);
            EXPECT_EQ(handle.IsValid(), full || !c.deleted);
            EXPECT_EQ(h.IsSoundPlaying(), !full);
            // The condition reads as "full or salt", then 0, else 1: a refused pick-up and the
            // salt pile send no letter 0. Food sends letter 2 as well, which the next line checks.
            EXPECT_EQ(DirectorLetters(0), full || c.meter == SALT ? 0 : 1);
            EXPECT_EQ(DirectorLetters(2), !full && c.meter == LIVES ? 1 : 0);
            if (!full && c.meter == ZINGS) {
                EXPECT_EQ(h.zingsGained, 1);
            }
            if (!full && c.meter == ZAPS) {
                EXPECT_EQ(h.zapsGained, 1);
            }
            world.reset();
        }
    }
}

// A robot's spit, by the hero's intent: a bump, a zing, goobed, or a life.
TEST_F(TolvekWeaponsTest, ARobotSpitHurtsByTheIntent) {
    // A hit with a zing left costs that zing, makes the hero drop what he carries and lets him fly
    // on: 2 zings become 1. With none left he is goobed and the spit is used up. A further spit
    // while goobed costs a life, 4 to 3, and starts the recovery. While recovering, nothing is
    // lost and the spit stays.
    const struct {
        std::int32_t intent;
        int zings;
        std::int32_t after;
        int lives, zingsAfter;
        bool spitGone;
    } cases[] = {
        {Tolvek::RECOVERING, 0, Tolvek::RECOVERING, 4, 0, false},
        {Tolvek::FLYING, 2, Tolvek::FLYING, 4, 1, false},
        {Tolvek::FLYING, 0, Tolvek::GOOBED, 4, 0, true},
        {Tolvek::CARRYING_CHEESE, 2, Tolvek::FLYING, 4, 1, false},
        {Tolvek::CARRYING_CHEESE, 0, Tolvek::GOOBED, 4, 0, true},
        {Tolvek::CARRYING_MATCH, 0, Tolvek::GOOBED, 4, 0, true},
        {Tolvek::CARRYING_LIT_MATCH, 2, Tolvek::FLYING, 4, 1, false},
        {Tolvek::GOOBED, 0, Tolvek::RECOVERING, 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intent << " with " << c.zings << " zings");
        Tolvek& h = Flying();
        Ticks(1);
        SetIntent(c.intent);
        Ticks(1);
        FromMail([&] {
            h.lives.SetPoints(4);
            h.zings.SetPoints(c.zings);
        });
        auto* spit = NewHeroTarget<TargetProp>(ROBO_SPIT_CLASS_ID, Ahead(30.0f), 0.0f);
        const Smart<Thing> handle(spit);
        Bump(spit, ROBO_SPIT_CLASS_ID);
        EXPECT_EQ(Intent(), c.after);
        EXPECT_EQ(h.GetLives(), c.lives);
        EXPECT_EQ(h.GetZings(), c.zingsAfter);
        EXPECT_EQ(handle.IsValid(), !c.spitGone);
        // A carried cheese is dropped by a hit or a goob.
        EXPECT_EQ(Cheese::Instances().CountInScene(),
                  c.intent == Tolvek::CARRYING_CHEESE ? 1 : 0);
        // The intent changes inside the contact, but the action follows only in the next tick.
        if (c.after == Tolvek::GOOBED) {
            Ticks(1);
            EXPECT_EQ(Action(), Tolvek::GOOBED_ACTION);
        }
        // The handle guards against deleting a second time a spit that the hero has already used
        // up.
        if (handle.IsValid()) delete handle.Get();
        world.reset();
    }
}

// Zones, weapons and items touched, by the intent; anything else bounces by the impulse.
TEST_F(TolvekWeaponsTest, ContactsByClassAndIntent) {
    // The furniture rows bracket the bounce: an impulse of 50 leaves the hero hovering and 90
    // bumps him, but 90 with contact 1 does not. A match or a cheese met with full hands counts as
    // furniture: it stays and bounces by the same impulses. The glob takes a match, lit or not,
    // but leaves a cheese. Laser and mortar cost a life and start the recovery, during which they
    // do nothing.
    const struct {
        const char* name;
        ClassID kind;
        std::int32_t intent;
        std::int32_t contact;
        float impulse;
        std::int32_t after;  // intent
        std::int32_t action; // the next tick's, -1: not checked
        int lives;           // from 4
        bool gone;
    } cases[] = {
        {"laser", LASER_BEAM_CLASS_ID, Tolvek::FLYING, 1, 0, Tolvek::RECOVERING, Tolvek::BUMPED, 3,
         false},
        {"laser recovering", LASER_BEAM_CLASS_ID, Tolvek::RECOVERING, 1, 0, Tolvek::RECOVERING,
         -1, 4, false},
        {"mortar", MORTAR_CLASS_ID, Tolvek::FLYING, 1, 0, Tolvek::RECOVERING, Tolvek::BUMPED, 3,
         false},
        {"mortar recovering", MORTAR_CLASS_ID, Tolvek::RECOVERING, 1, 0, Tolvek::RECOVERING, -1, 4,
         false},
        {"glob, match", GLOB_CLASS_ID, Tolvek::CARRYING_MATCH, 0, 0, Tolvek::FLYING, -1, 4, false},
        {"glob, lit match", GLOB_CLASS_ID, Tolvek::CARRYING_LIT_MATCH, 0, 0, Tolvek::FLYING, -1, 4,
         false},
        {"glob, cheese", GLOB_CLASS_ID, Tolvek::CARRYING_CHEESE, 0, 0, Tolvek::CARRYING_CHEESE, -1,
         4, false},
        {"flame, match", FLAME_ZONE_CLASS_ID, Tolvek::CARRYING_MATCH, 1, 0,
         Tolvek::CARRYING_LIT_MATCH, -1, 4, false},
        {"flame, flying", FLAME_ZONE_CLASS_ID, Tolvek::FLYING, 1, 0, Tolvek::FLYING, -1, 4, false},
        {"match, flying", MATCH_CLASS_ID, Tolvek::FLYING, 1, 0, Tolvek::CARRYING_MATCH, -1, 4,
         true},
        {"match, cheese, soft", MATCH_CLASS_ID, Tolvek::CARRYING_CHEESE, 0, 50, Tolvek::CARRYING_CHEESE,
         Tolvek::HOVER, 4, false},
        {"match, cheese, hard", MATCH_CLASS_ID, Tolvek::CARRYING_CHEESE, 0, 90,
         Tolvek::CARRYING_CHEESE, Tolvek::BUMPED, 4, false},
        {"cheese, flying", CHEESE_CLASS_ID, Tolvek::FLYING, 1, 0, Tolvek::CARRYING_CHEESE, -1, 4,
         true},
        {"cheese, match, hard", CHEESE_CLASS_ID, Tolvek::CARRYING_MATCH, 0, 90,
         Tolvek::CARRYING_MATCH, Tolvek::BUMPED, 4, false},
        {"furniture, 50", TARGET_PROP_CLASS_ID, Tolvek::FLYING, 0, 50, Tolvek::FLYING,
         Tolvek::HOVER, 4, false},
        {"furniture, 90", TARGET_PROP_CLASS_ID, Tolvek::FLYING, 0, 90, Tolvek::FLYING,
         Tolvek::BUMPED, 4, false},
        {"furniture, touch 90", TARGET_PROP_CLASS_ID, Tolvek::FLYING, 1, 90, Tolvek::FLYING,
         Tolvek::HOVER, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tolvek& h = Flying();
        Ticks(1);
        SetIntent(c.intent);
        Ticks(1);
        FromMail([&] {
            h.lives.SetPoints(4);
            h.zings.SetPoints(0);
        });
        auto* other = NewHeroTarget<TrapStandIn>(c.kind, Ahead(30.0f), 0.0f);
        const Smart<Thing> handle(other);
        Bump(other, c.kind, c.contact, c.impulse);
        EXPECT_EQ(Intent(), c.after);
        EXPECT_EQ(h.GetLives(), c.lives);
        EXPECT_EQ(handle.IsValid(), !c.gone);
        // The intent, lives and deletion above are settled by the contact itself. The action is
        // chosen in the tick after it, so this one has to run before it is checked.
        Ticks(1);
        if (c.action >= 0) {
            EXPECT_EQ(Action(), c.action);
            // A bump also has to put the hero into hovering flight, whatever the contact was that
            // caused it.
            if (c.action == Tolvek::BUMPED) {
                EXPECT_EQ(h.FlightMode(), FLIGHT_HOVER);
            }
        }
        if (handle.IsValid()) delete handle.Get();
        world.reset();
    }
}

// At the nid's door zone: by what the door waits for and what the hero carries.
TEST_F(TolvekWeaponsTest, DeliveriesAtTheNidsDoor) {
    const std::int32_t heroIntents[] = {Tolvek::FLYING, Tolvek::CARRYING_CHEESE,
                                        Tolvek::CARRYING_MATCH, Tolvek::RECOVERING};
    // Of the 12 pairs of door and intent only three do anything: door 1 takes a match, door 2
    // takes a cheese, and door 5 gives a match to a hero with free hands. The rest must leave the
    // intent as it was and the door without a letter.
    for (std::int32_t door : {1, 2, 5}) {
        for (std::int32_t intent : heroIntents) {
            SCOPED_TRACE(testing::Message() << "door " << door << ", hero " << intent);
            Flying();
            Ticks(1);
            SetIntent(intent);
            auto* nidDoor = NewHeroTarget<DoorForHero>(NID_DOOR_CLASS_ID, Ahead(50.0f), 0.0f, door);
            auto* zone = NewHeroTarget<TrapStandIn>(NID_DOOR_ZONE_CLASS_ID, Ahead(30.0f), 0.0f);
            Ticks(1);
            // The contact names the zone only, while the answer is expected at the door, so the
            // hero has to find the door by himself.
            Bump(zone, NID_DOOR_ZONE_CLASS_ID);
            std::int32_t letter = -1, after = intent;
            if (door == 1 && intent == Tolvek::CARRYING_MATCH) {
                letter = 2;
                after = Tolvek::FLYING;
            } else if (door == 2 && intent == Tolvek::CARRYING_CHEESE) {
                letter = 3;
                after = Tolvek::FLYING;
            } else if (door == 5 && intent == Tolvek::FLYING) {
                letter = 4;
                after = Tolvek::CARRYING_MATCH;
            }
            EXPECT_EQ(Intent(), after);
            Deliver();
            ASSERT_EQ(nidDoor->letters.size(), letter < 0 ? 0u : 1u);
            if (letter >= 0) {
                EXPECT_EQ(nidDoor->letters[0].code, letter);
                EXPECT_EQ(nidDoor->letters[0].senderClass, TOLVEK_CLASS_ID);
            }
            delete zone;
            world.reset();
        }
    }
}

// Letter 16 takes every life and then the hero, who leaves a poof and tells the Director (1);
// while recovering it is ignored.
TEST_F(TolvekWeaponsTest, TheDeathCheatKillsTheHero) {
    for (std::int32_t intent : {Tolvek::FLYING, Tolvek::RECOVERING}) {
        SCOPED_TRACE(intent);
        Flying();
        Ticks(1);
        SetIntent(intent);
        Ticks(1);
        // Letter 16 may delete the hero, so from here on only the handle may be asked about him.
        // Letter itself touches him just once, to send, and then only runs ticks.
        const Smart<Thing> handle(hero);
        Deliver();
        director->letters.clear();
        Letter(16);
        EXPECT_EQ(handle.IsValid(), intent == Tolvek::RECOVERING);
        EXPECT_EQ(DirectorLetters(1), intent == Tolvek::RECOVERING ? 0 : 1);
        world.reset();
    }
}

// Letter 4 sends a ping from the hero and mails itself again in 0.5 s: a ping every half
// second, in every intent.
TEST_F(TolvekWeaponsTest, LetterFourPingsEveryHalfSecond) {
    Flying();
    Ticks(1);
    // Other letters are ignored while recovering, so this is the intent in which the pings would
    // be most likely to stop.
    SetIntent(Tolvek::RECOVERING);
    Ticks(1);
    // A Davur far off, for the pings to fly at.
    RegisterStandInClasses();
    NewStandInDavur("Davur", Ahead(2000.0f), 2.0f);
    // One letter is enough. The pings after the first prove that the hero posts the next letter
    // himself.
    hero->SendMail(nullptr, 4, StateArgs(), 0.0f);
    std::vector<int> pings;
    const int start = gameClock.Milliseconds();
    while (gameClock.Milliseconds() - start < 2000) {
        // Read before the tick, as MadeIn needs the frame in which the ping was made and not the
        // one after it.
        const std::uint32_t frame = frameCounter;
        Ticks(1);
        const int made = MadeIn<Ping>(frame);
        ASSERT_LE(made, 1);
        if (made == 1) pings.push_back(gameClock.Milliseconds());
    }
    // Pings at about 0, 500, 1000 and 1500 ms fit into the 2000. Asking for three leaves room for
    // a late start and still gives two gaps to measure.
    ASSERT_GE(pings.size(), 3u);
    for (std::size_t i = 1; i < pings.size(); ++i) {
        EXPECT_GE(pings[i] - pings[i - 1], 500);
        // A letter is handled by the first tick after it is due, so a gap may be longer than 500
        // ms by a frame or two but never shorter.
        EXPECT_LE(pings[i] - pings[i - 1], 500 + 2 * frameMs);
    }
}

// Each intent's first tick shows what is carried on the model; goobed replaces the action.
TEST_F(TolvekWeaponsTest, TheIntentShowsTheCarriedItem) {
    const struct {
        std::int32_t intent;
        std::uint32_t item;
    } cases[] = {
        {Tolvek::FLYING, ITEM_NONE},          {Tolvek::GOOBED, ITEM_GOOB},
        {Tolvek::CARRYING_CHEESE, ITEM_CHEESE}, {Tolvek::CARRYING_MATCH, ITEM_MATCH},
        {Tolvek::CARRYING_LIT_MATCH, ITEM_LIT_MATCH}, {Tolvek::RECOVERING, ITEM_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        Flying();
        Ticks(1);
        SetIntent(c.intent);
        Ticks(1);
        // The cast to a reference throws if the hero's model is of another type, which fails the
        // test here instead of reading subframes that aren't there.
        auto& model = dynamic_cast<FullModel&>(hero->BaseModel());
        const auto& meshes = model.Data()->subframes[11].meshes;
        // The item's value is the index of its mesh in subframe 11, so the enumeration and the
        // order of the meshes in the model must stay in step. Subframe 12 is the opposite: visible
        // only while nothing is shown in 11.
        EXPECT_EQ(model.SelectedMesh(11), meshes[c.item]);
        EXPECT_EQ(model.IsSubframeVisible(12), c.item == ITEM_NONE);
        EXPECT_EQ(hero->IsSoundPlaying(), c.item != ITEM_NONE);
        if (c.intent == Tolvek::GOOBED) {
            EXPECT_EQ(Action(), Tolvek::GOOBED_ACTION);
        }
        world.reset();
    }
}

// The marker (subframe 7) shows while the hero has a target.
TEST_F(TolvekWeaponsTest, TheMarkerShowsWhileThereIsATarget) {
    Flying();
    // Checks the marker hidden before there is a villain, so that the later check shows it being
    // switched on and not merely left visible.
    Ticks(2);
    auto& model = dynamic_cast<FullModel&>(hero->BaseModel());
    EXPECT_FALSE(model.IsSubframeVisible(7));
    auto* villain = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, Ahead(5.0f), 10.0f);
    Ticks(2);
    EXPECT_EQ(hero->target.Get(), villain);
    EXPECT_TRUE(model.IsSubframeVisible(7));
    // Behind the hero it is no target.
    villain->Place(hero->GetPosition() + Vector(0.0f, 0.0f, -5.0f), Orientation());
    Ticks(2);
    EXPECT_EQ(hero->target.Get(), nullptr);
    EXPECT_FALSE(model.IsSubframeVisible(7));
}

} // namespace
