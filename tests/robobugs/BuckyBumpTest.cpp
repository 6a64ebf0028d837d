// The bucky bugs' contacts, class by class: what kills, what makes them recoil, arm or give up
// their motive, and what they shrug off.
#include "BuckyTest.h"

#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "testkit/standins/EffectStandIns.h"

namespace {

using BuckyBumpTest = BuckyTest;

const Position HOME(0.0f, 50.0f, 0.0f);
// Far enough that nothing touches by itself.
const Position AWAY(300.0f, 50.0f, 0.0f);

// The values index the string table in Name below, so a new kind goes at the same place in both,
// and needs a case in Make.
enum Other { VILLAIN, HERO, GRUB, TOLVEK_SPIT, SALT_SPIT, ROBO_SPIT, FURNITURE };

const char* Name(Other o) {
    static const char* names[] = {"villain", "hero", "grub", "hero's spit", "salt spit",
                                  "robot's spit", "furniture"};
    return names[o];
}

// What the row expects of the bug, checked by the switch in EachContactOfEachClass. The order must
// match the strings in the Name overload below.
enum Reaction { BURST, RECOIL, ARMS, GIVES_UP, SHRUGS, NOTHING };

const char* Name(Reaction r) {
    static const char* names[] = {"burst", "recoil", "arms", "gives up", "shrugs", "nothing"};
    return names[r];
}

// One contact in a world of its own. The state flags are set up before the bump, the last three
// fields are compared after it.
struct Case {
    BuckyKind kind;
    Other other;
    float overKill; // the impulse above impulseKill
    bool dazed;
    bool armed;
    Reaction reaction;
    // Whether the other is gone right after the tick that handles the bump; in these rows only the
    // Easy bug's spits are.
    bool otherDeleted;
    bool alertsOther; // letter 3 to the other
};

constexpr BuckyKind E = BuckyKind::EASY, I = BuckyKind::INTERMEDIATE, H = BuckyKind::HARD;

// Read a row as setup, then outcome. {I, VILLAIN, 1.0f, true, false, BURST, false, true} dazes an
// Intermediate bug, hits it at impulseKill + 1, and expects eight Shrapnel, a villain still alive
// and letter 3 as the first it received.
const Case CASES[] = {
    // Easy: any hard crash into a villain kills; at exactly impulseKill it recoils.
    {E, VILLAIN, 0.0f, false, false, RECOIL, false, false},
    {E, VILLAIN, 1.0f, false, false, BURST, false, false},
    {E, VILLAIN, 0.0f, false, true, NOTHING, false, false},
    {E, HERO, 0.0f, false, false, ARMS, false, false},
    {E, GRUB, 0.0f, false, false, GIVES_UP, false, false},
    {E, TOLVEK_SPIT, 0.0f, false, false, BURST, true, false},
    {E, TOLVEK_SPIT, 0.0f, false, true, BURST, true, false},
    {E, ROBO_SPIT, 0.0f, false, false, BURST, true, false},
    {E, FURNITURE, 0.0f, false, false, RECOIL, false, false},
    {E, FURNITURE, 0.0f, false, true, NOTHING, false, false},
    // Intermediate: a crash kills only while dazed, and passes the alarm on.
    {I, VILLAIN, 1.0f, false, false, RECOIL, false, false},
    {I, VILLAIN, 0.0f, true, false, RECOIL, false, false},
    {I, VILLAIN, 1.0f, true, false, BURST, false, true},
    {I, VILLAIN, 0.0f, false, true, NOTHING, false, false},
    {I, HERO, 0.0f, false, false, ARMS, false, false},
    {I, GRUB, 0.0f, false, false, GIVES_UP, false, false},
    {I, TOLVEK_SPIT, 0.0f, false, false, BURST, false, false},
    {I, ROBO_SPIT, 0.0f, false, true, BURST, false, false},
    {I, SALT_SPIT, 0.0f, false, false, RECOIL, false, false},
    {I, FURNITURE, 0.0f, false, false, RECOIL, false, false},
    // Hard: as the Intermediate with villains; spits only ping off it.
    {H, VILLAIN, 1.0f, false, false, RECOIL, false, false},
    {H, VILLAIN, 0.0f, true, false, RECOIL, false, false},
    {H, VILLAIN, 1.0f, true, false, BURST, false, true},
    {H, VILLAIN, 0.0f, false, true, NOTHING, false, false},
    {H, HERO, 0.0f, false, false, ARMS, false, false},
    {H, GRUB, 0.0f, false, false, GIVES_UP, false, false},
    {H, TOLVEK_SPIT, 0.0f, false, false, SHRUGS, false, false},
    {H, SALT_SPIT, 0.0f, false, false, SHRUGS, false, false},
    {H, FURNITURE, 0.0f, false, false, RECOIL, false, false},
};

// Builds the other party at AWAY, 300 units from HOME, so that the bump queued by hand is the
// contact under test. The nullptr at the end is for a value outside the enum; the test uses the
// result unchecked.
Thing* Make(Other o) {
    switch (o) {
    case VILLAIN:
        return NewRoboBugStandIn("villain", AWAY);
    case HERO:
        return NewHeroStandIn("hero", AWAY);
    case GRUB:
        return NewGrubStandIn("grub", AWAY);
    case TOLVEK_SPIT: return new TolvekSpit(AWAY, Orientation(NORTH), NULLVECTOR, 280.0f);
    case SALT_SPIT: return new SaltSpit(AWAY, Orientation(NORTH), NULLVECTOR, 280.0f);
    case ROBO_SPIT: return new RoboSpit(AWAY, Orientation(NORTH), NULLVECTOR, 280.0f, 0);
    case FURNITURE:
        return NewStandInDome(AWAY, 5.0f);
    }
    return nullptr;
}

TEST_F(BuckyBumpTest, EachContactOfEachClass) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(NameOf(c.kind)) + " meets a " + Name(c.other) +
                     (c.dazed ? ", dazed" : "") + (c.armed ? ", armed" : "") + ", over by " +
                     std::to_string(c.overKill) + ": " + Name(c.reaction));
        Open();
        // Born roaming: no food, trap, grub or hero yet.
        BuckyBug* bug = NewBuckyBug(c.kind, HOME, Orientation(NORTH), NULLVECTOR);
        // Taken before the bump, because a burst deletes the bug and leaves the raw pointer
        // dangling. Each branch that reads the bug asserts this handle first.
        Smart<Thing> alive(bug);
        world->Tick();
        // Dazing goes through the real letter 1, and the assertion ends the test if it did not
        // take, since the dazed rows would otherwise prove nothing.
        if (c.dazed) {
            bug->SendMail(nullptr, 1, StateArgs(), 0.0f);
            Deliver();
            ASSERT_EQ(MotiveOf(bug), BuckyBug::DAZED);
        }
        Thing* other = Make(c.other);
        Smart<Thing> otherAlive(other);
        world->Tick();
        // Set directly, without a hero's touch, so the bug is armed while its intent need not be
        // ARM.
        if (c.armed) bug->armed = true;
        // Sampled after the other's arrival has had its tick, so a motive changed by the mere
        // presence of a hero or grub is not mistaken for a reaction to the bump.
        const Time motiveStart = bug->States()->GetMotive().start;
        const std::int32_t action = ActionOf(bug);
        world->ClearSounds();
        BumpInfo bump;
        bump.other = Smart<Thing>(other);
        bump.otherClass = other->ItemClass();
        // With overKill 0 the impulse equals impulseKill exactly. The first two Easy rows pin the
        // limit: equal recoils, one above bursts.
        bump.impulse = bug->Tuning().impulseKill + c.overKill;
        bug->QueueBump(bump);
        world->Tick();
        switch (c.reaction) {
        case BURST:
            EXPECT_FALSE(alive.IsValid());
            EXPECT_EQ(InScene<Shrapnel>(), 8);
            break;
        case RECOIL:
            ASSERT_TRUE(alive.IsValid());
            EXPECT_EQ(ActionOf(bug), BuckyBug::BUMPED);
            break;
        case ARMS:
            ASSERT_TRUE(alive.IsValid());
            EXPECT_EQ(IntentOf(bug), BuckyBug::ARM);
            EXPECT_EQ(IntentTarget(bug), other);
            EXPECT_TRUE(bug->armed);
            break;
        case GIVES_UP:
            ASSERT_TRUE(alive.IsValid());
            // Giving up shows in a new start time and not in the motive's number, as the bug may
            // pick the same number again.
            EXPECT_NE(bug->States()->GetMotive().start, motiveStart);
            break;
        case SHRUGS:
            ASSERT_TRUE(alive.IsValid());
            EXPECT_EQ(Played("bks_shot01"), 1);
            // The action must be the very one from before the bump: the ping is the sole effect.
            EXPECT_EQ(ActionOf(bug), action);
            EXPECT_EQ(bug->States()->GetMotive().start, motiveStart);
            break;
        case NOTHING:
            ASSERT_TRUE(alive.IsValid());
            // The action may move on by itself here, so only the recoil is ruled out. Every
            // NOTHING row is an armed one, hence the last check; an unarmed row would fail it.
            EXPECT_NE(ActionOf(bug), BuckyBug::BUMPED);
            EXPECT_EQ(bug->States()->GetMotive().start, motiveStart);
            EXPECT_TRUE(bug->armed);
            break;
        }
        // The Intermediate bug recoils from salt spit and pings as well, which the RECOIL branch
        // does not look at.
        if (c.other == SALT_SPIT && c.kind == I) EXPECT_EQ(Played("bks_shot01"), 1);
        if (c.reaction != BURST) EXPECT_EQ(InScene<Shrapnel>(), 0);
        EXPECT_EQ(otherAlive.IsValid(), !c.otherDeleted);
        // A letter sent during the bump's tick is looked for one tick later. The deletion check
        // above comes before this tick, so it sees only what the bump itself did.
        world->Tick();
        if (c.other == VILLAIN) {
            // Only villains record letters here, so alertsOther is not checked in other rows. The
            // raw pointer is still good because no villain row expects a deletion.
            auto* villain = dynamic_cast<RoboBugStandIn*>(other);
            const bool alerted = !villain->letters.empty() && villain->letters[0].code == 3;
            EXPECT_EQ(alerted, c.alertsOther);
        }
    }
}

