// The pilot flies the hero of the living room, on the build's install tree, only through the
// stand-in joystick: each script's steps end where they say, and a step that cannot be done fails
// with its file, line and time.
#include "hooks/LevelPilot.h"

#include "characters/Tolvek.h"
#include "effects/SaltPile.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/time/FrameTiming.h"
#include "level/Director.h"
#include "testkit/worlds/HeroWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct PilotFixture : testing::Test {
    static void SetUpTestSuite() {
        static const bool registered = (InitializeClassIDs(), true);
        (void)registered;
    }

    void Start(const std::string& text, int level = 3) {
        pilot.reset();
        world.reset();
        ends.clear();
        HeroWorldOptions o;
        o.level = level;
        o.room = true;
        world = std::make_unique<HeroWorld>(TVEK_GAME_DIR, o);
        hero = &world->AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
        pilot = std::make_unique<LevelPilot>(ParseLevelScript(text, "test.txt"), world->Track());
    }
    // Runs until the script is done or has failed, at most the seconds given; the hero's place
    // as each step ends.
    void Fly(float seconds) {
        std::size_t done = 0;
        const float end = gameClock.Seconds() + seconds;
        while (gameClock.Seconds() < end && !pilot->Finished() && pilot->Failure().empty()) {
            pilot->Frame();
            world->Tick();
            for (; done < Done(); ++done)
                ends.push_back({hero->GetPosition(), hero->Heading(), gameClock.Seconds()});
        }
    }
    std::size_t Done() const { return pilot->StepsDone(); }

    struct End {
        Position at;
        Direction heading;
        float seconds;
    };
    std::unique_ptr<HeroWorld> world;
    Tolvek* hero = nullptr;
    std::unique_ptr<LevelPilot> pilot;
    std::vector<End> ends;
};

float Distance(const Position& a, float x, float y, float z) {
    return std::sqrt((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y) + (a.z - z) * (a.z - z));
}

TEST_F(PilotFixture, FlyReachesEachPointInTurnWithinItsRadius) {
    struct Point {
        float x, y, z, radius;
    };
    // Ahead within the ring of furniture, low in a corner beyond it, high in the opposite corner
    // (over the ring), low in the middle, straight up, and a tight radius.
    const std::vector<Point> points = {
        {0, 100, 200, 20}, {440, 40, -340, 10}, {-440, 220, 340, 15}, {0, 30, 0, 20},
        {-50, 100, 20, 5}, {-50, 180, 20, 5},   {0, 100, 0, 2},
    };
    std::string script;
    for (const Point& p : points)
        script += "fly " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                  std::to_string(p.z) + " " + std::to_string(p.radius) + "\n";
    Start(script);
    Fly(300.0f);
    ASSERT_EQ(pilot->Failure(), "");
    ASSERT_TRUE(pilot->Finished());
    ASSERT_EQ(ends.size(), points.size());
    float before = 0.0f;
    Position from(0.0f, 100.0f, 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_LE(Distance(ends[i].at, p.x, p.y, p.z), p.radius);
        // Up or down, then across, at about the flight modes' speeds (48 a second), not wandering
        // for the minute allowed.
        const float path = std::fabs(p.y - from.y) + std::hypot(p.x - from.x, p.z - from.z);
        EXPECT_LT(ends[i].seconds - before, path / 30.0f + 5.0f);
        before = ends[i].seconds;
        from = ends[i].at;
    }
}

TEST_F(PilotFixture, FaceTurnsOnTheSpotUntilThePointLiesAhead) {
    // Behind, to the right, to the left.
    Start("face 0 100 -300\nface 300 50 0\nface -100 100 -100\n");
    Fly(60.0f);
    ASSERT_EQ(pilot->Failure(), "");
    ASSERT_EQ(ends.size(), 3u);
    const float points[3][2] = {{0, -300}, {300, 0}, {-100, -100}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("face " + std::to_string(i));
        const float dx = points[i][0] - ends[i].at.x, dz = points[i][1] - ends[i].at.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        const float cosine = (dx * ends[i].heading.x + dz * ends[i].heading.z) / length;
        EXPECT_GT(cosine, std::cos(0.1f));
        // On the spot: no flight.
        EXPECT_LT(Distance(ends[i].at, 0.0f, 100.0f, 0.0f), 5.0f);
    }
}

