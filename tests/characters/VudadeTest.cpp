// Vudade: the counted punches that free him and his crawl out, the gassings that kill him, the
// cheats, and his fatal check, with a hero stand-in and the Director stand-in.
#include "HouseTest.h"

#include "audio/sound/MonoSound.h"
#include "render/models/Model.h"

#include <string>
#include <vector>

namespace {

using V = Vudade;

const Position HOME(0.0f, 20.0f, 0.0f);

class VudadeTest : public HouseTest {
protected:
    void OpenRoom(bool withHero = true) {
        Open();
        director = NewDirectorStandIn();
        vudade = new V(HOME, Orientation(NORTH));
        hero = withHero ? NewHeroStandIn("hero", HOME + SOUTH * 60.0f) : nullptr;
        world->Tick();
        world->ClearSounds();
    }
    void Punch() { Mail(vudade, 1, hero); }
    // The sounds started since the last ClearSounds, his help calls left out.
    std::vector<std::string> Voices() const {
        std::vector<std::string> names;
        for (const std::string& name : SoundNames())
            if (name.rfind("Alv_help", 0) != 0) names.push_back(name);
        return names;
    }
    void Gas(Thing* from) { Mail(vudade, 3, from); }

    DirectorStandIn* director = nullptr;
    V* vudade = nullptr;
    HeroStandIn* hero = nullptr;
};

// Counted punches: each raises signal 1; the last frees him with Alv_pnch03, the one before it
// says Alv_pnch02, every earlier one Alv_pnch01.
TEST_F(VudadeTest, CountedPunchesSpeakByHowManyAreLeft) {
    struct Case {
        std::uint16_t toFree;
        std::vector<std::string> voices;
    };
    const Case cases[] = {
        {1, {"Alv_pnch03"}},
        {2, {"Alv_pnch02", "Alv_pnch03"}},
        {3, {"Alv_pnch01", "Alv_pnch02", "Alv_pnch03"}},
        {5, {"Alv_pnch01", "Alv_pnch01", "Alv_pnch01", "Alv_pnch02", "Alv_pnch03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toFree);
        OpenRoom();
        vudadeParameters.punchesToFree = c.toFree;
        EXPECT_FALSE(vudade->TestSignal(1));
        for (std::size_t i = 0; i < c.voices.size(); ++i) {
            EXPECT_EQ(MotiveOf(vudade), V::CAPTIVE);
            Punch();
            EXPECT_TRUE(vudade->TestSignal(1));
            EXPECT_EQ(vudade->punches, i + 1);
        }
        EXPECT_EQ(Voices(), c.voices);
        EXPECT_EQ(MotiveOf(vudade), V::FREED);
        // Freed, further punches change nothing.
        world->ClearSounds();
        Punch();
        EXPECT_EQ(vudade->punches, c.voices.size());
        EXPECT_TRUE(Voices().empty());
    }
}

// A punch from within punchCloseRange only hurts; without a hero, or while gone or dying, a
// punch changes nothing.
TEST_F(VudadeTest, PunchesThatDoNotCount) {
    struct Case {
        const char* what;
        float heroDistance; // below 0: no hero
        std::int32_t cheat; // a cheat letter first, or 0
        bool hurtVoice;
    };
    const Case cases[] = {
        {"from close by", 20.0f, 0, true},   {"from just outside close range", 31.0f, 0, false},
        {"without a hero", -1.0f, 0, false}, {"while gone", 60.0f, 5, false},
        {"while dying", 60.0f, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenRoom(c.heroDistance >= 0.0f);
        vudadeParameters.punchesToFree = 3;
        // The distances above straddle this close range, whatever the install tree's block says.
        vudadeParameters.punchCloseRange = 30.0f;
        if (hero) hero->SetPlacement(HOME + SOUTH * c.heroDistance, Orientation(NORTH));
        if (c.cheat) Mail(vudade, c.cheat);
        world->ClearSounds();
        Punch();
        const bool counted = std::string(c.what) == "from just outside close range";
        EXPECT_EQ(vudade->punches, counted ? 1 : 0);
        EXPECT_EQ(vudade->TestSignal(1), counted);
        const std::vector<std::string> names = Voices();
        if (c.hurtVoice) {
            ASSERT_EQ(names.size(), 1u);
            EXPECT_EQ(names[0].substr(0, 8), "Alv_hurt");
        } else if (counted) {
            EXPECT_EQ(names, std::vector<std::string>{"Alv_pnch01"});
        } else {
            EXPECT_TRUE(names.empty());
        }
    }
}

// Freed: Talk (5 s), Turn, Crawl, then letter 16 to the Director, signal 0, no doable area; gone
// for good with subframe 1 hidden.
TEST_F(VudadeTest, FreedHeThanksCrawlsOutAndTellsTheDirector) {
    OpenRoom();
    vudadeParameters.punchesToFree = 1;
    const int entries = DoMe::Entries().Count();
    Punch();
    ASSERT_EQ(MotiveOf(vudade), V::FREED);
    EXPECT_EQ(IntentOf(vudade), V::THANK);
    EXPECT_EQ(ActionOf(vudade), V::TALK);
    // Talk at a tenth of its speed outlasts the intent's 5 s.
    EXPECT_TRUE(TickUntil([&] { return IntentOf(vudade) == V::CRAWL_OUT; }, 8.0f));
    EXPECT_EQ(ActionOf(vudade), V::TURN);
    EXPECT_TRUE(TickUntil([&] { return ActionOf(vudade) == V::CRAWL; }, 2.0f));
    EXPECT_FALSE(vudade->TestSignal(0));
    EXPECT_TRUE(director->letters.empty());
    EXPECT_TRUE(TickUntil([&] { return MotiveOf(vudade) == V::GONE; }, 5.0f));
    world->Tick();
    EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{16});
    EXPECT_TRUE(vudade->TestSignal(0));
    EXPECT_EQ(DoMe::Entries().Count(), entries - 1);
    EXPECT_FALSE(vudade->BaseModel().IsSubframeVisible(1));
    EXPECT_TRUE(vudade->BaseModel().IsSubframeVisible(0));
    EXPECT_EQ(IntentOf(vudade), V::STILL);
    EXPECT_EQ(ActionOf(vudade), V::NONE);
    TickFor(3.0f);
    EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{16});
}

// Letter 5 makes him gone at once, without letter 16.
TEST_F(VudadeTest, TheCheatMakesHimGoneWithoutTellingTheDirector) {
    OpenRoom();
    Mail(vudade, 5);
    EXPECT_EQ(MotiveOf(vudade), V::GONE);
    EXPECT_FALSE(vudade->BaseModel().IsSubframeVisible(1));
    TickFor(2.0f);
    EXPECT_TRUE(director->letters.empty());
    EXPECT_FALSE(vudade->TestSignal(0));
}

// Each gassing that finds him silent records its sender and says the next hurt line, ending at
// Alv_hurt04; while that sender lives, its gassings are ignored.
TEST_F(VudadeTest, GasVoicesRunToHurtFourAndALiveGasserIsIgnored) {
    OpenRoom(false);
    vudadeParameters.healthMax = 20;
    vudade->health = Pool(20, 20);
    const char* expected[] = {"Alv_hurt01", "Alv_hurt02", "Alv_hurt03", "Alv_hurt04", "Alv_hurt04"};
    for (const char* voice : expected) {
        SCOPED_TRACE(voice);
        auto* cloud = NewGoodBugStandIn("cloud", HOME + EAST * 100.0f);
        world->ClearSounds();
        Gas(cloud);
        EXPECT_EQ(SoundNames(), std::vector<std::string>{voice});
        EXPECT_EQ(ActionOf(vudade), V::GASSED);
        EXPECT_EQ(vudade->gasser.Get(), static_cast<Thing*>(cloud));
        const int points = vudade->health.points;
        UntilSilent(vudade);
        Gas(cloud);
        EXPECT_EQ(vudade->health.points, points);
        delete cloud;
    }
    EXPECT_EQ(vudade->health.points, 15);
}

// A gassing while he speaks takes health and shows Bumped but records no gasser; the one that
// uses up the last points starts dying even while he speaks; dying, every Bumped sends the
// Director letter 4 again.
TEST_F(VudadeTest, GassingWhileSpeakingAndTheLastGassing) {
    OpenRoom();
    hero->SetPlacement(HOME + SOUTH * 1000.0f, Orientation(NORTH));
    vudade->health = Pool(2, 2);
    vudade->PlaySound(V::Voice("Alv_help05"), false, 1.0f);
    auto* cloud = NewGoodBugStandIn("cloud", HOME + EAST * 100.0f);
    Gas(cloud);
    EXPECT_EQ(vudade->health.points, 1);
    EXPECT_EQ(ActionOf(vudade), V::GASSED);
    EXPECT_FALSE(vudade->gasser.IsValid());
    EXPECT_TRUE(vudade->IsSoundPlaying());
    Gas(cloud);
    EXPECT_EQ(vudade->health.points, 0);
    EXPECT_EQ(IntentOf(vudade), V::DYING);
    // The gassing's Bumped plays out first.
    ASSERT_TRUE(TickUntil([&] { return ActionOf(vudade) == V::DYING_BUMPED; }, 2.0f));
    world->Tick();
    EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{4});
    // Bumped is 18 steps: 1.5 s a cycle.
    TickFor(3.3f);
    EXPECT_GE(director->letters.size(), 3u);
    for (std::int32_t code : director->Codes())
        EXPECT_EQ(code, 4);
    EXPECT_EQ(IntentOf(vudade), V::DYING);
    // Dying, a punch from afar changes nothing.
    Punch();
    EXPECT_EQ(vudade->punches, 0);
    EXPECT_EQ(MotiveOf(vudade), V::CAPTIVE);
    EXPECT_EQ(IntentOf(vudade), V::DYING);
}

// Captive he stands, shuffles now and then, and calls for help only with the hero in helpRange.
TEST_F(VudadeTest, CaptiveHeCallsForHelpOnlyWithTheHeroNear) {
    for (const float distance : {100.0f, 1000.0f}) {
        SCOPED_TRACE(distance);
        OpenRoom();
        hero->SetPlacement(HOME + SOUTH * distance, Orientation(NORTH));
        std::vector<std::int32_t> actions;
        for (int i = 0; i < 3000; ++i) {
            world->Tick();
            if (actions.empty() || actions.back() != ActionOf(vudade))
                actions.push_back(ActionOf(vudade));
        }
        int helps = 0;
        for (const std::string& name : SoundNames())
            helps += name.rfind("Alv_help", 0) == 0;
        const bool near = distance < vudadeParameters.helpRange;
        EXPECT_EQ(helps > 0, near);
        EXPECT_NE(std::find(actions.begin(), actions.end(), V::STAND), actions.end());
        EXPECT_TRUE(std::find(actions.begin(), actions.end(), V::SHUFFLE_SIDE) != actions.end() ||
                    std::find(actions.begin(), actions.end(), V::SHUFFLE_BACK) != actions.end());
    }
}

using VudadeDeathTest = VudadeTest;

TEST_F(VudadeDeathTest, AnUnknownIntentIsFatal) {
    EXPECT_EXIT(
        {
            OpenRoom();
            Intent intent;
            intent.Set(IntentState(6, 0.0f), StateArgs(), false);
            vudade->States()->SetHandlerContext(INTENT_SPAWN_HANDLER_FLAG);
            vudade->IntentSpawnHandler(intent, CharacterStates::EmptyMotive());
        },
        testing::ExitedWithCode(1), FATAL + "Unhandled intent in Vudade");
}

} // namespace