// The declarations behind the table: which contacts each class is told of, and how.
TEST_F(BuckyBumpTest, TheClassesEachClassMeets) {
    // No tick is run: the class sets are read as they stand after construction, with the three
    // bugs 20 units apart in height.
    Open();
    auto* easy = NewBuckyBug(BuckyKind::EASY, HOME, Orientation(NORTH), NULLVECTOR);
    auto* middle = NewBuckyBug(BuckyKind::INTERMEDIATE, HOME + UP * 20.0f, Orientation(NORTH),
                               NULLVECTOR);
    auto* hard = NewBuckyBug(BuckyKind::HARD, HOME + UP * 40.0f, Orientation(NORTH), NULLVECTOR);
    EXPECT_TRUE(easy->NotifyClasses().Contains(DAD_CLASS_ID));
    EXPECT_FALSE(middle->NotifyClasses().Contains(DAD_CLASS_ID));
    EXPECT_TRUE(easy->NoExchangeClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(middle->NoExchangeClasses().Contains(TOLVEK_SPIT_CLASS_ID));
    EXPECT_FALSE(middle->CollideClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(middle->NotifyClasses().Contains(SALT_SPIT_CLASS_ID));
    // Salt spit differs from the hero's spit in this set, just as the table has the Intermediate
    // bug recoil from the one and burst from the other.
    EXPECT_FALSE(middle->NoExchangeClasses().Contains(SALT_SPIT_CLASS_ID));
    // The projectiles of others bounce off the Hard bug unheard; the hero's are heard.
    EXPECT_TRUE(hard->CollideClasses().Contains(ALL_NORMAL_PROJECTILES_CLASS_ID));
    EXPECT_FALSE(hard->NotifyClasses().Contains(ALL_NORMAL_PROJECTILES_CLASS_ID));
    EXPECT_FALSE(hard->NoExchangeClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
    EXPECT_TRUE(hard->NotifyClasses().Contains(ALL_TOLVEK_PROJECTILES_CLASS_ID));
}

} // namespace