TEST_F(PilotFixture, ACueIsCountedAndTheStepAfterItBeginsInTheSameFrame) {
    Start("cue\nface 0 100 -300\ncue\ncue\nface 300 50 0\ncue\n");
    // The steps done and the cues passed, each time either changes.
    std::vector<std::pair<std::size_t, int>> seen = {{0u, 0}};
    const float end = gameClock.Seconds() + 60.0f;
    while (gameClock.Seconds() < end && !pilot->Finished() && pilot->Failure().empty()) {
        pilot->Frame();
        world->Tick();
        const std::pair<std::size_t, int> now{Done(), pilot->CuesPassed()};
        if (now != seen.back()) seen.push_back(now);
    }
    ASSERT_EQ(pilot->Failure(), "");
    const std::vector<std::pair<std::size_t, int>> want = {{0u, 0}, {1u, 1}, {2u, 1},
                                                           {4u, 3}, {5u, 3}, {6u, 4}};
    EXPECT_EQ(seen, want);
    // The hero only turned.
    EXPECT_LT(Distance(hero->GetPosition(), 0.0f, 100.0f, 0.0f), 5.0f);
}

TEST_F(PilotFixture, ShootFiresFromItsDistanceAtTheThingsHeightAndEachSpitPassesThroughIt) {
    // A salt pile of the attic hung in the air: far off, above and to the right; and close
    // behind the hero (who faces north), a little above: it turns on the spot and rises.
    for (const Position pile : {Position(80.0f, 140.0f, 60.0f), Position(0.0f, 103.0f, -25.0f)}) {
        SCOPED_TRACE("pile at " + std::to_string(pile.x) + " " + std::to_string(pile.z));
        Start("shoot SaltPile 3 40 25\n", 7);
        new SaltPile(pile, Orientation());
        // Each spit's nearest pass by the pile, and where the hero was when it appeared.
        struct Shot {
            float nearest;
            Position from;
        };
        std::map<std::int32_t, Shot> shots;
        // Until the script is done, and the last spit's flight after it.
        float finished = -1.0f;
        const float end = gameClock.Seconds() + 40.0f;
        while (gameClock.Seconds() < end && pilot->Failure().empty() &&
               (finished < 0.0f || gameClock.Seconds() < finished + 2.0f)) {
            pilot->Frame();
            world->Tick();
            if (pilot->Finished() && finished < 0.0f) finished = gameClock.Seconds();
            auto& things = Thing::Instances();
            things.BeginScan();
            while (Thing* thing = things.NextScan()) {
                if (!dynamic_cast<TolvekSpit*>(thing)) continue;
                const float d = (thing->GetPosition() - pile).Length();
                auto [it, fresh] = shots.try_emplace(thing->Serial(), Shot{d, hero->GetPosition()});
                if (!fresh) it->second.nearest = std::min(it->second.nearest, d);
            }
            things.EndScan();
        }
        ASSERT_EQ(pilot->Failure(), "");
        ASSERT_TRUE(pilot->Finished());
        ASSERT_EQ(shots.size(), 3u);
        for (const auto& [serial, shot] : shots) {
            // The spit and the pile's sphere (5) would touch well within this.
            EXPECT_LT(shot.nearest, 3.0f);
            const float across = std::hypot(shot.from.x - pile.x, shot.from.z - pile.z);
            EXPECT_NEAR(across, 25.0f, 12.0f);
            EXPECT_NEAR(shot.from.y + 0.4f, pile.y, 5.0f);
        }
    }
}

