// The hero on the build's install tree, flown by a scripted player: its meters at the start and
// after hits, the stick's shaping, the choice of action by the buttons, the steering, the timed
// intents and the blinking, and the camera that follows it.
#include "characters/Tolvek.h"
#include "characters/Camera.h"
#include "world/groups/LevelClasses.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MotiveState.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FullModel.h"
#include "tools/tvek-sim/HeroWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// The Director as the hero reaches it: it keeps the letters.
class RecordingDirector : public DirectorMember {
public:
    RecordingDirector() {
        static const MotiveState WAIT(0, 0.0f);
        States()->NewMotive(WAIT);
        SetItemClass(DIRECTOR_CLASS_ID, HandlerFlagsOf<RecordingDirector>());
        EndConstruction();
    }
    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        letters.push_back(letter.code);
    }
    std::vector<std::int32_t> letters;
};

struct TolvekTest : testing::Test {
    static void SetUpTestSuite() {
        static const bool registered = (InitializeClassIDs(), true);
        (void)registered;
    }

    Tolvek& Start(const HeroWorldOptions& options, std::vector<InputStep> track = {}) {
        world = std::make_unique<HeroWorld>(TVEK_GAME_DIR, options, std::move(track));
        director = new RecordingDirector;
        hero = &world->AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
        return *hero;
    }
    // Flying at once, in the living room.
    Tolvek& Flying(std::vector<InputStep> track = {}, int frameMs = 33) {
        HeroWorldOptions o;
        o.level = 3;
        o.frameMs = frameMs;
        return Start(o, std::move(track));
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            world->Tick();
    }
    // As a letter or a bump would: from a global handler.
    template <class Call>
    void FromMail(Call call) {
        hero->States()->SetHandlerContext(MAIL_HANDLER_FLAG);
        call();
        hero->States()->SetHandlerContext(0);
    }
    std::int32_t Action() const { return hero->States()->GetAction().type; }
    std::int32_t Intent() const { return hero->States()->GetIntent().type; }
    bool ZingsShown() const {
        auto& model = dynamic_cast<FullModel&>(hero->BaseModel());
        const bool shown = model.IsSubframeVisible(2) && !model.IsSubframeVisible(4) &&
                           model.SelectedMesh(0) == model.Data()->subframes[0].meshes[1];
        const bool hidden = !model.IsSubframeVisible(2) && model.IsSubframeVisible(4) &&
                            model.SelectedMesh(0) == model.Data()->subframes[0].meshes[0];
        EXPECT_NE(shown, hidden);
        return shown;
    }

    std::unique_ptr<HeroWorld> world;
    RecordingDirector* director = nullptr;
    Tolvek* hero = nullptr;
};

TEST_F(TolvekTest, TheMetersStartFromTheRecordRaisedToTheHandicapsMinimums) {
    const struct {
        Handicap handicap;
        int lives, zings, zaps;
        int expectLives, expectZings, expectZaps;
    } cases[] = {
        {Handicap::EASY, 0, 0, 0, 4, 2, 2}, {Handicap::MEDIUM, 0, 0, 0, 2, 0, 2},
        {Handicap::HARD, 0, 0, 0, 1, 0, 0}, {Handicap::HARD, 3, 0, 0, 3, 0, 0},
        {Handicap::EASY, 7, 5, 9, 7, 5, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.handicap) << ' ' << c.lives);
        HeroWorldOptions o;
        o.handicap = c.handicap;
        o.lives = c.lives;
        o.zings = c.zings;
        o.zaps = c.zaps;
        Tolvek& h = Start(o);
        EXPECT_EQ(h.GetLives(), c.expectLives);
        EXPECT_EQ(h.GetZings(), c.expectZings);
        EXPECT_EQ(h.GetZaps(), c.expectZaps);
        EXPECT_EQ(ZingsShown(), c.expectZings > 0);
        EXPECT_EQ(h.lives.maximum, 9);
        EXPECT_EQ(h.saltSpits.maximum, 10);
        EXPECT_EQ(h.saltSpits.points, 0);
        // The intro everywhere but in the living room.
        EXPECT_EQ(Intent(), Tolvek::INTRO);
        world.reset();
    }
}

