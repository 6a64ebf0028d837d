// Mom: her walk to the cupboard and greeting with trap, can and cupboard letter, her bumps and
// hysteria, her distraction, her doable area, her sprays and her chase, against stand-ins of the
// hero, the Director's door, the cupboard, the trap and the can.
#include "../effects/WeaponTest.h"

#include "characters/Mom.h"
#include "effects/Cheese.h"
#include "effects/PesticideCloud.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/Action.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "framework/time/FrameTiming.h"
#include "level/LevelClasses.h"
#include "level/MomCupboard.h"
#include "level/MouseTrap.h"
#include "level/SprayCan.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/worlds/WorldClasses.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

using M = Mom;

// The cupboard, the trap and the can: fixed balls that keep their letters.
FixedBugStandIn* cupboard = nullptr;

void FillMomCalls(bool withCupboard) {
    MomCalls& calls = TheMomCalls();
    calls.cupboardClass = FIXED_BUG_STAND_IN_CLASS_ID;
    calls.newMouseTrap = [](const Position& at, const Orientation&, std::int32_t mode,
                            std::int32_t cheese) -> Thing* {
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(cheese, 1);
        return NewFixedBugStandIn("trap", at);
    };
    calls.newSprayCan = [](const Position& at, const Orientation&) -> Thing* {
        return NewFixedBugStandIn("can", at);
    };
    calls.newestMomCupboard = nullptr;
    if (withCupboard) calls.newestMomCupboard = []() -> Thing* { return cupboard; };
}

class MomTest : public WeaponTest {
protected:
    void SetUp() override {
        RegisterGrubWorldClasses();
        LoadMomParameters();
        level = TheMomCalls();
        FillMomCalls(true);
    }
    void TearDown() override {
        cupboard = nullptr;
        TheMomCalls() = level;
        WeaponTest::TearDown();
    }

    // The kitchen: the cupboard, the nid's door; Mom at the spot given, facing north.
    M* OpenKitchen(const Position& at, bool withCan = false, bool withDoor = true) {
        Open(FRAME_MS, false);
        cupboard = NewFixedBugStandIn("cupboard", momParameters.cupboardSpot + EAST * 60.0f);
        door = withDoor ? new NidDoorStandIn(momParameters.doorSpot + WEST * 40.0f,
                                             Orientation(EAST), false)
                        : nullptr;
        auto* m = new M(at, Orientation(withCan ? EAST : NORTH));
        if (withCan) m->States()->RaiseSignal(0, StateArgs());
        world->Tick();
        world->ClearSounds();
        return m;
    }
    // Mom with her can, at her post, facing east, guarding.
    M* AtPost() {
        return OpenKitchen(momParameters.postSpot, true);
    }

    static void Bump(M* m, const ClassID& cls) {
        BumpInfo info;
        info.otherClass = cls;
        m->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        m->BumpHandler(*m->States(), info);
        m->States()->SetHandlerContext(0);
    }
    void Mail(M* m, std::int32_t code) {
        m->SendMail(nullptr, code, StateArgs(), 0.0f);
        world->Tick();
        world->Tick();
    }
    bool TickUntil(const std::function<bool()>& done, float seconds) {
        const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
        while (!done()) {
            if (EffectWorld::Now() > until) return false;
            world->Tick();
        }
        return true;
    }
    static std::int32_t MotiveOf(const M* m) { return m->States()->GetMotive().type; }
    static std::int32_t IntentOf(const M* m) { return m->States()->GetIntent().type; }
    static std::int32_t ActionOf(const M* m) { return m->States()->GetAction().type; }

    NidDoorStandIn* door = nullptr;
    MomCalls level; // the level flow's calls, given back after each test
};

// She is told of the touch of the hero, his projectiles and a cheese.
TEST_F(MomTest, SheIsToldOfTheHeroHisProjectilesAndCheese) {
    M* m = AtPost();
    for (const ClassID* c : {&TOLVEK_CLASS_ID, &ALL_TOLVEK_PROJECTILES_CLASS_ID, &CHEESE_CLASS_ID})
        EXPECT_TRUE(m->NotifyClasses().Contains(*c)) << *c;
}

