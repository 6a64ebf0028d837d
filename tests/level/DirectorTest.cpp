// The Director: its letters level by level (pools, waves, Mom, the zappers, food), the level's
// end (outcomes, delays, once only), the garage's hint timer, the wave-plan files and the fatal
// checks, in the Director's world with stand-ins of the classes it mails.
#include "../effects/EffectTest.h"

#include "../TempFolder.h"
#include "data/files/ControlFile.h"
#include "effects/LaserBeam.h"
#include "effects/RoboSpit.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/IntentState.h"
#include "shell/control/GameControl.h"
#include "shell/records/GameInfo.h"
#include "testkit/standins/EffectStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/DirectorWorld.h"
#include "world/groups/CharacterClasses.h"

#include <array>
#include <cmath>
#include <fstream>
#include <functional>

namespace {

// Wave 0 gives every door interval 10, wave 1 interval 20: a door's interval tells the wave.
const char* const TWO_WAVES = "2\n"
                              "2  100.0 10.0 0 0 0 0 0 0   100.0 10.0 0 0 0 0 0 0\n"
                              "2  100.0 20.0 0 0 0 0 0 0   100.0 20.0 0 0 0 0 0 0\n";

// One wave of three door plans.
const char* const THREE_PLANS = "1 3  0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0";

class DirectorTest : public EffectTest {
public:
    static void SetUpTestSuite() {
        EffectTest::SetUpTestSuite();
        RegisterDirectorWorldClasses();
        RegisterStandInClasses();
    }
    void TearDown() override {
        director.reset();
        TheHouseCalls() = gameHouseCalls;
        if (tree) std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
        tree.reset();
        EffectTest::TearDown();
    }

    // The eight wave plans read the text: a scratch tree whose data and blocks are the install
    // tree's, the current directory its Exe.
    void UsePlans(const std::string& text) {
        tree = std::make_unique<TempFolder>("director");
        const std::filesystem::path root(tree->Path()), game(TVEK_GAME_DIR);
        std::filesystem::create_directories(root / "Exe");
        std::filesystem::create_directories(root / "Assets" / "ControlFiles");
        for (const char* folder : {"Data", "Control", "Video", "help"})
            if (std::filesystem::exists(game / folder))
                std::filesystem::create_directory_symlink(game / folder, root / folder);
        for (const char* name : WAVE_PLAN_NAMES)
            std::ofstream(root / "Assets" / "ControlFiles" / (std::string(name) + ".txt")) << text;
        std::filesystem::current_path(root / "Exe");
    }

    // The world of the level, its first tick run (the Director's start).
    DirectorWorld& Open(int level, int roboDoors = 2, bool nidDoor = true, int frameMs = 33) {
        platform::Srand(1);
        DirectorWorld::Options o;
        o.level = level;
        o.roboDoors = roboDoors;
        o.nidDoor = nidDoor;
        o.frameMs = frameMs;
        director = std::make_unique<DirectorWorld>(o);
        director->Tick();
        return *director;
    }
    // A letter to the Director, delivered, and what it mails at once.
    void Deliver(std::int32_t letter, float value = 0.0f, const ClassID& payload = ClassID(),
                 Thing* sender = nullptr) {
        director->Mail(letter, value, payload, sender);
        // Due now: the Director has it in the second tick, those it mails at once in the third.
        director->Tick();
        director->Tick();
        director->Tick();
    }

