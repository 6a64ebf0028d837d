// Dad: the startle by a bump (the shield, the button's letter, the easy bucky bugs' letters),
// what does not startle him, the Director's letters, his mortars with and without a hero, and
// his fatal check.
#include "HouseTest.h"

#include "audio/sound/MonoSound.h"
#include "characters/Dad.h"
#include "effects/BugShield.h"
#include "effects/LaserBeam.h"
#include "effects/Mortar.h"
#include "effects/RoboSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/states/BumpInfo.h"
#include "render/models/FrameModel.h"

#include <string>
#include <vector>

namespace {

constinit ClassID SHIELD_BUTTON_STAND_IN_CLASS_ID;

// The living room's shield button, for its letters: a thing of the class "ShieldButton".
class ShieldButtonStandIn : public Agent {
public:
    ShieldButtonStandIn() {
        static const MotiveState WAIT(0, 0.0f);
        States()->NewMotive(WAIT);
        SetItemClass(SHIELD_BUTTON_STAND_IN_CLASS_ID, HandlerFlagsOf<ShieldButtonStandIn>());
        EndConstruction();
    }
    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        letters.push_back(letter.code);
    }
    std::vector<std::int32_t> letters;
};

const Position HOME(0.0f, 75.0f, 0.0f);

class DadTest : public HouseTest {
protected:
    static void SetUpTestSuite() {
        HouseTest::SetUpTestSuite();
        static const bool registered =
            (SHIELD_BUTTON_STAND_IN_CLASS_ID.Register("ShieldButton", ITEM), true);
        (void)registered;
    }
    void OpenRoom(bool withHero = true, float mortarPeriod = 0.0f) {
        Open();
        if (mortarPeriod > 0.0f) dadParameters.mortarPeriod = mortarPeriod;
        director = NewDirectorStandIn();
        button = new ShieldButtonStandIn;
        dad = new Dad(HOME, Orientation(NORTH));
        hero = withHero ? NewHeroStandIn("hero", HOME + NORTH * 300.0f) : nullptr;
        world->Tick();
        world->ClearSounds();
    }
    void Bump(const ClassID& c) {
        BumpInfo info;
        info.otherClass = c;
        dad->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        dad->BumpHandler(*dad->States(), info);
        dad->States()->SetHandlerContext(0);
    }
    // His own sounds started since the last ClearSounds.
    std::vector<std::string> DadSounds() const {
        std::vector<std::string> names;
        for (const std::string& name : SoundNames())
            if (name.rfind("da", 0) == 0 || name.rfind("Da", 0) == 0) names.push_back(name);
        return names;
    }
    // The actions he goes through until the condition holds (at most the seconds).
    std::vector<std::int32_t> ActionsUntil(const std::function<bool()>& done, float seconds) {
        std::vector<std::int32_t> seen{ActionOf(dad)};
        const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
        while (!done() && EffectWorld::Now() <= until) {
            world->Tick();
            if (ActionOf(dad) != seen.back()) seen.push_back(ActionOf(dad));
        }
        return seen;
    }

    DirectorStandIn* director = nullptr;
    ShieldButtonStandIn* button = nullptr;
    Dad* dad = nullptr;
    HeroStandIn* hero = nullptr;
};