// From her arrival she walks to the cupboard, turns east and, when the hero comes near, greets
// him: her intro, a baited trap and a can, letter 0 to the cupboard; then the two parts of the
// cupboard take the can (signal 0, the can gone) and she backs up to her post and guards.
TEST_F(MomTest, SheWalksToTheCupboardGreetsAndTakesHerCan) {
    M* m = OpenKitchen(momParameters.cupboardSpot + WEST * 150.0f);
    EXPECT_EQ(MotiveOf(m), M::AT_HOME);
    EXPECT_EQ(IntentOf(m), M::CUPBOARD);
    EXPECT_EQ(ActionOf(m), M::WALK_NO);
    ASSERT_TRUE(TickUntil([&] { return ActionOf(m) == M::STAND_NO || ActionOf(m) == M::FIX_HAIR_NO; }, 20.0f));
    EXPECT_LT(m->GroundDistanceTo(momParameters.cupboardSpot), 5.0f);
    EXPECT_LE(AngleBetween(EAST, m->Heading()), 0.3f);
    EXPECT_FALSE(m->MouseTrapHeld().IsValid());
    auto* hero =
        NewHeroStandIn("hero", m->GetPosition() + WEST * (momParameters.greetRange - 20.0f));
    ASSERT_TRUE(TickUntil([&] { return ActionOf(m) == M::GREET; }, 10.0f));
    EXPECT_EQ(Played("Mov_intro01"), 1);
    ASSERT_TRUE(m->MouseTrapHeld().IsValid());
    ASSERT_TRUE(m->SprayCanHeld().IsValid());
    EXPECT_EQ(m->MouseTrapHeld()->GetPosition(), momParameters.mouseTrapSpot);
    const Smart<Thing> can = m->SprayCanHeld();
    ASSERT_TRUE(TickUntil([&] { return ActionOf(m) == M::CUPBOARD_OPEN; }, 10.0f));
    EXPECT_EQ(cupboard->letters.size(), 1u);
    EXPECT_EQ(cupboard->letters.at(0).code, 0);
    ASSERT_TRUE(TickUntil([&] { return ActionOf(m) == M::CUPBOARD_TAKE; }, 10.0f));
    EXPECT_TRUE(m->HasSprayCan());
    EXPECT_FALSE(can.IsValid());
    ASSERT_TRUE(TickUntil([&] { return IntentOf(m) == M::BACK_TO_POST; }, 10.0f));
    EXPECT_EQ(ActionOf(m), M::WALK_BACK);
    ASSERT_TRUE(TickUntil([&] { return IntentOf(m) == M::GUARD; }, 30.0f));
    EXPECT_LT(m->GroundDistanceTo(momParameters.postSpot), 5.0f);
    (void)hero;
}

// Through the level flow's own calls her greeting sets a real baited trap and a real can and
// opens the kitchen's cupboard, which replaces itself by an opening one.
TEST_F(MomTest, TheLevelsCallsGiveHerARealTrapCanAndCupboard) {
    LoadGoalPropParameters();
    TheMomCalls() = level;
    ASSERT_EQ(TheMomCalls().cupboardClass, MOM_CUPBOARD_CLASS_ID);
    M* m = OpenKitchen(momParameters.cupboardSpot);
    auto* real = new MomCupboard(momParameters.cupboardSpot + EAST * 60.0f, Orientation(WEST),
                                 0.5f, 0.1f, MomCupboard::CLOSED);
    const Smart<Thing> closed(real);
    m->SetPlacement(momParameters.cupboardSpot, Orientation(EAST));
    NewHeroStandIn("hero", m->GetPosition() + WEST * 100.0f);
    ASSERT_TRUE(TickUntil([&] { return ActionOf(m) == M::GREET; }, 10.0f));
    ASSERT_TRUE(m->MouseTrapHeld().IsValid());
    EXPECT_EQ(m->MouseTrapHeld()->ItemClass(), MOUSE_TRAP_CLASS_ID);
    EXPECT_TRUE(m->MouseTrapHeld()->TestSignal(0)); // baited
    ASSERT_TRUE(m->SprayCanHeld().IsValid());
    EXPECT_EQ(m->SprayCanHeld()->ItemClass(), SPRAY_CAN_CLASS_ID);
    ASSERT_TRUE(TickUntil([&] { return m->HasSprayCan(); }, 10.0f));
    EXPECT_EQ(SprayCan::Instances().CountInScene(), 0);
    EXPECT_FALSE(closed.IsValid());
    EXPECT_EQ(MomCupboard::Instances().CountInScene(), 1);
}