    std::unique_ptr<TempFolder> tree;
    std::unique_ptr<DirectorWorld> director;
    const HouseCalls gameHouseCalls = TheHouseCalls();
};

// The pool and food letters by level: for each letter in turn what followed, in this order: the
// waves started (w0, w1, by the first robot door's new plan), the nid door's letters (d0, d1),
// the zappers' letter 8 (z), Mom made at her spot (mom), the goal newly reached (goal).
TEST_F(DirectorTest, PoolAndFoodLettersByLevel) {
    struct Case {
        const char* name;
        int level;
        std::int32_t letter;
        std::vector<std::string> after; // one entry per letter sent
    };
    const Case cases[] = {
        {"workshop matches: waves at 2 and 4, zappers at 4 only, door opened from 5 on",
         2,
         11,
         {"", "w0", "", "w1 z", "d1 goal", "d1"}},
        {"living room earwax: waves at 4 and 8, door opened from 10 on",
         3,
         9,
         {"", "", "", "w0", "", "", "", "w1", "", "d1 goal", "d1"}},
        {"kitchen cheese: waves at 3 and 6, Mom at 6, door opened from 7 on",
         5,
         12,
         {"", "", "w0", "", "", "w1 mom", "d1 goal", "d1"}},
        {"garage food: the goal and the door's letter 0 from 5 on, wave 0 at 5 only",
         0,
         2,
         {"", "", "", "", "w0 d0 goal", "d0"}},
        {"food outside the garage is only counted", 3, 2, {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePlans(TWO_WAVES);
        std::vector<Position> moms;
        static std::vector<Position>* madeMoms;
        madeMoms = &moms;
        TheHouseCalls().newMom = [](const Position& where, const Orientation&) -> Thing* {
            madeMoms->push_back(where);
            return NewAgentStandIn(MOM_CLASS_ID);
        };
        DirectorWorld& w = Open(c.level);
        auto* zapper = NewZapperStandIn("zapper", Position(0.0f, 50.0f, 0.0f));
        RoboDoor& first = *w.RoboDoors()[0];
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const float decisionBefore = first.nextDecision;
            const std::size_t doorBefore = w.Door()->letters.size();
            const std::size_t zapperBefore = zapper->letters.size();
            const std::size_t momsBefore = moms.size();
            const bool goalBefore = w.GetDirector().TestSignal(0);
            Deliver(c.letter);
            std::string what;
            const auto add = [&what](const std::string& word) {
                what += (what.empty() ? "" : " ") + word;
            };
            if (first.nextDecision != decisionBefore)
                add(first.interval == 10.0f ? "w0" : first.interval == 20.0f ? "w1" : "w?");
            for (std::size_t k = doorBefore; k < w.Door()->letters.size(); ++k)
                add("d" + std::to_string(w.Door()->letters[k]));
            for (std::size_t k = zapperBefore; k < zapper->letters.size(); ++k)
                add(zapper->letters[k].code == 8 ? "z" : "z?");
            if (moms.size() > momsBefore) add("mom");
            if (w.GetDirector().TestSignal(0) && !goalBefore) add("goal");
            seen.push_back(what);
        }
        EXPECT_EQ(seen, c.after);
        for (const Position& p : moms) {
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.y, 78.5f);
            EXPECT_EQ(p.z, -561.0f);
        }
        EXPECT_EQ(w.Outcome(), -1);
        TearDown();
    }
}

// Every pool stops at its maximum; food goes on counting.
TEST_F(DirectorTest, PoolsStopAtTheirMaximum) {
    UsePlans(TWO_WAVES);
    DirectorWorld& w = Open(3);
    for (int i = 0; i < 12; ++i) {
        w.Mail(9);
        w.Mail(2);
    }
    w.Tick();
    w.Tick();
    EXPECT_EQ(w.GetDirector().earwax.points, 10);
    EXPECT_EQ(w.GetDirector().foodEaten, 12);
}

// How the level ends: the letters sent (value, payload class, the Director as sender where
// named), the outcome GameControl was given and when, after the first letter.
TEST_F(DirectorTest, TheLevelsEnd) {
    struct Send {
        std::int32_t letter;
        float value = 0.0f;
        int payload = 0; // 1 Voziriza, 2 Vudade, 3 Dad
        bool fromDirector = false;
    };
    struct Case {
        const char* name;
        int level;
        std::vector<Send> letters;
        int outcome;     // -1 none within 12 s
        float afterSeconds;
    };
    const Case cases[] = {
        {"the hero's last life", 3, {{1}}, 1, 4.4f},
        {"Voziriza", 7, {{3}}, 2, 4.4f},
        {"Vudade", 4, {{4}}, 3, 4.4f},
        {"a loss of another class", 3, {{19, 0.0f, 3, true}}, 1, 0.0f},
        {"Roriro", 7, {{7}}, 0, 3.0f},
        {"the Stinkulator's goal delay", 6, {{17, 2.0f}}, 0, 5.0f},
        {"the garage's passage before the fifth food", 0, {{10}}, -1, 0.0f},
        {"the garage's passage after it", 0, {{2}, {2}, {2}, {2}, {2}, {10}}, 0, 1.5f},
        {"the pipes' passage", 1, {{10}}, 0, 1.5f},
        {"the workshop's passage with four matches", 2, {{11}, {11}, {11}, {11}, {10}}, -1, 0.0f},
        {"Davur's room's passage", 4, {{10}}, 0, 1.5f},
        {"a match out with no match left", 6, {{18}}, 1, 8.8f},
        {"a win and a loss due together: the level ends once, won",
         2,
         {{20, 0.0f, 0, true}, {19, 0.0f, 0, true}},
         0,
         0.0f},
        {"a loss and a win due together: the level ends once, lost",
         2,
         {{19, 0.0f, 0, true}, {20, 0.0f, 0, true}},
         1,
         0.0f},
    };
    const ClassID* payloads[] = {nullptr, &VOZIRIZA_CLASS_ID, &VUDADE_CLASS_ID, &DAD_CLASS_ID};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePlans(TWO_WAVES);
        DirectorWorld& w = Open(c.level);
        w.ClearEvents();
        int firstAt = -1;
        for (const Send& s : c.letters) {
            firstAt = EffectWorld::Now();
            w.Mail(s.letter, s.value, s.payload ? *payloads[s.payload] : ClassID(),
                   s.fromDirector ? &w.GetDirector() : nullptr);
        }
        w.TickFor(12.0f);
        EXPECT_EQ(w.Outcome(), c.outcome);
        int outcomes = 0;
        for (const DirectorWorld::Event& e : w.Events()) {
            if (e.what != "outcome") continue;
            ++outcomes;
            // Sent at firstAt, seen first at the tick after, due the delay later: within a frame.
            const float late = static_cast<float>(e.atMs - firstAt) * 0.001f - c.afterSeconds;
            EXPECT_GE(late, 0.0f);
            EXPECT_LE(late, 0.12f);
        }
        EXPECT_EQ(outcomes, c.outcome < 0 ? 0 : 1);
        if (c.outcome == 0) {
            EXPECT_EQ(currentGameInfo->currentLevel, (c.level + 1) % 8);
            EXPECT_TRUE(w.GetDirector().TestSignal(0) || c.letters[0].letter == 20);
        }
        TearDown();
    }
}

