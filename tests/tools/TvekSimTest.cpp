#include "tools/tvek-sim/Scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct SimRun {
    int code;
    std::string out, err;
};

SimRun Sim(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int code = RunSim(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(TvekSimTest, ClockScenarioShowsTheCutAndTheRounding) {
    const SimRun run = Sim({"clock", "--frame-ms", "20"});
    ASSERT_EQ(run.code, 0);
    const std::string expected[] = {
        "scenario clock frame-ms 20\n",
        "frame 1 wall +20 ms dt 0.1 clock 100 ms rate 10\n",
        "frame 2 wall +20 ms dt 0.02 clock 120 ms rate 10\n",
        "frame 31 wall +20 ms dt 0.02 clock 700 ms rate 50\n",
        "frame 33 wall +250 ms dt 0.1 clock 820 ms",
        "frame 34 wall +100 ms dt 0.1 clock 920 ms",
        "frame 35 wall +0 ms dt 0 clock 920 ms",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
}

TEST(TvekSimTest, ScansScenarioIsRepeatableForASeed) {
    const SimRun first = Sim({"scans", "--seed", "3"});
    const SimRun again = Sim({"scans", "--seed", "3"});
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.out.substr(first.out.find('\n')), again.out.substr(again.out.find('\n')));
    EXPECT_NE(first.out.find("after deleting it: stale\n"), std::string::npos);
    EXPECT_NE(first.out.find("scene deleted, things left 0\n"), std::string::npos);
}

TEST(TvekSimTest, LettersScenarioPrintsTheHandlerCallsInOrder) {
    const SimRun run = Sim({"letters"});
    ASSERT_EQ(run.code, 0);
    // Each line must follow the one before it.
    const std::string expected[] = {
        "tick 1 clock 0 ms\n  Reader 0 MOTIVE_BEGIN wait\n  Reader 0 MOTIVE_TICK\n",
        "  Postman 2 GLOBAL_SPAWN round 1\n  Postman 2 MOTIVE_BEGIN round\n",
        "  Postman 2 ACTION_TICK\n  Postman 2 INTENT_FORCE\n",
        // A letter sent with no delay arrives in the next tick, before the states run.
        "tick 2 clock 100 ms\n  Reader 0 MAIL code 1 from Postman 2 sent at 0 ms\n"
        "  Reader 0 MOTIVE_TICK\n",
        // Letters due together arrive in the order they were sent.
        "  Reader 0 MAIL code 2 from Postman 2 sent at 0 ms\n"
        "  Reader 0 MAIL code 3 from Postman 2 sent at 0 ms\n"
        "  Reader 0 MOTIVE_TICK\n  Reader 0 INTENT_BEGIN answer\n",
        "  Reader 1 MAIL code 3 from Postman 2 sent at 0 ms\n  Reader 1 deleted\n",
        "  Postman 2 MAIL code 4 from Reader 0\n",
        "  Reader 0 deleted\n",
        "  Postman 2 GLOBAL_SPAWN round 3\n  Postman 2 deleted\nthings left 0\n",
    };
    std::size_t at = 0;
    for (const std::string& lines : expected) {
        const std::size_t found = run.out.find(lines, at);
        ASSERT_NE(found, std::string::npos) << lines << "\nafter " << at << " in\n" << run.out;
        at = found + lines.size();
    }
    EXPECT_EQ(run.out, Sim({"letters"}).out);
}

// Each mistake is named, then the usage follows; nothing runs.
TEST(TvekSimTest, BadCommandLinesSayWhatWasWrong) {
    const struct {
        std::vector<std::string_view> args;
        const char* what;
    } cases[] = {
        {{}, "no scenario given"},
        {{"nothing"}, "unknown scenario 'nothing'"},
        {{"clock", "--frame-ms"}, "--frame-ms needs a value"},
        {{"clock", "--frame-ms", "-4"},
         "--frame-ms takes a whole number from 0 to 60000, not '-4'"},
        {{"clock", "--frame-ms", "20ms"},
         "--frame-ms takes a whole number from 0 to 60000, not '20ms'"},
        {{"scans", "--seed", "4294967296"},
         "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
        {{"clock", "--speed", "2"}, "unknown option '--speed'"},
        {{"clock", "--seed", "3"}, "the clock scenario has no use for --seed"},
        {{"scans", "--frame-ms", "20"}, "the scans scenario has no use for --frame-ms"},
        {{"letters", "--seed", "3"}, "the letters scenario has no use for --seed"},
        {{"play", "--level", "0"}, "the play scenario needs --script FILE"},
        {{"play", "--script"}, "--script needs a value"},
        {{"clock", "--script", "x.txt"}, "the clock scenario has no use for --script"},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim(c.args);
        EXPECT_EQ(run.code, 2) << c.what;
        EXPECT_EQ(
            run.err.rfind(std::string("tvek-sim: ") + c.what + "\nusage: tvek-sim SCENARIO", 0), 0u)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The usage on standard output, every scenario's options and summary in aligned columns.
TEST(TvekSimTest, HelpListsTheScenariosAligned) {
    // The options column is as wide as the widest list, a door scenario's.
    const std::string lines[] = {
        "  clock         [--frame-ms N]                         frame timing",
        "  scans         [--seed S]                             class-list scans",
        "  letters       [--frame-ms N]                         characters sending",
        "  music         [--seed S] [--level L] [--count N]     a level's room",
        "  niddoor       [--frame-ms N] [--seed S] [--level L]  a level's nid door",
        "  groups                                               group members",
    };
    for (const char* help : {"--help", "-h"}) {
        const SimRun run = Sim({"clock", help});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        for (const std::string& line : lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    }
}

TEST(TvekSimTest, MotionScenarioPrintsTheFiguresOfEachFrame) {
    const SimRun run = Sim({"motion"});
    ASSERT_EQ(run.code, 0);
    // Worked by hand: frame 1 pushes with 1 x 10 x 5 from rest for 0.033 s; frame 2 with
    // 5 x (10 - 1.65) less the drag 0.36 x 1.65.
    const std::string expected[] = {
        "  frame  1 position (0.054, 0.000, 0.000) velocity (1.650, 0.000, 0.000)",
        "  frame  2 position (0.154, 0.000, 0.000) velocity (3.008, 0.000, 0.000)",
        "spin to face east",
        "spin (0.000, 0.495, 0.000)",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
}

TEST(TvekSimTest, GroupsScenarioPrintsTheCountsAfterEachStep) {
    const SimRun run = Sim({"groups"});
    ASSERT_EQ(run.code, 0);
    const std::string expected[] = {
        "10=AllVisualEffects 11=AllPlayers",
        "built a hero\n  AllPlayers=1 AllGoodBugs=1 AllHeroes=1\n",
        "built two robots and a human\n  AllPlayers=4 AllVillians=3 AllRoboBugs=2 AllHumans=1 "
        "AllGoodBugs=1 AllHeroes=1\n",
        "the first robot claims the Food1\n  unclaimed Food1: none\n",
        "within 6: <Actor:Robot:",
        "letters=0 <Actor:Human:",
        "letters=1\n",
        "the first robot is destroyed\n",
        "  unclaimed Food1: <Fixture:Food1:",
        "scene deleted: AllPlayers=0\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
}

// The text of the run from the first line that starts with `from` up to the next that starts with
// `to`.
std::string Section(const std::string& out, const std::string& from, const std::string& to) {
    const std::size_t start = out.find(from);
    if (start == std::string::npos) return "";
    return out.substr(start, out.find(to, start) - start);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(TvekSimTest, BounceScenarioSwapsTheVelocitiesAndTellsEachSideOnce) {
    const SimRun run = Sim({"bounce"});
    ASSERT_EQ(run.code, 0);
    // Worked by hand: the balls start 0.5 + 3 x 0.033 x 4.5 from the middle and close 0.099 a
    // frame each, so after five frames they overlap by 0.099, which at a closing speed of 6 they
    // did 16 ms before the clock of 132 ms; each goes back 0.048 to 0.499 from the middle,
    // bounces, and goes 0.048 out again.
    const std::string frame5 = Section(run.out, "frame 5 ", "frame 6 ");
    EXPECT_NE(frame5.find("  A at (-0.547, 0.000, 0.000) moving (-3.000, 0.000, 0.000), "
                          "exchanges 1\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(frame5.find("  B at (0.547, 0.000, 0.000) moving (3.000, 0.000, 0.000), "
                          "exchanges 1\n"),
              std::string::npos);
    // The impulse is the mass, 2, times the closing speed.
    const std::string told[] = {
        "  A told: bounced off B at 116 ms, normal (1.000, 0.000, 0.000), impulse 12.000, "
        "contact (0.000, 0.000, 0.000), was at (-0.499, 0.000, 0.000) moving (3.000, 0.000, "
        "0.000)\n",
        "  B told: bounced off A at 116 ms, normal (-1.000, 0.000, 0.000), impulse 12.000, "
        "contact (0.000, 0.000, 0.000), was at (0.499, 0.000, 0.000) moving (-3.000, 0.000, "
        "0.000)\n",
    };
    const std::string frame6 = Section(run.out, "frame 6 ", "frame 7 ");
    for (const std::string& line : told)
        EXPECT_NE(frame6.find(line), std::string::npos) << line << "\nin\n" << run.out;
    EXPECT_EQ(Count(run.out, " told: "), 2u);
    EXPECT_NE(run.out.find("momentum 0.000, energy 18.000\n"), std::string::npos);
}

TEST(TvekSimTest, TripleScenarioTellsOnlyTheFirstExchangeOfThePass) {
    const SimRun run = Sim({"triple"});
    ASSERT_EQ(run.code, 0);
    const std::string frame5 = Section(run.out, "frame 5 ", "frame 6 ");
    for (const std::string ball : {"M", "E", "W", "N"}) {
        const std::string line = Section(frame5, "  " + ball + " at ", "\n");
        EXPECT_NE(line.find(ball == "M" ? "exchanges 3" : "exchanges 1"), std::string::npos)
            << line << "\nin\n"
            << run.out;
    }
    const std::string frame6 = Section(run.out, "frame 6 ", "frame 7 ");
    EXPECT_NE(frame6.find("  M told: bounced off E at 116 ms"), std::string::npos) << run.out;
    EXPECT_NE(frame6.find("  E told: bounced off M at 116 ms"), std::string::npos);
    EXPECT_EQ(Count(frame6, " told: "), 2u);
    // W and N bounced in the same pass, after M's first exchange: never told.
    EXPECT_EQ(Count(run.out, "W told"), 0u);
    EXPECT_EQ(Count(run.out, "N told"), 0u);
}

TEST(TvekSimTest, FallScenarioComesToRestOnTheFloor) {
    const SimRun run = Sim({"fall"});
    ASSERT_EQ(run.code, 0);
    const std::string expected[] = {
        // Worked by hand: 9.8 x 0.033 of fall from rest, no drag yet, then 0.033 of that speed.
        "frame 1 clock 0 ms\n  ball at (0.0000, 3.4893, 0.0000) moving (0.0000, -0.3234, 0.0000)",
        "  ball told: bounced off Room at 769 ms, normal (0.0000, -1.0000, 0.0000)",
        "frames ending below the floor: 0\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    // At rest: within a hundredth of the floor and hardly moving.
    const std::string rest = Section(run.out, "over the last 1000 frames", "\n");
    float low = -1.0f, high = -1.0f, speed = -1.0f;
    ASSERT_EQ(std::sscanf(rest.c_str(),
                          "over the last 1000 frames the lowest point of the ball stayed between "
                          "%f and %f above the floor, its speed at most %f",
                          &low, &high, &speed),
              3)
        << rest;
    EXPECT_GE(low, 0.0f);
    EXPECT_LT(high, 0.01f);
    EXPECT_LT(speed, 0.2f);
}

TEST(TvekSimTest, SightScenarioTriesTheRememberedPieceFirst) {
    const SimRun run = Sim({"sight"});
    ASSERT_EQ(run.code, 0);
    const std::string steps[] = {
        "the hero at (10, 0, 0)\n    line test: the Table crosses it\n"
        "  blocked, remembers the Table\n",
        "again\n    line test: the Table crosses it\n  blocked, remembers the Table\n",
        "the hero at (4.5, 0, 0)\n    line test: the Table is clear\n"
        "    line test: the Table is clear\n    line test: the Chair crosses it\n"
        "  blocked, remembers the Chair\n",
        "the hero at (4.5, 0.5, 0)\n    line test: the Chair crosses it\n"
        "  blocked, remembers the Chair\n",
        "the hero at (0, 5, 0)\n    line test: the Chair is clear\n"
        "    line test: the Table is clear\n    line test: the Chair is clear\n"
        "    line test: the Shelf is clear\n  clear, remembers nothing\n",
        "the hero at (4.5, 0, 0)\n    line test: the Table is clear\n"
        "    line test: the Chair crosses it\n  blocked, remembers the Chair\n",
        "the chair carried away, the hero at (10, 0, 0)\n    line test: the Table crosses it\n"
        "  blocked, remembers the Table\n",
        "the robot on the hero's spot, inside the table\n  clear, remembers nothing\n",
    };
    std::size_t at = 0;
    for (const std::string& step : steps) {
        const std::size_t found = run.out.find(step, at);
        ASSERT_EQ(found, at == 0 ? found : at) << step << "\nafter " << at << " in\n" << run.out;
        at = found + step.size();
    }
    EXPECT_EQ(at, run.out.size());
}

// The timer thread starts the tracks; their order is the music box's, the same for a seed.
TEST(TvekSimTest, MusicScenarioStartsTheTracksInThePhasesOrder) {
    const SimRun run = Sim({"music", "--level", "6", "--count", "13", "--seed", "2"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string expected = "scenario music seed 2 level 6 count 13\n";
    const int tracks[] = {1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4};
    for (int i = 0; i < 11; ++i)
        expected +=
            "track " + std::to_string(i + 1) + " hl_mus0" + std::to_string(tracks[i]) + "\n";
    ASSERT_EQ(run.out.substr(0, expected.size()), expected);
    // Then one of tracks 5 to 7, and track 4 again.
    const std::string rest = run.out.substr(expected.size());
    EXPECT_TRUE(rest == "track 12 hl_mus05\ntrack 13 hl_mus04\n" ||
                rest == "track 12 hl_mus06\ntrack 13 hl_mus04\n" ||
                rest == "track 12 hl_mus07\ntrack 13 hl_mus04\n")
        << rest;
    EXPECT_EQ(Sim({"music", "--level", "6", "--count", "13", "--seed", "2"}).out, run.out);
}

} // namespace

// Each step of the tick as it begins, with what the things, the camera and the installed calls
// say between the steps: the listener at the camera before the state pass, where a thing built
// is dispatched at once; the three polls; the picture drawn after the force pass and before any
// motion (the first of a shared pose posed while culling, the second after the scene); the
// camera's own states after the others', its place after the collision pass; the clock last.
TEST(TvekSimTest, TickOrderScenarioPrintsEachStepAndTheCallsBetweenThem) {
    const SimRun run = Sim({"tick-order"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string expected[] = {
        "tick 1 clock 0 ms\n"
        "  step 1 begin\n"
        "  step 2 scene and viewport checked\n"
        "  step 3 camera found\n"
        "  step 4 listener placed\n"
        "  step 5 buttons polled\n"
        "    buttons: poll 1\n"
        "  step 6 state pass\n"
        "    A dispatched, moving (20, 0, 0), the listener centred at (0, 0, 1)\n"
        "    B dispatched, moving (-20, 0, 0)\n"
        "    B builds C\n"
        "    C dispatched, moving (0, 0, 0)\n"
        "  step 7 force pass\n"
        "    A force handler\n"
        "    B force handler\n"
        "    C force handler\n"
        "  step 8 buttons polled\n"
        "    buttons: poll 2\n"
        "  step 9 render\n"
        "   render: cull\n"
        "    A posed and drawn\n"
        "    C posed and drawn\n"
        "   render: food textures\n"
        "    food: textures animated\n"
        "   render: room Hall\n"
        "   render: scene\n"
        "   render: on its own B\n"
        "    B posed and drawn\n"
        "   render: present\n"
        "  step 10 sound tick\n"
        "    sound: tick\n"
        "  step 11 frame timing\n"
        "  step 12 forces applied with dt 0.1\n"
        "  step 13 snapshots\n"
        "  step 14 camera states\n"
        "    Camera dispatched\n"
        "    Camera force handler\n"
        "  step 15 motion\n"
        "    A moved to (-1.5, 0, 5)\n"
        "    B moved to (1.5, 0, 5)\n"
        "    C moved to (0, 5, 20)\n"
        "  step 16 buttons polled\n"
        "    buttons: poll 3\n"
        "  step 17 collisions\n"
        "  step 18 camera view\n"
        "    Camera view computed: placed directly\n"
        "    Camera moved to (0, 0, 0)\n"
        "  step 19 clock\n"
        "tick 2 clock 100 ms\n",
        // A and B meet: the pass moves them back to their contact and on after the exchange.
        "  step 12 forces applied with dt 0.033\n",
        "  step 17 collisions\n    A moved to (-1, 0, 5)\n    B moved to (1, 0, 5)\n",
        "  step 19 clock\ntick 3 clock 133 ms\n",
        // Told in the next tick's state pass, before their own states run.
        "  step 6 state pass\n    A told it bounced off B\n    A dispatched, moving (-12.8, 0, 0)",
        "after tick 3: clock 166 ms, dt 0.033\n",
    };
    std::size_t at = 0;
    for (const std::string& lines : expected) {
        const std::size_t found = run.out.find(lines, at);
        ASSERT_NE(found, std::string::npos) << lines << "\nafter " << at << " in\n" << run.out;
        at = found + lines.size();
    }
}

// The tick's checks: 250 visible things are drawn, 251 are fatal, and so are a scene without a
// camera and one with two; the message of the game follows what the scenario printed.
TEST(TvekSimTest, TheTicksChecksEndTheScenariosWithTheGamesMessages) {
    const SimRun most = Sim({"visible-250"});
    EXPECT_EQ(most.code, 0);
    EXPECT_EQ(most.out, "scenario visible-250\nvisible things 250\ntick done\n");
    // The messages as patterns; none of their other characters is special in one.
    const struct {
        std::string_view scenario;
        std::string printed, message;
    } cases[] = {
        {"visible-251", "visible things 251",
         "rendering algorithm cannot support more than 250 VisibleThings!!!#@%!!"},
        {"no-camera", "cameras 0", "FindThe found 0 or more than 1 of: <ITEM:Camera [0-9]+>"},
        {"two-cameras", "cameras 2", "FindThe found 0 or more than 1 of: <ITEM:Camera [0-9]+>"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(RunSim({c.scenario}, std::cerr, std::cerr), testing::ExitedWithCode(1),
                    c.printed + "\nFatal error in Tolvek Bugs: " + c.message + "\n$")
            << c.scenario;
    }
}

// The effects scenarios, from the install tree's Exe: the same run twice prints the same story,
// which shows each scenario's point; every run ends with the most visible things it held.
TEST(TvekSimTest, EffectsScenariosTellWhatTheEffectsDo) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const struct {
        std::vector<std::string_view> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"explosion"},
         {"  light at 2 pushed by (250, 0, 0)\n", "  heavy at 5 pushed by (-40, 0, 0)\n",
          "  light at 0 pushed by (0, 1000, 0)\n",
          "  heavy at 2 at (-4.0625, 10, 0) moving (-62.5, 0, 0)\n",
          "  played asps_shot01 at its place, power 1.00\n",
          "  deleted NuclearExplosion #10 after 1.023 s\n",
          "  deleted Explosion #9 after 1.386 s\n"}},
        {{"volley", "--seed", "4", "--frame-ms", "20"},
         {"  played zps_dft03 at its place, power 1.00\n", "  deleted Explosion #2 after 1.380 s\n",
          "  deleted MultipleExplosion #1 after 3.520 s\n"}},
        {{"debris"}, {"  player at (", "  the large piece bounced at ("}},
        {{"puffs", "--frame-ms", "50"},
         {"  created Spray #4 at (0, 5, 0) moving (150, 0, 0)\n",
          "  deleted Smoke #6 after 1.400 s\n"}},
        {{"static"},
         {"  shrinking ball drawn at scale 0.064000\n", "  steady ball drawn at scale 1.000000\n",
          "  deleted Lightning #4 after 0.132 s\n"}},
        {{"poof"},
         {"  played QVS_DIE01 plainly, power 1.00\n",
          "  played BSS_DFT02 at its place, power 1.00\n",
          "  deleted DyingScream #2 after 0.528 s\n"}},
        {{"fire"}, {"  deleted Fire #4 after 0.000 s\n", "still burning: fire 2 fire 3\n"}},
        {{"spits"},
         {"spit at 140: its range letter due after 2.000 s\n", "spit at 0: no range letter\n",
          "  played qvspit at its place, power 1.00\n",
          "  ghost told of a contact of kind 1 with TolvekSpit\n",
          "  villain told of a contact of kind 1 with RoboSpit\n",
          "  deleted TolvekSpit #4 after 2.013 s\n", "  deleted TolvekSpit #5 after 3.003 s\n"}},
        {{"laser"},
         {"  hero told of a contact of kind 0 with LaserBeam at (", "  created Fire #18 at (0, 3",
          "still flying: 0 beams; fires burning: 9\n"}},
        {{"ping"},
         {"  Davur gets letter 13 from Ping, value 0x3f490fd8\n",
          "  deleted Ping #3 after 20.031 s\n", "  deleted Ping #1 after 0.000 s\n"}},
        {{"pickups"},
         {"  played zgs_rlse04 at its place, power 1.00\n",
          "  played zgs_release02 at its place, power 1.00\n",
          "  sweet not loaded: left alone\n", "  nut shows picture 5\n",
          "  ball told of a contact of kind 0 with SaltPile at (25, 5, -30)",
          "  deleted Cheese #11 after "}},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim(c.args), again = Sim(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, again.out) << c.args[0];
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
        EXPECT_NE(run.out.find("most visible things "), std::string::npos) << c.args[0];
    }
    std::filesystem::current_path(before);
}

TEST(TvekSimTest, BuckyScenariosTellWhatTheBugsDo) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const struct {
        std::vector<std::string_view> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"bucky-hunt"},
         {" hard: motive 0 intent 2 action 0 armed\n", " made 1 PesticideCloud\n",
          " the hero gets letter 0 of PesticideCloud\n"}},
        {{"bucky-pack"},
         {"made in all: 12 BigShrapnel 2 Buzz 6 Explosion 48 Shrapnel 2 Zing\n",
          "the Director counted 6 defeats\n"}},
        {{"bucky-food"},
         {"  0.133 bug 0: motive 2 intent 4 action 3\n", "  0.133 bug 1: motive 2 intent 4 action 3\n",
          "  0.133 bug 2: motive 3 intent 5 action 3\n", " bug 3: motive 2 intent 4 action 3\n"}},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim(c.args), again = Sim(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, again.out) << c.args[0];
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    }
    std::filesystem::current_path(before);
}

TEST(TvekSimTest, GrubRunTellsWhatTheGrubsAndTheBugsDo) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const SimRun run = Sim({"grub-run"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Sim({"grub-run"}).out);
    for (const std::string line : {" grub 0: motive 0 intent 0 action 0\n", " easy bug: motive ",
                                   " a hard bug comes in\n", " hard bug: motive 1 ",
                                   " Director letter 14\n", " loads taken by the door: "})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    // The robot spit fells the grub it was spat at: it falls in the next frames.
    const std::size_t spat = run.out.find("6.007 s a robot spit at grub 3\n");
    ASSERT_NE(spat, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n6.106 s grub 3: motive 5 intent 7 ", spat), std::string::npos)
        << run.out;
    std::filesystem::current_path(before);
}

// Each attack spitter met: the Easy one burst by a punch, the Intermediate one by a spit of the
// hero's when its turn comes, the Hard one spat at without being told (its turn at 24 s).
TEST(TvekSimTest, SpitterDuelEndsTwoSpittersAndSpitsAtTheThird) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const SimRun run = Sim({"spitter-duel"});
    std::filesystem::current_path(before);
    EXPECT_EQ(run.code, 0);
    std::size_t at = 0;
    for (const std::string line :
         {" the hero punches easy\n", " gone 1 EasyAttackSpitter\n",
          " 18.019 the hero spits at intermediate\n", " gone 1 IntermediateAttackSpitter\n",
          " the hero spits at hard\n", "the Director counted 2 defeats\n"}) {
        const std::size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\nafter " << at << " in\n" << run.out;
        at = found + line.size();
    }
}

// The nid's door, level by level: the lines, the Director's letters, the counters, the passage
// closing behind the hero; and the living room's grubs taken and regrown.
TEST(TvekSimTest, NidDoorScenariosTellTheDeliveries) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const struct {
        std::vector<std::string_view> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"niddoor", "--level", "2", "--frame-ms", "20"},
         {" line plv_match01\n", " line plv_match04\n", " line plv_comp09\n",
          " matches 6 cheese 0 earwax 0 ", " door intent 3 action 3\n",
          " Director letter 10\n", " door intent 3 action 0\n"}},
        {{"niddoor", "--level", "5"},
         {" line plv_cheese6\n", " line plv_cheese1\n", " line plv_cheese7\n",
          " matches 0 cheese 8 earwax 0 ", " Director letter 12\n"}},
        {{"niddoor", "--level", "3"},
         {" line plv_lrmission01\n", " line plv_earwax9\n", " grubs 4\n", " grubs 3\n",
          " Director letter 9\n"}},
        {{"niddoor", "--level", "6"},
         {" matches 5 cheese 0 ", " matches 0 cheese 0 ", " Director letter 13\n",
          " door intent 0 action 1\n"}},
        {{"niddoor", "--level", "0"},
         {" door intent 0 action 1\n", " door intent 6 action 1\n", " Director letter 10\n"}},
        {{"niddoor", "--level", "1"}, {" door intent 3 action 3\n", " Director letter 10\n"}},
        {{"grubs"},
         {" every grub felled (letter 3)\n", " grubs 0\n", " grubs 4\n",
          " line plv_earwax9\n", " the Director: goal reached, letter 1\n"}},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos)
                << c.args[0] << " " << (c.args.size() > 2 ? c.args[2] : "") << ": " << line
                << "\nin\n" << run.out;
    }
    std::filesystem::current_path(before);
}

// The kitchen's Mom and the attic's characters, each scenario once.
TEST(TvekSimTest, MomAndAtticTellWhatTheHouseCharactersDo) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const struct {
        std::string_view name;
        std::vector<std::string> lines;
    } cases[] = {
        {"mom",
         {" Mom: motive 0 intent 0 action 7\n", "   played Mov_intro01\n", " cupboard letter 0\n",
          " Mom holds her can\n", " Mom: motive 0 intent 2 action 13\n",
          " Mom: motive 1 intent 4 action 3\n", " Mom: motive 1 intent 3 action 15\n",
          " Mom: motive 1 intent 6 action 16\n", "Mom's trap set"}},
        {"attic",
         {" 6 Vezivo released\n", " Vezivo 4: motive 1 intent 2 action 0\n",
          " Director letter 6\n", "   played Gnv_salt01\n", " Roriro: motive 1 intent 6 action 2\n",
          " Roriro: motive 1 intent 5 action 3\n", " Roriro: motive 1 intent 4 action 7\n",
          " 5 lightning\n", " Director letter 7\n", "Roriro's points 0; Vezivo left 0\n"}},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim({c.name});
        EXPECT_EQ(run.code, 0) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    }
    std::filesystem::current_path(before);
}

TEST(TvekSimTest, WeaponScenariosTellWhatTheWeaponsDo) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const struct {
        std::vector<std::string_view> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"gas"},
         {"  played bks_dft02 at its place\n", "  the cloud's reach is 41.60\n",
          "  good bug at 22 got letter 0 of PesticideCloud\n",
          "  fixed bug at 22 got letter 3 of MomSpray\n",
          "  the line's head is 100.00 from the nozzle\n"}},
        {{"shield"},
         {"  bug at the centre at (0, 51.98, 0) moving (0, 60, 0)\n",
          "  played bgshld_powerdown01 plainly\n", "  the shield is solid\n",
          "  played bgshld_hit01 at its place\n"}},
        {{"mortar"},
         {"its target: grub 0\n", "  its target is now none\n",
          "  deleted Mortar #1 after 6.006 s\n", "  played mort_expld01 at its place\n"}},
        {{"glob"},
         {"  the glob is size 6, sphere 37.00, mass 0.55, at (", "(north: it ends)\n",
          "  bug 100 away at (-101.455, 50, 70.8812) moving (-44.1, 0, 0)\n"}},
        {{"spiral"},
         {"radius 120.00, step 120.00 deg, points 0: 0.00 deg 1: 120.00 deg 2: 240.00 deg\n",
          "  zapper 1 is deleted\n", "  radius 108.00, step 180.00 deg, points 0: 60.16 deg"}},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim(c.args), again = Sim(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, again.out) << c.args[0];
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
        EXPECT_NE(run.out.find("most visible things "), std::string::npos) << c.args[0];
    }
    std::filesystem::current_path(before);
}