// Without a hero she idles at the cupboard and never greets.
TEST_F(MomTest, WithoutAHeroSheNeverGreets) {
    M* m = OpenKitchen(momParameters.cupboardSpot + WEST * 50.0f);
    std::set<std::int32_t> actions;
    const int until = EffectWorld::Now() + 30000;
    while (EffectWorld::Now() < until) {
        world->Tick();
        actions.insert(ActionOf(m));
    }
    EXPECT_EQ(actions.count(M::GREET), 0u);
    EXPECT_EQ(actions.count(M::FIX_HAIR_NO), 0u);
    EXPECT_TRUE(actions.count(M::STAND_NO));
    EXPECT_FALSE(m->MouseTrapHeld().IsValid());
    EXPECT_TRUE(cupboard->letters.empty());
}

// Her greeting without a cupboard, and her chase without the nid's door, end the game.
TEST_F(MomTest, NoCupboardToGreetAtOrNoDoorToChaseToIsFatal) {
    EXPECT_EXIT(
        {
            FillMomCalls(false);
            M* m = OpenKitchen(momParameters.cupboardSpot);
            m->SetPlacement(momParameters.cupboardSpot, Orientation(EAST));
            NewHeroStandIn("hero", m->GetPosition() + WEST * 100.0f);
            for (int i = 0; i < 1000; ++i)
                world->Tick();
        },
        testing::ExitedWithCode(1),
        FATAL + "Mom went to the cupboad to get poor Davur a bone, but when she got there she "
                "found the cupboard was bare.");
    EXPECT_EXIT(
        {
            M* m = OpenKitchen(momParameters.postSpot, true, false);
            NewHeroStandIn("hero", m->GetPosition() + WEST * 300.0f, M::HERO_CARRIES_CHEESE);
            for (int i = 0; i < 1000; ++i)
                world->Tick();
        },
        testing::ExitedWithCode(1), FATAL + "Mom discovered that the NidDoor was deleted.");
}

// Bumps: hysterical for 15 s, which a second bump does not prolong; distracted (letters 2, 7),
// a bump cuts it to half a second of hysteria.
TEST_F(MomTest, BumpsMakeHerHystericalAndCutADistractionShort) {
    {
        SCOPED_TRACE("hysterical");
        M* m = AtPost();
        NewHeroStandIn("hero", m->GetPosition() + WEST * 300.0f);
        world->Tick();
        Bump(m, CHEESE_CLASS_ID);
        EXPECT_EQ(IntentOf(m), M::HYSTERICAL);
        const int ends = m->States()->GetIntent().end.Milliseconds();
        EXPECT_EQ(ends - m->States()->GetIntent().start.Milliseconds(), 15000);
        TickUntil([] { return false; }, 3.0f);
        Bump(m, TOLVEK_CLASS_ID);
        EXPECT_EQ(IntentOf(m), M::HYSTERICAL);
        EXPECT_EQ(m->States()->GetIntent().end.Milliseconds(), ends);
    }
    for (const std::int32_t letter : {2, 7}) {
        SCOPED_TRACE(letter);
        M* m = AtPost();
        Mail(m, letter);
        EXPECT_EQ(IntentOf(m), M::DISTRACTED);
        EXPECT_EQ(ActionOf(m), M::ANGER);
        const Intent& i = m->States()->GetIntent();
        EXPECT_NEAR((i.end.Milliseconds() - i.start.Milliseconds()) * 0.001f,
                    momParameters.distractedSeconds, 0.002f);
        world->Tick();
        Bump(m, TOLVEK_CLASS_ID);
        EXPECT_EQ(IntentOf(m), M::HIT_DISTRACTED);
        const Intent& hit = m->States()->GetIntent();
        EXPECT_EQ(hit.end.Milliseconds() - hit.start.Milliseconds(), 500);
    }
}

// "Mov_anger01" only after a spit: over many hysterias, by what hit her.
TEST_F(MomTest, AngerOneOnlyAfterASpit) {
    struct Case {
        const char* what;
        const ClassID* cls;
        bool anger01;
    };
    const Case cases[] = {
        {"a spit", &TOLVEK_SPIT_CLASS_ID, true},
        {"the hero", &TOLVEK_CLASS_ID, false},
        {"a cheese", &CHEESE_CLASS_ID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int anger01 = 0, others = 0;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            Open(FRAME_MS, false, seed);
            cupboard = NewFixedBugStandIn("cupboard", momParameters.cupboardSpot);
            auto* m = new M(momParameters.postSpot, Orientation(EAST));
            m->States()->RaiseSignal(0, StateArgs());
            world->Tick();
            world->ClearSounds();
            Bump(m, *c.cls);
            world->Tick();
            anger01 += Played("Mov_anger01");
            others += Played("Mov_anger02") + Played("Mov_anger03");
        }
        EXPECT_EQ(anger01 > 0, c.anger01);
        EXPECT_EQ(anger01 + others, 12);
    }
}