// A win gives the seconds since the Director was made; a loss forgets the robot bugs defeated.
TEST_F(DirectorTest, WinTimeAndLossCount) {
    UsePlans(TWO_WAVES);
    DirectorWorld& w = Open(1);
    const float made = w.GetDirector().levelTime;
    w.TickFor(2.0f);
    Deliver(8);
    Deliver(8);
    EXPECT_EQ(w.GetDirector().robobugsDefeated, 2);
    Deliver(10); // the pipes' passage: won after 1.5 s
    w.TickFor(2.0f);
    EXPECT_EQ(w.Outcome(), 0);
    EXPECT_NEAR(w.GetDirector().levelTime, EffectWorld::Now() * 0.001f - made, 0.6f);
    EXPECT_GT(w.GetDirector().levelTime, 3.5f);
    EXPECT_EQ(currentGameInfo->numberOfRobobugsDefeated[1], 2);
    TearDown();

    UsePlans(TWO_WAVES);
    DirectorWorld& lost = Open(1);
    Deliver(8);
    Deliver(1);
    lost.TickFor(5.0f);
    EXPECT_EQ(lost.Outcome(), 1);
    EXPECT_EQ(lost.GetDirector().robobugsDefeated, 0);
}

// The letters to others: Davur distracted and the laser beams gone at his room's passage; the
// villains, the robot spits and the robot doors at the Stinkulator; Dad by the grubs' count; the
// Voziriza after the last Vezivo; the attic's zappers at the start and the wave of the last one.
TEST_F(DirectorTest, LettersToOthers) {
    UsePlans(TWO_WAVES);
    {
        Open(4);
        auto* davur = NewStandInDavur("davur", Position(0.0f, 40.0f, 0.0f), 5.0f);
        Smart<Thing> beam(NewAgentStandIn(LASER_BEAM_CLASS_ID));
        Deliver(10);
        ASSERT_FALSE(davur->letters.empty());
        EXPECT_EQ(davur->letters.back().code, 14);
        EXPECT_FALSE(beam.IsValid());
        TearDown();
    }
    UsePlans(TWO_WAVES);
    {
        DirectorWorld& w = Open(6);
        auto* villain = NewRoboBugStandIn("villain", Position(0.0f, 40.0f, 0.0f));
        Smart<Thing> spit(NewAgentStandIn(ROBO_SPIT_CLASS_ID));
        RoboDoor& door = *w.RoboDoors()[1];
        door.quota = {3, 3, 3, 3, 3, 3};
        Deliver(17, 1.0f);
        ASSERT_EQ(villain->letters.size(), 1u);
        EXPECT_EQ(villain->letters[0].code, 4);
        EXPECT_FALSE(spit.IsValid());
        EXPECT_EQ(door.quota, (std::array<std::int16_t, 6>{}));
        EXPECT_EQ(door.interval, 0.0f);
        TearDown();
    }
    UsePlans(TWO_WAVES);
    {
        DirectorWorld& w = Open(3);
        auto* dad = NewDadStandIn("dad", Position(0.0f, 40.0f, 0.0f));
        auto* grub = NewGrubStandIn("grub", Position(50.0f, 40.0f, 0.0f));
        for (int i = 0; i < 9; ++i)
            w.Mail(9);
        Deliver(14); // 9 in the pool, no grub loaded: Dad angry
        Deliver(15); // still 9: nothing
        grub->States()->RaiseSignal(0, StateArgs());
        Deliver(15); // 9 and a loaded grub: Dad calm
        Deliver(14); // 10: nothing
        std::vector<std::int32_t> codes;
        for (const StandInLetter& l : dad->letters)
            codes.push_back(l.code);
        EXPECT_EQ(codes, (std::vector<std::int32_t>{1, 0}));
        TearDown();
    }
    UsePlans(TWO_WAVES);
    {
        DirectorWorld::Options o;
        o.level = 7;
        o.roboDoors = 2;
        platform::Srand(1);
        director = std::make_unique<DirectorWorld>(o);
        auto* zapper = NewZapperStandIn("zapper", Position(0.0f, 50.0f, 0.0f));
        Smart<Thing> vezivo(NewAgentStandIn(VEZIVO_CLASS_ID));
        auto* voziriza = NewAgentStandIn(VOZIRIZA_CLASS_ID);
        director->Tick();
        director->Tick();
        ASSERT_EQ(zapper->letters.size(), 1u); // at the start
        EXPECT_EQ(zapper->letters[0].code, 8);
        RoboDoor& door = *director->RoboDoors()[0];
        Deliver(5); // a zapper still there: no wave
        EXPECT_EQ(door.interval, 0.0f);
        delete zapper;
        Deliver(5);
        EXPECT_EQ(door.interval, 10.0f);
        Deliver(6); // a Vezivo still there
        EXPECT_EQ(door.interval, 10.0f);
        delete vezivo.Get();
        Deliver(6);
        EXPECT_EQ(door.interval, 20.0f);
        ASSERT_EQ(voziriza->letters.size(), 1u);
        EXPECT_EQ(voziriza->letters[0].code, 5);
        EXPECT_EQ(voziriza->letters[0].Value(), 3.0f);
    }
}