// The zappers' scenario, from the install tree's Exe: the same run twice prints the same story
// of guards, a hunt that costs the hero a life, a short circuit and zaps on Voziriza.
TEST(TvekSimTest, ZapperGuardTellsWhatTheZappersDo) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const SimRun run = Sim({"zapper-guard"}), again = Sim({"zapper-guard"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, again.out);
    for (const std::string line :
         {" zapper 0: motive 5 (door) intent 7 (door) action 0\n",
          " zapper 2: motive 5 (matchbox) intent 7 (matchbox) action 0\n",
          " the matchbox's guard: zapper 1\n", " zapper 0: motive 3 intent 1 (hero) action 0\n",
          " the door's guard: none\n", " action 8 (Shocked) lives 3\n",
          " zapper 1: motive 4 (zapper 1) intent 6 (zapper 1) action 1\n",
          " zapper 2: motive 4 (zapper 2) intent 6 (zapper 2) action 1\n", " made 18 Shrapnel\n",
          " Roriro gets letter 8\n", " zapper 3: motive 2 (Voziriza) intent 2 action 4 armed\n",
          " zapper 4: motive 1 (Voziriza) intent 0 (Voziriza) action 0\n",
          " Voziriza gets letter 4\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    std::filesystem::current_path(before);
}

// The hero's weapons scenarios, from the install tree's Exe: the same run twice prints the same
// story, which shows each scenario's point.
TEST(TvekSimTest, HeroWeaponScenariosTellWhatTheHeroDoes) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const struct {
        std::vector<std::string_view> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"hero-attack"},
         {": zap; zaps 1 zings 0 salt spits 0; made: 1 zap, 0 salt spit, 0 spit\n",
          ": zap; zaps 0 zings 0 salt spits 0; made: 1 zap",
          ": punch; zaps 0", "  the villain is knocked away at (0.000, 0.000, 1000.000)\n",
          "  the villain gets letter 1 from Tolvek\n",
          ": spit; zaps 0 zings 0 salt spits 0; made: 0 zap, 0 salt spit, 1 spit\n",
          ": kiss; zaps 0 zings 9", "  Voziriza gets letter 2 from Tolvek payload 1.000\n",
          "zingsGained 5\n"}},
        {{"hero-goobed"},
         {"intent 2 action 6 zings 0 lives 1\n", "intent 6 action 0 zings 0 lives 0\n",
          "ms the hero is gone; poofs: 1\n  the Director gets letter 1\n"}},
        {{"hero-pickups"},
         {"  lives 5 zings 1 zaps 1 salt spits 0; the Food2 is taken",
          "  lives 9 zings 1 zaps 1 salt spits 10; the SaltPile is still there",
          "  lives 9 zings 9 zaps 9 salt spits 10; the Zing is still there\n"}},
        {{"hero-items"},
         {"a hit: intent 1 zings 1 lives 3; cheeses 1\n", "  the trap gets letter 1 from Tolvek\n",
          "the match burnt out: intent 1", "  the Director gets letter 18\n",
          "  the door gets letter 4 from Tolvek\n",
          // The glob knocks the lit match away; the hero, hovering over the match he dropped,
          // takes it again unlit once it can be caught.
          "a glob thrown at the hero: intent 4"}},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim(c.args), again = Sim(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, again.out) << c.args[0];
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
    }
    std::filesystem::current_path(before);
}