// A bump by the hero, its spit, a robot spit or an easy bucky bug startles him: Awake with a
// freak voice, HitSwtch1, then HitSwtch2 with the shield at his place, letter 1 to the button,
// letter 9 to every easy bucky bug and the switch sound; he snores out the intent's 5 s.
TEST_F(DadTest, ABumpStartlesHimAndRaisesTheShield) {
    for (const ClassID* c :
         {&TOLVEK_CLASS_ID, &TOLVEK_SPIT_CLASS_ID, &ROBO_SPIT_CLASS_ID, &EASY_BUCKY_BUG_CLASS_ID}) {
        SCOPED_TRACE(c->Name());
        OpenRoom();
        auto* bug = new EasyBuckyBug(HOME + EAST * 300.0f, Orientation(NORTH), NULLVECTOR);
        world->Tick();
        world->ClearSounds();
        Bump(*c);
        ASSERT_EQ(IntentOf(dad), Dad::STARTLED);
        world->Tick();
        EXPECT_EQ(ActionOf(dad), Dad::AWAKE_ACTION);
        ASSERT_EQ(DadSounds().size(), 1u);
        EXPECT_EQ(DadSounds()[0].substr(0, 9), "dav_freak");
        const std::vector<std::int32_t> actions =
            ActionsUntil([&] { return ActionOf(dad) == Dad::HIT_SWITCH2; }, 4.0f);
        EXPECT_EQ(actions, (std::vector<std::int32_t>{Dad::AWAKE_ACTION, Dad::HIT_SWITCH1,
                                                      Dad::HIT_SWITCH2}));
        ASSERT_EQ(BugShield::Instances().CountInScene(), 1);
        EXPECT_EQ(BugShield::Of(BugShield::Instances().HeadInScene())->GetPosition(), HOME);
        ASSERT_NE(bug->States()->FirstLetter(), nullptr);
        EXPECT_EQ(bug->States()->FirstLetter()->code, 9);
        EXPECT_EQ(DadSounds().back(), "das_swch01");
        world->Tick();
        EXPECT_EQ(button->letters, std::vector<std::int32_t>{1});
        ASSERT_TRUE(TickUntil([&] { return ActionOf(dad) == Dad::SNORE_ACTION; }, 2.0f));
        EXPECT_EQ(IntentOf(dad), Dad::STARTLED);
        EXPECT_TRUE(TickUntil([&] { return IntentOf(dad) != Dad::STARTLED; }, 12.0f));
        EXPECT_EQ(MotiveOf(dad), Dad::ASLEEP);
        EXPECT_EQ(BugShield::Instances().CountInScene(), 1);
    }
}