TEST_F(TolvekTest, AHitCostsAZingThenALifeThenTheHero) {
    HeroWorldOptions o;
    o.level = 3;
    o.handicap = Handicap::HARD;
    o.lives = 1;
    o.zings = 2;
    Tolvek& h = Start(o);
    Ticks(1);
    director->letters.clear();
    FromMail([&] { h.TakeHit(ClassID()); });
    EXPECT_EQ(h.GetZings(), 1);
    EXPECT_EQ(h.GetLives(), 1);
    EXPECT_TRUE(ZingsShown());
    // The last zing goes with the life.
    FromMail([&] { h.zings.SetPoints(3); });
    FromMail([&] { h.LoseLife(ClassID()); });
    EXPECT_EQ(h.GetZings(), 0);
    EXPECT_FALSE(ZingsShown());
    EXPECT_EQ(h.GetLives(), 0);
    EXPECT_EQ(h.livesLost, 1);
    EXPECT_EQ(Intent(), Tolvek::RECOVERING);
    Ticks(2);
    EXPECT_EQ(Intent(), Tolvek::RECOVERING);
    // With no spare life left the next loss kills it.
    Smart<Thing> handle(hero);
    FromMail([&] { h.LoseLife(ClassID()); });
    director->letters.clear();
    Ticks(2);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(director->letters, std::vector<std::int32_t>{1});
}

