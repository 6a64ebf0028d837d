// The calls the shell makes into the level through its own code: a won level reports the newest
// Director's time and robot bugs and the newest hero's counters into the game record (through
// GameControl::CompleteLevel), and the window's activation redraws the counters through the
// Director after 2.0 s (through the game's window procedure), with no Director doing nothing.
#include "../effects/EffectTest.h"

#include "characters/Tolvek.h"
#include "level/Director.h"
#include "program/GameWindowProc.h"
#include "render/window/Window.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/records/GameInfo.h"
#include "testkit/worlds/DirectorWorld.h"
#include "testkit/worlds/HeroWorld.h"

namespace {

class WaitingCallsTest : public EffectTest {
protected:
    static void SetUpTestSuite() {
        EffectTest::SetUpTestSuite();
        RegisterDirectorWorldClasses();
    }
};

TEST_F(WaitingCallsTest, AWonLevelReportsTheDirectorAndTheHero) {
    HeroWorldOptions o;
    o.level = 1;
    o.lives = 3;
    o.zings = 4;
    o.zaps = 5;
    HeroWorld world(TVEK_GAME_DIR, o);
    Links().levelEnd = ReportLevelEnd;
    auto* director = new Director(gGameControl, nullptr);
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    hero.livesLost = 1;
    hero.zingsGained = 2;
    hero.zapsGained = 6;
    world.Tick();
    for (int i = 0; i < 3; ++i)
        director->SendMail(nullptr, 8, StateArgs(), 0.0f);
    director->SendMail(nullptr, 10, StateArgs(), 0.0f); // the pipes' passage: won after 1.5 s
    for (int i = 0; i < 80; ++i)
        world.Tick();
    const GameInfo& info = *currentGameInfo;
    EXPECT_EQ(info.currentLevel, 2);
    EXPECT_EQ(info.numberOfRobobugsDefeated[1], 3);
    EXPECT_EQ(info.numberOfLivesLost[1], 1);
    EXPECT_EQ(info.numberOfZingsGained[1], 2);
    EXPECT_EQ(info.numberOfZapsGained[1], 6);
    EXPECT_EQ(info.timeOfLevelCompletion[1], director->levelTime);
    EXPECT_GT(info.timeOfLevelCompletion[1], 1.5f);
    EXPECT_LT(info.timeOfLevelCompletion[1], 1.8f);
    EXPECT_EQ(info.numberOfCurrentLives[2], hero.GetLives());
    EXPECT_EQ(info.numberOfCurrentZings[2], hero.GetZings());
    EXPECT_EQ(info.numberOfCurrentZaps[2], hero.GetZaps());
    Links().levelEnd = nullptr;
}

TEST_F(WaitingCallsTest, TheDirectorRedrawsTheCountersTwoSecondsLater) {
    DirectorWorld::Options o;
    o.level = 2;
    DirectorWorld w(o);
    w.TickFor(6.0f); // past the start's redraws
    w.ClearEvents();
    const int at = EffectWorld::Now();
    platform::MainWindow& window = *w.World().GetWindow().Handle();
    GameWindowProc(window, platform::WindowMessage{platform::MessageId::ActivateApp, 1, 0, 0});
    w.TickFor(3.0f);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].what, "counters");
    const float after = (w.Events()[0].atMs - at) * 0.001f;
    EXPECT_GE(after, 2.0f);
    EXPECT_LE(after, 2.04f);

    // The deactivation and a scene without a Director: nothing is mailed.
    delete &w.GetDirector();
    w.ClearEvents();
    GameWindowProc(window, platform::WindowMessage{platform::MessageId::ActivateApp, 0, 0, 0});
    GameWindowProc(window, platform::WindowMessage{platform::MessageId::ActivateApp, 1, 0, 0});
    w.TickFor(3.0f);
    EXPECT_TRUE(w.Events().empty());
}

} // namespace
