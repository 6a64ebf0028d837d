// Mom's cupboard, her spray can and the shield button: the cupboard's quarters of its opening
// and its friction and elasticity kept, letters that change nothing; a can that never collides;
// the button armed by a shield, pressed by a punch, re-armed by Dad.
#include "PropTest.h"

#include "characters/Mom.h"
#include "effects/BugShield.h"
#include "framework/objects/DoMe.h"
#include "level/MomCupboard.h"
#include "level/MouseTrap.h"
#include "level/ShieldButton.h"
#include "level/SprayCan.h"
#include "render/models/Model.h"
#include "testkit/standins/HeroStandIns.h"

namespace {

using KitchenAndButtonPropsTest = PropTest;

int DoorShown(MomCupboard& cupboard) {
    int shown = 0;
    for (unsigned k = 1; k <= MomCupboard::FRAMES; ++k)
        if (cupboard.BaseModel().IsVisualShown(k)) shown = shown == 0 ? static_cast<int>(k) : -1;
    return shown;
}

// Mom's letter replaces the closed cupboard by an opening one with the friction and elasticity
// the layout gave; the door shows frame k in the k-th quarter of the opening time, frame 4 ever
// after, and letters while it opens or once it is open change nothing.
TEST_F(KitchenAndButtonPropsTest, TheCupboardOpensInFourQuartersAndStaysOpen) {
    Open(false);
    const float T = momCupboardParameters.openingSeconds;
    ASSERT_GT(T, 0.1f);
    // In front of the camera: only what is drawn runs its draw handler.
    auto* closed = new MomCupboard(Position(0.0f, 100.0f, 120.0f), Orientation(WEST), 0.3f, 0.6f,
                                   MomCupboard::CLOSED);
    world->Tick();
    EXPECT_EQ(DoorShown(*closed), 1);
    closed->SendMail(nullptr, 5, StateArgs(), 0.0f);
    Deliver();
    ASSERT_EQ(Newest<MomCupboard>(), closed);
    closed->SendMail(nullptr, 0, StateArgs(), 0.0f);
    Deliver();
    ASSERT_EQ(CountOf<MomCupboard>(), 1);
    MomCupboard* opening = Newest<MomCupboard>();
    ASSERT_NE(opening, closed);
    EXPECT_EQ(opening->Friction(), 0.3f);
    EXPECT_EQ(opening->Elasticity(), 0.6f);
    EXPECT_EQ(opening->GetOrientation().forward, WEST);
    const int began = opening->States()->GetAction().start.Milliseconds();
    bool mailed = false;
    while (opening->States()->GetAction().type != MomCupboard::OPEN_ACTION) {
        const float t = static_cast<float>((gameClock.Milliseconds() - began) * 0.001);
        world->Tick();
        if (opening->States()->GetAction().type == MomCupboard::OPEN_ACTION) break;
        const int quarter = t < T / 4 ? 1 : t < T / 2 ? 2 : t < 3 * T / 4 ? 3 : 4;
        if (std::abs(t - T / 4) > 0.006f && std::abs(t - T / 2) > 0.006f &&
            std::abs(t - 3 * T / 4) > 0.006f) {
            EXPECT_EQ(DoorShown(*opening), quarter) << t;
        }
        if (!mailed && t > T / 2) {
            opening->SendMail(nullptr, 0, StateArgs(), 0.0f);
            mailed = true;
        }
        ASSERT_LT(t, T + 1.0f);
    }
    EXPECT_NEAR(gameClock.Milliseconds() - began, T * 1000.0f + 10.0f, 10.5f);
    opening->SendMail(nullptr, 0, StateArgs(), 0.0f);
    TicksFor(1.0f);
    EXPECT_EQ(Newest<MomCupboard>(), opening);
    EXPECT_EQ(CountOf<MomCupboard>(), 1);
    EXPECT_EQ(DoorShown(*opening), 4);
    EXPECT_EQ(opening->States()->GetAction().type, MomCupboard::OPEN_ACTION);
}

// The level fills Mom's calls with its own props: a baited trap and a can of their classes, and
// the newest cupboard of the scene (none without one).
TEST_F(KitchenAndButtonPropsTest, MomsCallsMakeAndFindTheLevelsProps) {
    Open(false);
    const MomCalls& calls = TheMomCalls();
    ASSERT_NE(calls.newMouseTrap, nullptr);
    ASSERT_NE(calls.newSprayCan, nullptr);
    ASSERT_NE(calls.newestMomCupboard, nullptr);
    EXPECT_EQ(calls.cupboardClass, MOM_CUPBOARD_CLASS_ID);
    EXPECT_EQ(calls.newestMomCupboard(), nullptr);
    new MomCupboard(Position(), Orientation(), 0.5f, 0.5f, MomCupboard::CLOSED);
    auto* newer = new MomCupboard(Position(0.0f, 0.0f, 90.0f), Orientation(), 0.5f, 0.5f,
                                  MomCupboard::CLOSED);
    EXPECT_EQ(calls.newestMomCupboard(), newer);
    Thing* trap = calls.newMouseTrap(Position(10.0f, 0.0f, 0.0f), Orientation(EAST),
                                     MouseTrap::OPEN, 1);
    EXPECT_EQ(trap->ItemClass(), MOUSE_TRAP_CLASS_ID);
    EXPECT_TRUE(trap->TestSignal(0));
    EXPECT_EQ(trap->GetOrientation().forward, EAST);
    Thing* can = calls.newSprayCan(Position(20.0f, 0.0f, 0.0f), Orientation());
    EXPECT_EQ(can->ItemClass(), SPRAY_CAN_CLASS_ID);
    EXPECT_EQ(can->GetPosition(), Position(20.0f, 0.0f, 0.0f));
}

TEST_F(KitchenAndButtonPropsTest, ACupboardInAnotherModeIsFatal) {
    Open(false);
    for (int mode : {2, -1})
        EXPECT_EXIT(new MomCupboard(Position(), Orientation(), 0.5f, 0.5f, mode),
                    testing::ExitedWithCode(1),
                    FATAL + "Mom's cupboard created with invalid initial mode\n");
}

// The can takes part in no collision: the hero put inside it is told of nothing and never
// stopped, and it stays where it was put.
TEST_F(KitchenAndButtonPropsTest, TheSprayCanNeverCollides) {
    Open();
    auto* can = new SprayCan(hero->GetPosition(), Orientation(EAST));
    EXPECT_EQ(can->HandlerFlags(), 0u);
    const Position at = can->GetPosition();
    const Vector push(0.0f, 0.0f, 30.0f);
    hero->SetVelocity(push, NULLVECTOR);
    Ticks(5);
    EXPECT_EQ(can->GetPosition(), at);
    EXPECT_GT(hero->Velocity().z, 0.0f);
    EXPECT_EQ(hero->HeroIntent(), Tolvek::FLYING);
}

// Without a shield the button starts pressed and cannot be punched; with one it starts armed
// (its doable ball, the armed look); a punch presses it and tells the newest shield only, a
// second punch tells it again; Dad's letter re-arms it with one ball however often it comes.
TEST_F(KitchenAndButtonPropsTest, TheButtonIsArmedByAShieldAndPressedByAPunch) {
    Open();
    auto* bare = new ShieldButton(Position(0.0f, 100.0f, 30.0f), Orientation(SOUTH));
    world->Tick();
    EXPECT_EQ(bare->States()->GetAction().type, ShieldButton::PRESSED);
    EXPECT_EQ(bare->Doable(), nullptr);
    EXPECT_FALSE(bare->BaseModel().IsVisualShown(ShieldButton::ARMED_LOOK));
    EXPECT_TRUE(bare->BaseModel().IsVisualShown(ShieldButton::PRESSED_LOOK));
    delete bare;

    // Two shields far from everything; the newest is the one the button tells.
    auto* older = new BugShield(Position(500.0f, 0.0f, 0.0f));
    auto* newer = new BugShield(Position(-500.0f, 0.0f, 0.0f));
    const Smart<Thing> olderHandle(older), newerHandle(newer);
    auto* button = new ShieldButton(Position(0.0f, 100.0f, 30.0f), Orientation(SOUTH));
    world->Tick();
    EXPECT_EQ(button->States()->GetAction().type, ShieldButton::ARMED);
    ASSERT_NE(button->Doable(), nullptr);
    EXPECT_EQ(button->Doable()->Area().Centre(), Position());
    EXPECT_TRUE(button->BaseModel().IsVisualShown(ShieldButton::ARMED_LOOK));
    EXPECT_FALSE(button->BaseModel().IsVisualShown(ShieldButton::PRESSED_LOOK));
    EXPECT_EQ(FindDoable(Position(0.0f, 100.0f, 30.0f + shieldButtonParameters.doMeRadius * 0.9f),
                         SOUTH, 1.5f),
              button);

    const auto poweringDown = [](const Smart<Thing>& shield) {
        return shield.IsValid() &&
               shield->States()->GetIntent().type == BugShield::POWERING_DOWN;
    };
    button->SendMail(hero, 0, StateArgs(), 0.0f);
    Deliver(); // to the button
    Deliver(); // from the button to the shield
    EXPECT_EQ(button->States()->GetAction().type, ShieldButton::PRESSED);
    EXPECT_EQ(button->Doable(), nullptr);
    EXPECT_TRUE(button->BaseModel().IsVisualShown(ShieldButton::PRESSED_LOOK));
    EXPECT_TRUE(poweringDown(newerHandle));
    EXPECT_FALSE(poweringDown(olderHandle));
    // Punched again while pressed, it tells the shield again: the shield's power-down starts anew.
    const SoundHandle first = newer->HeldSound();
    button->SendMail(hero, 0, StateArgs(), 0.0f);
    Deliver();
    Deliver();
    EXPECT_FALSE(newer->HeldSound() == first);
    EXPECT_FALSE(poweringDown(olderHandle));

    // Dad's letter, twice: armed again, with one ball.
    button->SendMail(nullptr, 1, StateArgs(), 0.0f);
    Deliver();
    const DoMe* ball = button->Doable();
    ASSERT_NE(ball, nullptr);
    button->SendMail(nullptr, 1, StateArgs(), 0.0f);
    Deliver();
    EXPECT_EQ(button->Doable(), ball);
    int entries = 0;
    for (DoMe* d = DoMe::Entries().Head(); d; d = DoMe::List::Next(d))
        if (d->Doable().Get() == button) ++entries;
    EXPECT_EQ(entries, 1);
}

} // namespace
