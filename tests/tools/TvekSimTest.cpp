#include "tools/tvek-sim/Scenario.h"

#include <gtest/gtest.h>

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
    for (const char* help : {"--help", "-h"}) {
        const SimRun run = Sim({"clock", help});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("  clock    [--frame-ms N]  frame timing"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("  scans    [--seed S]      class-list scans"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("  letters  [--frame-ms N]  characters sending"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("  groups                   group members"), std::string::npos)
            << run.out;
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

} // namespace