TEST_F(TolvekTest, TheStickIsShaped) {
    const struct {
        float in, out;
    } cases[] = {
        {0.0f, 0.0f},     {0.05f, 0.0f}, {-0.0f, 0.0f}, {0.07f, 0.0f},     {0.5f, 0.3534f},
        {0.79f, 0.5918f}, {0.8f, 1.0f},  {0.95f, 1.0f}, {-0.5f, -0.3534f}, {-1.0f, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Tolvek::ShapeAxis(c.in), c.out, 1e-4f) << c.in;
    EXPECT_EQ(Tolvek::ShapeAxis(0.8f), 1.0f);
    EXPECT_FALSE(std::signbit(Tolvek::ShapeAxis(-0.0f)));
}

// The buttons, as the first action each leads to after its transition.
TEST_F(TolvekTest, TapsAttackOrFlapAndHoldsFlyAMode) {
    const struct {
        const char* name;
        std::uint32_t buttons;
        float release; // seconds held
        std::int32_t transition, then, mode;
    } cases[] = {
        {"tap 0", 1, 0.05f, Tolvek::DO_TRANSITION, Tolvek::SPIT, FLIGHT_HOVER},
        {"hold 0", 1, 3.0f, Tolvek::DO_TRANSITION, Tolvek::STRAFE, FLIGHT_STRAFE},
        {"tap 1", 2, 0.05f, Tolvek::FLY_TRANSITION, Tolvek::FLAP, FLIGHT_HOVER},
        {"hold 1", 2, 3.0f, Tolvek::FLY_TRANSITION, Tolvek::PLANE, FLIGHT_PLANE},
        {"hold 2", 4, 3.0f, Tolvek::HOLD, Tolvek::HOLD, FLIGHT_ELEVATOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flying({{0.5f, 0, 0, 0, c.buttons}, {0.5f + c.release, 0, 0, 0, 0}});
        std::vector<std::int32_t> actions;
        while (gameClock.Seconds() < 1.5f) {
            Ticks(1);
            if (actions.empty() || actions.back() != Action()) actions.push_back(Action());
        }
        ASSERT_GE(actions.size(), c.transition != c.then ? 3u : 2u);
        EXPECT_EQ(actions[0], Tolvek::HOVER);
        EXPECT_EQ(actions[1], c.transition);
        if (c.transition != c.then) EXPECT_EQ(actions[2], c.then);
        if (c.release > 1.0f) EXPECT_EQ(hero->FlightMode(), c.mode);
        world.reset();
    }
}

TEST_F(TolvekTest, TheElevatorFollowsTheStickWithinATick) {
    Flying({{0.0f, 0, 0, 0, 4}});
    Ticks(10);
    EXPECT_EQ(Action(), Tolvek::HOLD);
    world->Track().Hold(0.0f, 1.0f, 0.0f, 4);
    // The force pass reads the stick; the next tick's choice follows it.
    Ticks(2);
    EXPECT_EQ(Action(), Tolvek::SINK);
    world->Track().Hold(0.0f, -1.0f, 0.0f, 4);
    Ticks(2);
    EXPECT_EQ(Action(), Tolvek::RISE);
    // A stick pulled fully back lifts the hero, without a fatal push.
    const float before = hero->GetPosition().y;
    Ticks(10);
    EXPECT_GT(hero->GetPosition().y, before);
}

TEST_F(TolvekTest, TheIntroIgnoresTheButtonsAndForgetsThem) {
    HeroWorldOptions o;
    Start(o, {{0.0f, 1, 1, 0, 7}});
    std::vector<std::int32_t> actions;
    while (Intent() != Tolvek::FLYING) {
        ASSERT_LT(gameClock.Seconds(), 10.0f);
        Ticks(1);
        if (actions.empty() || actions.back() != Action()) actions.push_back(Action());
    }
    EXPECT_EQ(actions.front(), Tolvek::TALK);
    EXPECT_EQ(actions[actions.size() - 2], Tolvek::TURN_FROM_CAMERA);
    // Nothing of the intro's input is left: the first choice finds no button down and hovers,
    // with the intro's whole time steered by nothing.
    EXPECT_EQ(Action(), Tolvek::HOVER);
    EXPECT_EQ(hero->FlightMode(), FLIGHT_HOVER);
    EXPECT_EQ(hero->GetPosition(), Position(0.0f, 100.0f, 0.0f));
    // Still held, the buttons latch anew at the next poll.
    Ticks(1);
    EXPECT_EQ(Action(), Tolvek::DO_TRANSITION);
}

TEST_F(TolvekTest, ThePlaneBanksInStepsAndLevelsNearTheCentre) {
    Flying({{0.0f, -1, 0, 0, 2}});
    float bank = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Ticks(1);
        if (hero->FlightMode() != FLIGHT_PLANE) continue;
        EXPECT_LE(std::fabs(hero->BankAngle() - bank), 0.18f + 1e-6f);
        EXPECT_LE(hero->BankAngle(), 1.5f + 1e-6f);
        bank = hero->BankAngle();
    }
    EXPECT_NEAR(bank, 1.5f, 1e-3f);
    // Strafing with the stick fully back and aside never stops the game.
    world->Track().Hold(1.0f, -1.0f, 0.0f, 1);
    Ticks(60);
    EXPECT_EQ(hero->FlightMode(), FLIGHT_STRAFE);
}

TEST_F(TolvekTest, RecoveringEndsAfterFiveSecondsAndBlinksByFrameBelowElevenFps) {
    for (int frameMs : {100, 33}) {
        SCOPED_TRACE(frameMs);
        Tolvek& h = Flying({}, frameMs);
        Ticks(2);
        FromMail([&] { h.LoseLife(ClassID()); });
        const std::int32_t start = gameClock.Milliseconds();
        int shown = 0, hidden = 0;
        while (Intent() == Tolvek::RECOVERING) {
            // The hero reads the rate and the counter in its tick, before they move on.
            const float rate = frameRate;
            const std::uint32_t frame = frameCounter;
            Ticks(1);
            const bool visible = hero->BaseModel().IsVisible();
            if (Intent() != Tolvek::RECOVERING) break;
            (visible ? shown : hidden)++;
            if (rate < 11.0f) EXPECT_EQ(visible, (frame & 1u) == 0) << frame;
        }
        const std::int32_t lasted = gameClock.Milliseconds() - start;
        EXPECT_GT(lasted, 5000);
        EXPECT_LE(lasted, 5000 + 2 * frameMs);
        EXPECT_GT(shown, 0);
        EXPECT_GT(hidden, 0);
        EXPECT_TRUE(hero->BaseModel().IsVisible());
        world.reset();
    }
}

TEST_F(TolvekTest, TheCameraBlendsFromHoverToStrafeAndBack) {
    Flying({{0.0f, 0, 0, 0, 0}});
    Ticks(30);
    Camera& camera = world->TheCamera();
    EXPECT_EQ(camera.LastMode(), FLIGHT_HOVER);
    world->Track().Hold(0, 0, 0, 1);
    const float switched = gameClock.Seconds();
    while (hero->FlightMode() != FLIGHT_STRAFE)
        Ticks(1);
    while (gameClock.Seconds() < switched + 0.5f)
        Ticks(1);
    EXPECT_TRUE(camera.IsBlending());
    EXPECT_EQ(camera.BlendFromMode(), FLIGHT_HOVER);
    // At the midpoint of the blend the camera stands between the two views.
    Position p, p4, p1;
    Orientation o, o4, o1;
    camera.ChooseLocation(*hero, FLIGHT_HOVER, p4, o4);
    camera.ChooseLocation(*hero, FLIGHT_STRAFE, p1, o1);
    camera.ComputeView(p, o);
    EXPECT_LT((p - p4).Length(), (p1 - p4).Length() + 1e-3f);
    while (camera.IsBlending())
        Ticks(1);
    camera.ComputeView(p, o);
    EXPECT_NEAR((p - p1).Length(), 0.0f, 1e-3f);
}

} // namespace