// The stinkulator's scenario, from the install tree's Exe: the same run twice prints the same
// story. It charges and ejects globs while unlit, never more than maxGlobs and one; a lit match
// just beyond its light radius does nothing, one within lights it, and the Director hears of it
// once, with the goal's delay; lit, it puffs and its fire burns.
TEST(TvekSimTest, PropsStinkulatorIsLitOnceByAMatchWithinItsRadius) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const SimRun run = Sim({"props-stink"}), again = Sim({"props-stink"});
    std::filesystem::current_path(before);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, again.out);
    const std::string& out = run.out;
    const auto at = [&](const std::string& line) { return out.find(line); };
    const std::size_t past = at("with a lit match at 15.500 from the nozzle\n");
    const std::size_t within = at("with a lit match at 14.500 from the nozzle\n");
    const std::size_t lit = at(" ms intent lit\n");
    ASSERT_NE(past, std::string::npos) << out;
    ASSERT_NE(within, std::string::npos) << out;
    ASSERT_NE(lit, std::string::npos) << out;
    EXPECT_LT(past, within);
    EXPECT_LT(within, lit);
    EXPECT_LT(at(" ms action charge\n"), past);
    EXPECT_LT(at(" ms globs 1\n"), past);
    const std::size_t goal = at("the Director gets letter 17 value 3.000\n");
    EXPECT_GT(goal, lit);
    EXPECT_EQ(out.find("letter 17", out.find("letter 17") + 1), std::string::npos);
    EXPECT_GT(out.find(" ms a puff\n", lit), lit);
    EXPECT_GT(out.find(" ms the fire burns\n", lit), lit);
    EXPECT_EQ(at("globs 8\n"), std::string::npos);
    EXPECT_NE(at("\nmost globs "), std::string::npos);
}