// A burned-out match loses the level only when no Match is left and the door is not the
// hallway's handing matches out (intent 5).
TEST_F(DirectorTest, AMatchOut) {
    struct Case {
        const char* name;
        bool matchLeft;
        std::int32_t doorIntent;
        int outcome;
    };
    const Case cases[] = {
        {"nothing left", false, -1, 1},
        {"a match left", true, -1, -1},
        {"the door still hands matches out", false, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePlans(TWO_WAVES);
        DirectorWorld& w = Open(6);
        if (c.matchLeft) NewAgentStandIn(MATCH_CLASS_ID);
        if (c.doorIntent >= 0) {
            static const IntentState handing(5, 0.0f);
            w.Door()->States()->SetHandlerContext(MAIL_HANDLER_FLAG);
            w.Door()->States()->NewIntent(handing);
            w.Door()->States()->SetHandlerContext(0);
        }
        Deliver(18);
        w.TickFor(10.0f);
        EXPECT_EQ(w.Outcome(), c.outcome);
        TearDown();
    }
}

// The head-up counters at 0.5 s and 5.0 s; the garage's hints at 32.3 s and then every 66.6 s
// until the fifth food; a hint letter with a value gives that hint once.
TEST_F(DirectorTest, CountersAndHints) {
    struct Case {
        const char* name;
        int level;
        float fifthFoodAt; // 0: never
        std::vector<float> hintsAt;
    };
    const Case cases[] = {
        {"garage, no food", 0, 0.0f, {32.3f, 98.9f, 165.5f, 232.1f}},
        {"garage, the fifth food at 50 s", 0, 50.0f, {32.3f}},
        {"garage, the fifth food at 120 s", 0, 120.0f, {32.3f, 98.9f}},
        {"kitchen", 5, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePlans(TWO_WAVES);
        DirectorWorld& w = Open(c.level, 2, true, 100);
        const int start = static_cast<int>(w.GetDirector().levelTime * 1000.0f);
        if (c.fifthFoodAt > 0.0f) {
            w.TickFor(c.fifthFoodAt);
            for (int i = 0; i < 5; ++i)
                w.Mail(2);
        }
        w.TickFor(250.0f - (EffectWorld::Now() - start) * 0.001f);
        std::vector<float> counters, hints;
        for (const DirectorWorld::Event& e : w.Events()) {
            const float at = (e.atMs - start) * 0.001f;
            if (e.what == "counters") counters.push_back(at);
            if (e.what == "hint") {
                EXPECT_EQ(e.value, 0);
                hints.push_back(at);
            }
        }
        ASSERT_EQ(counters.size(), 2u);
        // Each due time met by the first frame past it (frames of 0.1 s); a hint's next is due
        // from the frame it came in.
        EXPECT_GE(counters[0], 0.5f);
        EXPECT_LE(counters[0], 0.61f);
        EXPECT_GE(counters[1], 5.0f);
        EXPECT_LE(counters[1], 5.11f);
        ASSERT_EQ(hints.size(), c.hintsAt.size());
        for (std::size_t i = 0; i < hints.size(); ++i) {
            EXPECT_GE(hints[i], c.hintsAt[i]);
            EXPECT_LE(hints[i], c.hintsAt[i] + 0.11f * static_cast<float>(i + 1));
        }
        TearDown();
    }
    UsePlans(TWO_WAVES);
    DirectorWorld& w = Open(0);
    w.ClearEvents();
    Deliver(21, 3.7f);
    w.TickFor(70.0f);
    int hintsOfThree = 0;
    for (const DirectorWorld::Event& e : w.Events())
        if (e.what == "hint" && e.value == 3) ++hintsOfThree;
    EXPECT_EQ(hintsOfThree, 1);
}

// The wave-plan file as it reads: waves and plans in order, a plan's fields; a negative count
// reads as 0; W = 0 reads, and its first wave stops the game; D = 0 gives no plan and the doors
// keep theirs.
TEST_F(DirectorTest, WavePlans) {
    UsePlans("// two waves\n3\n1 1.5 2.5f 1 2 3 4 5 6\n0\n2 0 0 0 0 0 0 0 7  9 8 0 0 0 0 0 1\n");
    DirectorWorld& w = Open(0, 2);
    const auto& waves = w.GetDirector().Waves();
    ASSERT_EQ(waves.size(), 3u);
    ASSERT_EQ(waves[0].size(), 1u);
    EXPECT_EQ(waves[0][0].delay, 1.5f);
    EXPECT_EQ(waves[0][0].interval, 2.5f);
    EXPECT_EQ(waves[0][0].quotas, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(waves[1].empty());
    ASSERT_EQ(waves[2].size(), 2u);
    EXPECT_EQ(waves[2][1].delay, 9.0f);
    EXPECT_EQ(waves[2][1].quotas[5], 1);
    EXPECT_EQ(waves[2][0].quotas[5], 7);

    // Wave 0 reverses the quotas into the door's field order; D = 0 leaves the doors alone.
    RoboDoor& door = *w.RoboDoors()[0];
    w.GetDirector().StartWave(0);
    EXPECT_EQ(door.quota, (std::array<std::int16_t, 6>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(door.interval, 2.5f);
    EXPECT_NEAR(door.nextDecision, EffectWorld::Now() * 0.001f + 1.5f, 0.001f);
    w.GetDirector().StartWave(1);
    EXPECT_EQ(door.quota, (std::array<std::int16_t, 6>{6, 5, 4, 3, 2, 1}));
    w.GetDirector().StartWave(2);
    EXPECT_EQ(door.quota, (std::array<std::int16_t, 6>{7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w.RoboDoors()[1]->quota, (std::array<std::int16_t, 6>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w.RoboDoors()[1]->interval, 8.0f);
    TearDown();

    struct Case {
        const char* text;
        std::size_t waves;
        std::size_t plansOfFirst;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"-4", 0, 0},
        {"1 0", 1, 0},
        {"1 -2147483648", 1, 0},
        {"2 -1 1 0 0 0 0 0 0 0 1 and nothing read after", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UsePlans(c.text);
        DirectorWorld& again = Open(0, 0);
        EXPECT_EQ(again.GetDirector().Waves().size(), c.waves);
        if (c.waves > 0) {
            EXPECT_EQ(again.GetDirector().Waves()[0].size(), c.plansOfFirst);
            again.GetDirector().StartWave(0); // gives nothing, needs no door
        }
        TearDown();
    }
}

using DirectorDeathTest = DirectorTest;

// The Director's fatal checks, each with its exact text.
TEST_F(DirectorDeathTest, FatalChecks) {
    struct Case {
        const char* text;
        const char* plans;
        int level;
        int roboDoors;
        bool nidDoor;
        std::function<void(DirectorTest&, DirectorWorld&)> run;
    };
    const auto letters = [](std::int32_t letter, int n) {
        return [letter, n](DirectorTest& t, DirectorWorld&) {
            for (int i = 0; i < n; ++i)
                t.Deliver(letter);
        };
    };
    const Case cases[] = {
        {"Unknown letter sent to the director", TWO_WAVES, 0, 2, true, letters(22, 1)},
        {"Unknown letter sent to the director", TWO_WAVES, 0, 2, true, letters(-1, 1)},
        {"WAVE_IS_LOST message sent from someone other than director", TWO_WAVES, 0, 2, true,
         letters(19, 1)},
        {"WAVE_IS_WON message sent from someone other than director", TWO_WAVES, 0, 2, true,
         letters(20, 1)},
        {"Grub escaped with wax in a room without a NidDoor!", TWO_WAVES, 3, 2, false,
         letters(9, 10)},
        {"Tolvek gave a Match to a NidDoor, but no NidDoor exists!", TWO_WAVES, 2, 2, false,
         letters(11, 5)},
        {"Tolvek gave cheese to a NidDoor, but no NidDoor exists!", TWO_WAVES, 5, 2, false,
         letters(12, 7)},
        {"Tolvek should not be able to leave the Hallway before accomplishing the goal",
         TWO_WAVES, 6, 2, true, letters(10, 1)},
        {"Tolvek should not be able to leave the Attic before accomplishing the goal", TWO_WAVES,
         7, 2, true, letters(10, 1)},
        // A plan short of the level's waves is named with the wave, after the game's text.
        {"Array index out of range\ndamaged \\.\\./Assets/ControlFiles/dr_workshop\\.txt: the "
         "level starts its wave 0, and the file plans none\n",
         "0", 2, 2, true, letters(11, 2)},
        {"Array index out of range\ndamaged \\.\\./Assets/ControlFiles/dr_workshop\\.txt: the "
         "level starts its wave 2, and the file plans waves 0 to 1\n",
         TWO_WAVES, 2, 2, true,
         [](DirectorTest&, DirectorWorld& w) { w.GetDirector().StartWave(2); }},
        {"Level did not contain  3  roboDoors\\.", THREE_PLANS,
         0, 2, true, [](DirectorTest&, DirectorWorld& w) { w.GetDirector().StartWave(0); }},
        {"Can't read control file with NULL name\\.", TWO_WAVES, 0, 2, true,
         [](DirectorTest&, DirectorWorld& w) { w.GetDirector().ReadDoorPlans(nullptr); }},
        // A huge count ends at the end of the file, not in a huge allocation.
        {" reading control file dr_garage at line 1: expected character but found unexpected end of "
         "file",
         "2147483647", 0, 0, true, nullptr},
        {" reading control file dr_garage at line 1: expected character but found unexpected end of "
         "file",
         "1 2147483647 1 1 0 0 0 0 0 0", 0, 0, true, nullptr},
        {"Invalid level called for director", TWO_WAVES, 0, 0, true,
         [](DirectorTest&, DirectorWorld&) { new Director(nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EXIT(
            {
                UsePlans(c.plans);
                DirectorWorld& w = Open(c.level, c.roboDoors, c.nidDoor);
                if (c.run) c.run(*this, w);
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), FATAL + c.text);
    }
}

// The argument record's default and copy.
TEST(StateArgsTest, DefaultAndCopy) {
    const StateArgs none;
    EXPECT_EQ(none.classId.Index(), -1);
    EXPECT_EQ(none.classId.Level(), 0);
    EXPECT_FALSE(none.thing.IsValid());
    EXPECT_EQ(none.value, 0);
    StateArgs some;
    some.classId = DIRECTOR_CLASS_ID;
    some.value = 7;
    StateArgs copy;
    copy = some;
    EXPECT_EQ(copy.classId, DIRECTOR_CLASS_ID);
    EXPECT_EQ(copy.value, 7);
    EXPECT_FALSE(copy.thing.IsValid());
}

} // namespace