TEST_F(PilotFixture, UntilSomeAndGoneWaitForAThingOfTheClassAndItsAbsence) {
    Start("until some SaltPile 6\nuntil gone SaltPile 2\n", 7);
    // The hero's intro, then a while with none.
    Fly(4.0f);
    ASSERT_TRUE(pilot->Begun());
    EXPECT_EQ(pilot->StepsDone(), 0u);
    new SaltPile(Position(0.0f, 50.0f, 100.0f), Orientation());
    Fly(0.5f);
    EXPECT_EQ(pilot->StepsDone(), 1u);
    // A salt pile lasts: it is never gone.
    Fly(5.0f);
    EXPECT_EQ(pilot->Failure(), "test.txt:2: `until gone SaltPile 2` not done after 2 s");
}

TEST_F(PilotFixture, WhileRunsItsPassesUntilNoThingOfTheClassIsLeftAndFailsAfterItsSeconds) {
    // No salt pile: the loop is passed over at once.
    Start("while some SaltPile\nwait 100\nend\nwait 1\n", 7);
    Fly(10.0f);
    EXPECT_EQ(pilot->Failure(), "");
    EXPECT_TRUE(pilot->Finished());
    // A pile that stays: pass after pass (a climb to 200, then a second's wait) until the loop's
    // time is out.
    Start("while some SaltPile 10\nfly 0 200 0 2\nwait 1\nend\n", 7);
    new SaltPile(Position(0.0f, 50.0f, 100.0f), Orientation());
    int waits = 0, line = 0;
    const float end = gameClock.Seconds() + 30.0f;
    while (gameClock.Seconds() < end && pilot->Failure().empty()) {
        pilot->Frame();
        world->Tick();
        if (pilot->StepLine() == 3 && line != 3) ++waits;
        line = pilot->StepLine();
    }
    EXPECT_EQ(pilot->Failure(), "test.txt:1: `while some SaltPile 10` not done after 10 s");
    EXPECT_GE(waits, 4);
    EXPECT_LE(waits, 10);
    EXPECT_GT(hero->GetPosition().y, 190.0f);
}

TEST_F(PilotFixture, AStepNotDoneInItsTimeFailsNamingFileLineAndTime) {
    // Outside the room's walls: never reached.
    Start("wait 1\n\n  fly 0 100 5000   # through the wall\n");
    Fly(70.0f);
    EXPECT_EQ(pilot->Failure(), "test.txt:3: `fly 0 100 5000` not done after 60 s");
    EXPECT_FALSE(pilot->Finished());
}

TEST_F(PilotFixture, UntilWaitsForTheDirectorsLettersWavesAndOutcome) {
    Start("until letter 3 5\nuntil letter 3 5\nuntil wave 1 5\nuntil outcome 5\n");
    Fly(1.0f);
    ASSERT_EQ(pilot->StepsDone(), 0u);
    // As the Director tells it: two letters 3 before the steps look, the wave, the end.
    TheDirectorCalls().letterRead(3);
    TheDirectorCalls().letterRead(3);
    Fly(0.5f);
    EXPECT_EQ(pilot->StepsDone(), 2u);
    TheDirectorCalls().waveStarted(0);
    Fly(0.5f);
    EXPECT_EQ(pilot->StepsDone(), 2u);
    TheDirectorCalls().waveStarted(1);
    TheDirectorCalls().levelCompleted(0);
    Fly(0.5f);
    EXPECT_TRUE(pilot->Finished());
    EXPECT_EQ(pilot->Outcome(), 0);
    ASSERT_EQ(pilot->Events().size(), 5u);
    EXPECT_EQ(pilot->Events()[4].kind, LevelPilot::Event::OUTCOME);
}

TEST_F(PilotFixture, UntilFailsAfterItsSecondsAndAnUnknownClassAtOnce) {
    Start("until letter 9 2\n");
    Fly(5.0f);
    EXPECT_EQ(pilot->Failure(), "test.txt:1: `until letter 9 2` not done after 2 s");
    Start("wait 1\nfly NoSuchBug 10\n");
    Fly(1.0f);
    EXPECT_EQ(pilot->Failure(), "test.txt:2: no class named 'NoSuchBug'");
}

} // namespace