namespace {

// A level played by a script: the verdict is the exit code, the reason on standard error.
TEST(TvekSimTest, PlayEndsWithTheVerdictOfTheScript) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const std::string script =
        (std::filesystem::temp_directory_path() / "tvek-sim-play-test.txt").string();
    {
        std::FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(file);
        std::fputs("wait 0.5\nuntil letter 99 1   # never mailed\n", file);
        std::fclose(file);
    }
    const SimRun missed = Sim({"play", "--level", "0", "--script", script});
    const SimRun unread = Sim({"play", "--script", "/nonexistent/level0.txt"});
    std::filesystem::current_path(before);
    std::remove(script.c_str());

    EXPECT_EQ(missed.code, 3);
    EXPECT_EQ(missed.out.rfind("scenario play frame-ms 33 seed 1 level 0 script " + script + "\n", 0),
              0u)
        << missed.out;
    const std::string at = missed.err.substr(0, missed.err.find(" s: "));
    EXPECT_EQ(at.rfind("tvek-sim: level 0 not won at ", 0), 0u) << missed.err;
    EXPECT_EQ(missed.err.substr(missed.err.find(" s: ")),
              " s: " + script + ":2: `until letter 99 1` not done after 1 s\n");
    EXPECT_NE(missed.out.find("level 0 not won at " + at.substr(29) + " s\n"), std::string::npos)
        << missed.out;
    EXPECT_EQ(unread.code, 2);
    EXPECT_EQ(unread.err, "tvek-sim: /nonexistent/level0.txt: cannot read\n");
}

// Runs in one process tell what fresh processes tell, whatever ran before them: a scenario that
// made a few things (the sight) leaves the next run's things numbered as in a fresh process, and
// the robot bugs, which weave by their number, fly the same way. Two levels played one after the
// other are both won, the second with its own start line and input, and a level played again
// tells the same story.
TEST(TvekSimTest, ARunInOneProcessTellsWhatAFreshProcessTells) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const SimRun first = Sim({"bucky-hunt"});
    Sim({"sight"});
    const SimRun afterSight = Sim({"bucky-hunt"});
    const std::string scripts = std::string(TVEK_SOURCE_DIR) + "/tests/fixtures/play/level";
    const SimRun pipes = Sim({"play", "--level", "1", "--script", scripts + "1.txt"});
    const SimRun hallway = Sim({"play", "--level", "6", "--script", scripts + "6.txt"});
    const SimRun pipesAgain = Sim({"play", "--level", "1", "--script", scripts + "1.txt"});
    std::filesystem::current_path(before);

    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(afterSight.out, first.out);
    for (const SimRun* run : {&pipes, &hallway, &pipesAgain})
        EXPECT_EQ(run->code, 0) << run->err << run->out;
    EXPECT_EQ(pipesAgain.out, pipes.out);
}

} // namespace