// The hero can kiss her in intents 2 to 4 only.
TEST_F(MomTest, SheIsDoableOnlyInIntentsTwoToFour) {
    for (std::int32_t intent = 0; intent <= 6; ++intent) {
        SCOPED_TRACE(intent);
        M* m = AtPost();
        auto& states = *m->States();
        states.SetHandlerContext(MAIL_HANDLER_FLAG);
        states.ZapIntent(M::IntentDefinition(intent));
        states.SetHandlerContext(INTENT_BEGIN_HANDLER_FLAG);
        m->IntentBeginHandler(const_cast<Intent&>(states.GetIntent()), states.GetMotive());
        states.SetHandlerContext(0);
        EXPECT_EQ(m->IsDoable(), intent >= 2 && intent <= 4);
    }
}

// A spray: about the trap when the guard's trigger or the hero near the trap starts it; at the
// hero's place a second ahead when he is in range and in the cone; else straight ahead,
// attackRange long.
TEST_F(MomTest, TheSprayIsAimedOnlyAtAHeroInRangeAndCone) {
    const MomParameters& p = momParameters;
    struct Case {
        const char* what;
        Vector hero; // from her, she faces east
        bool aimed;
    };
    const Case cases[] = {
        {"in range and cone", EAST * (0.5f * p.attackRange), true},
        {"out of range", EAST * (p.attackRange + 30.0f), false},
        {"outside the cone", NORTH * (0.5f * p.attackRange), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M* m = AtPost();
        auto* hero = NewHeroStandIn("hero", m->GetPosition() + c.hero, 1);
        hero->SetVelocity(NORTH * 10.0f, NULLVECTOR);
        world->Tick();
        auto& states = *m->States();
        states.SetHandlerContext(MAIL_HANDLER_FLAG);
        states.ZapIntent(M::IntentDefinition(M::CHASE));
        states.ZapAction(M::ActionDefinition(M::SPRAY), StateArgs(Smart<Thing>(hero)));
        states.SetHandlerContext(0);
        world->Tick();
        ASSERT_EQ(MomSpray::Instances().CountInScene(), 1);
        const Position target = MomSpray::Of(MomSpray::Instances().HeadInScene())->GetPosition();
        const Position start = m->RelativePosition(p.nozzleForward, p.nozzleUp, p.nozzleRight);
        if (c.aimed) {
            EXPECT_LT((target - hero->PredictPosition(1.0f)).Length(), 2.0f);
        } else {
            EXPECT_NEAR((target - start).Length(), p.attackRange, 1.0f);
            EXPECT_GT(Dot(Direction(target - start), EAST), 0.999f);
        }
        EXPECT_EQ(Played("Mos_atak01"), 1);
    }
}

// With her can, the hero carrying cheese: at her post she gives up guarding and chases him,
// towards the door's spot when he is near the door, else the kitchen's; with no hero the chase
// ends at once.
TEST_F(MomTest, SheChasesTheHeroCarryingCheese) {
    for (const bool nearDoor : {true, false}) {
        SCOPED_TRACE(nearDoor ? "near the door" : "elsewhere");
        M* m = AtPost();
        const Position heroAt = nearDoor ? door->GetPosition() + NORTH * 20.0f
                                         : momParameters.kitchenSpot + SOUTH * 300.0f;
        auto* hero = NewHeroStandIn("hero", heroAt, M::HERO_CARRIES_CHEESE);
        ASSERT_TRUE(TickUntil([&] { return MotiveOf(m) == M::CHASE_HERO; }, 3.0f));
        world->Tick();
        EXPECT_EQ(IntentOf(m), M::CHASE);
        EXPECT_EQ(m->States()->GetIntent().args.classId == NID_DOOR_CLASS_ID, nearDoor);
        EXPECT_EQ(ActionOf(m), M::WALK);
        delete hero;
        ASSERT_TRUE(TickUntil([&] { return MotiveOf(m) == M::AT_HOME; }, 8.0f));
    }
}

} // namespace