// No startle while awake, while a shield stands, during a startle, or by another class.
TEST_F(DadTest, WhatDoesNotStartleHim) {
    struct Case {
        const char* what;
        std::int32_t letter; // from the Director first, or -1
        bool shield;
        bool startledFirst;
        const ClassID* bumper;
    };
    const Case cases[] = {
        {"awake", 0, false, false, &TOLVEK_CLASS_ID},
        {"a shield stands", -1, true, false, &TOLVEK_CLASS_ID},
        {"already startled", -1, false, true, &ROBO_SPIT_CLASS_ID},
        {"a hard bucky bug", -1, false, false, &HARD_BUCKY_BUG_CLASS_ID},
        {"a laser beam", -1, false, false, &LASER_BEAM_CLASS_ID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenRoom();
        if (c.letter >= 0) Mail(dad, c.letter);
        if (c.shield) new BugShield(HOME + EAST * 500.0f);
        if (c.startledFirst) {
            Bump(TOLVEK_CLASS_ID);
            world->Tick();
            world->Tick();
        }
        const std::int32_t intent = IntentOf(dad);
        const int started = dad->States()->GetIntent().start.Milliseconds();
        world->ClearSounds();
        Bump(*c.bumper);
        EXPECT_EQ(IntentOf(dad), intent);
        EXPECT_EQ(dad->States()->GetIntent().start.Milliseconds(), started);
        EXPECT_TRUE(DadSounds().empty());
    }
}

// Letter 0 wakes him (Awake once, then mortars or talk), a second letter 0 changes nothing;
// letter 1 puts him back to sleep, a second letter 1 changes nothing.
TEST_F(DadTest, TheDirectorsLettersAndTheirRepeats) {
    OpenRoom();
    const int asleepSince = dad->States()->GetMotive().start.Milliseconds();
    Mail(dad, 1);
    EXPECT_EQ(MotiveOf(dad), Dad::ASLEEP);
    EXPECT_EQ(dad->States()->GetMotive().start.Milliseconds(), asleepSince);
    Mail(dad, 0);
    ASSERT_EQ(MotiveOf(dad), Dad::AWAKE);
    EXPECT_EQ(IntentOf(dad), Dad::WAKE_UP);
    EXPECT_EQ(ActionOf(dad), Dad::AWAKE_ACTION);
    const int awakeSince = dad->States()->GetMotive().start.Milliseconds();
    TickFor(1.0f);
    EXPECT_NE(IntentOf(dad), Dad::WAKE_UP);
    Mail(dad, 0);
    EXPECT_EQ(MotiveOf(dad), Dad::AWAKE);
    EXPECT_EQ(dad->States()->GetMotive().start.Milliseconds(), awakeSince);
    Mail(dad, 1);
    EXPECT_EQ(MotiveOf(dad), Dad::ASLEEP);
    EXPECT_TRUE(IntentOf(dad) == Dad::SNORE || IntentOf(dad) == Dad::SCRATCH);
}

// Awake, a mortar: HitSwtch1, then the flak sound and HitSwtch2, with a mortar from his launch
// point only when there is a hero.
TEST_F(DadTest, AMortarIsLaunchedOnlyWithAHero) {
    for (const bool withHero : {true, false}) {
        SCOPED_TRACE(withHero ? "a hero" : "no hero");
        OpenRoom(withHero, 1.0f);
        Mail(dad, 0);
        ASSERT_TRUE(TickUntil([&] { return IntentOf(dad) == Dad::MORTAR; }, 4.0f));
        world->ClearSounds();
        const std::vector<std::int32_t> actions =
            ActionsUntil([&] { return ActionOf(dad) == Dad::HIT_SWITCH2; }, 3.0f);
        EXPECT_EQ(actions.front(), Dad::HIT_SWITCH1);
        EXPECT_EQ(actions.back(), Dad::HIT_SWITCH2);
        EXPECT_EQ(DadSounds(), std::vector<std::string>{"Das_flak01"});
        EXPECT_EQ(::Mortar::Instances().CountInScene(), withHero ? 1 : 0);
        if (withHero) {
            EXPECT_LT((::Mortar::Of(::Mortar::Instances().HeadInScene())->GetPosition() -
                       dad->MortarLaunchPoint())
                          .Length(),
                      10.0f);
        }
    }
}

// The shield gone while the startle runs (here during HitSwtch2, before the snores): the next
// spawn starts the startle again from Awake, with a freak voice.
TEST_F(DadTest, TheShieldGoneDuringTheStartleStartsItAgain) {
    OpenRoom();
    Bump(TOLVEK_CLASS_ID);
    ASSERT_TRUE(TickUntil([&] { return ActionOf(dad) == Dad::HIT_SWITCH2; }, 4.0f));
    ASSERT_EQ(BugShield::Instances().CountInScene(), 1);
    delete BugShield::Of(BugShield::Instances().HeadInScene());
    world->ClearSounds();
    ASSERT_TRUE(TickUntil([&] { return ActionOf(dad) != Dad::HIT_SWITCH2; }, 3.0f));
    EXPECT_EQ(IntentOf(dad), Dad::STARTLED);
    EXPECT_EQ(ActionOf(dad), Dad::AWAKE_ACTION);
    ASSERT_EQ(DadSounds().size(), 1u);
    EXPECT_EQ(DadSounds()[0].substr(0, 9), "dav_freak");
}

using DadDeathTest = DadTest;

TEST_F(DadDeathTest, AnUnknownIntentIsFatal) {
    EXPECT_EXIT(
        {
            OpenRoom();
            Intent intent;
            intent.Set(IntentState(6, 0.0f), StateArgs(), false);
            dad->States()->SetHandlerContext(INTENT_SPAWN_HANDLER_FLAG);
            dad->IntentSpawnHandler(intent, CharacterStates::EmptyMotive());
        },
        testing::ExitedWithCode(1), FATAL + "Unhandled intent in Dad's INTENT_SPAWN_HANDLER.");
}

} // namespace
