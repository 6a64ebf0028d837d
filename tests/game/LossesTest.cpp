// Levels lost in the real program, then played again: on a scratch install tree, headless, with
// the stand-in movies (so their names show in the trace), the hero flown by a level script that
// loses (the TVEK_SCRIPT step `lose`: tests/fixtures/play/level0-lost.txt, level1-lost.txt,
// level4-gassed.txt, level7-lost.txt) and then, on the replay, by the level's winning script. A
// loss plays its movies (Vudade's "g_alb", Voziriza's "g_gnat", then one of the twelve restart
// movies), and the level starts again from its own movie; the garage from the prolog. The attic
// won on the replay ends the game. The garage is reached by a new game; the later levels by
// loading ("Charger") a game saved by this test at that level, as a player who reached it would
// have it. The test reads what a player or a file would show: the trace of states and movies,
// the saved game and the high scores.
#include "SavedGameFile.h"
#include "ToolRun.h"
#include "WholeGameScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string PROGRAM = TVEK_PROGRAM;
const fs::path GAME_DIR = TVEK_GAME_DIR;
const fs::path SCRIPTS = fs::path(TVEK_FIXTURES) / "play";

using whole_game::LEVEL_TURNS;

// The first movie of each level's script (the garage's first is the logo, then its prolog).
const char* const LEVEL_MOVIES[8] = {"m_prolog", "m_dozovo", "m_end1",  "m_dad",
                                     "m_davur",  "m_mom",    "m_stink", "m_end2"};

// The trace's name for any of the twelve restart movies, which are drawn at random.
const char* const A_RESTART_MOVIE = "movie m_rst1..m_rst12";

// A movie plays from the first turn of its state; a key then skips it.
const char* const SKIP_MOVIE = "wait 5\nkey space\n";

struct LossCase {
    int level;
    const char* lose;   // the script that loses the level
    int losses;         // how many times in a row
    int lossState;      // the game state a loss goes to: 4, or 5 ("g_alb") or 6 ("g_gnat")
    const char* replay; // the script that wins the replay after the last loss
};

void PrintTo(const LossCase& c, std::ostream* out) {
    *out << "level " << c.level << " lost " << c.losses << " times by " << c.lose;
}

// The game "abc" as a player has it on reaching the level: the levels before it won in a
// hundred seconds or so each, and the hero's meters for the level at the easy handicap's least.
SavedGame ReachedLevel(int level) {
    SavedGame game;
    game.name = "abc.sav";
    game.currentLevel = game.lastLevelAchieved = level;
    for (int won = 0; won < level; ++won) {
        game.seconds[won] = 100.0f + static_cast<float>(won);
        game.robobugs[won] = 3 + won;
        game.livesLost[won] = won % 2;
    }
    game.lives[level] = 4;
    game.zings[level] = 2;
    game.zaps[level] = 2;
    return game;
}

std::string Script(const LossCase& c) {
    std::string script = std::string("state 3\n") + SKIP_MOVIE; // the logo
    // "Nouveau" and a name, then the easy handicap, which the level scripts are played on.
    script += std::string("state 14\nbutton 0\nwait 3\ntype ") + (c.level == 0 ? "abc" : "tmp") +
              "\nkey enter\nwait 3\n";
    script += "button 4\nwait 3\ncontrol 1052\nwait 2\ncontrol 1\nwait 5\n";
    if (c.level == 0) {
        script += "button 7\n"; // "Jouer"
    } else {
        // "Retour" (the game "tmp" is dropped), "Charger", the one saved game, "Ouvrir".
        script += "button 3\nwait 3\nbutton 1\nwait 3\ncontrol 100\nwait 2\ncontrol 1\n";
    }
    for (int loss = 0; loss < c.losses; ++loss) {
        script += std::string("state 3\n") + SKIP_MOVIE + "state 1\nlose " +
                  (SCRIPTS / c.lose).string() + "\n";
        script += "state " + std::to_string(c.lossState) + " " + LEVEL_TURNS + "\n" + SKIP_MOVIE;
        if (c.lossState != 4) script += std::string("state 4\n") + SKIP_MOVIE;
    }
    // The replay, from the level's movie.
    script += std::string("state 3\n") + SKIP_MOVIE + "state 1\n";
    script += "play " + (SCRIPTS / c.replay).string() + "\n";
    // After the attic its last movie first; then the level's scores.
    script += c.level == 7 ? "state 3 " + LEVEL_TURNS + "\n" + SKIP_MOVIE + "state 7\n"
                           : "state 7 " + LEVEL_TURNS + "\n";
    script += "wait 3\nkey c\nstate 8\nwait 3\nkey c\n";
    // After the attic the whole game's scores, the credits and the last movie.
    if (c.level == 7)
        script += std::string("state 9\nwait 3\nkey c\nstate 3\n") + SKIP_MOVIE + SKIP_MOVIE;
    // The next level, or after the attic the prolog.
    script += std::string("state 3\n") + SKIP_MOVIE + "state 1\n";
    // There the game is paused and quit.
    script += "wait 3\nkey escape\nstate 2\nmenu 40093\nwait 3\nkey enter\n";
    return script;
}

std::vector<std::string> ExpectedTrace(const LossCase& c) {
    std::vector<std::string> trace;
    const auto movie = [&](const char* name) {
        trace.insert(trace.end(), {"state 3 movie", std::string("movie ") + name});
    };
    const auto level = [&](int l) {
        movie(LEVEL_MOVIES[l]);
        trace.insert(trace.end(), {"state 15 level map", "state 1 play"});
    };
    movie("m_logo");
    trace.insert(trace.end(),
                 {"state 14 start screen", c.level == 0 ? "write abc.sav" : "write tmp.sav"});
    for (int loss = 0; loss < c.losses; ++loss) {
        level(c.level);
        if (c.lossState == 5) trace.insert(trace.end(), {"state 5 g_alb movie", "movie g_alb"});
        if (c.lossState == 6) trace.insert(trace.end(), {"state 6 g_gnat movie", "movie g_gnat"});
        trace.insert(trace.end(), {"state 4 restart movie", A_RESTART_MOVIE});
    }
    level(c.level);
    if (c.level == 7) {
        movie("m_end3");
        trace.insert(trace.end(), {"state 7 level score", "state 8 level high scores",
                                   "state 9 cumulative high scores"});
        movie("m_credit");
        trace.insert(trace.end(), {"movie m_out", "state 10 game finished", "write abc.sav"});
        level(0);
    } else {
        trace.insert(trace.end(), {"state 7 level score", "state 8 level high scores",
                                   "state 12 next level", "write abc.sav"});
        level(c.level + 1);
    }
    trace.push_back("state 2 paused");
    return trace;
}

// The states, movies and saved games of the run's trace; a restart movie by the name of all
// twelve, its own name kept in `restarts`.
std::vector<std::string> TraceOf(const std::string& err, std::vector<std::string>& restarts) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("trace: ", 0) != 0) continue;
        line.erase(0, 7);
        const bool save = line.rfind("write ", 0) == 0 && line.size() > 4 &&
                          line.compare(line.size() - 4, 4, ".sav") == 0;
        if (line.rfind("state ", 0) != 0 && line.rfind("movie ", 0) != 0 && !save) continue;
        for (int n = 1; n <= 12; ++n) {
            if (line != "movie m_rst" + std::to_string(n)) continue;
            restarts.push_back(line);
            line = A_RESTART_MOVIE;
        }
        lines.push_back(line);
    }
    return lines;
}

class LossesTest : public testing::Test {
protected:
    LossesTest() : scratch("tvek-losses") { whole_game::MakeScratchTree(scratch.path, GAME_DIR); }

    fs::path Exe() const { return scratch.path / "Exe"; }

    ToolResult Play(const std::string& script, const std::vector<std::string>& args = {}) {
        std::ofstream(scratch.path / "script") << script;
        ToolEnvironment environment;
        environment.set = whole_game::RunEnvironment(scratch.path, {true, false});
        RunningTool tool(PROGRAM, args, Exe(), environment);
        EXPECT_TRUE(tool.Started());
        return tool.Wait(std::chrono::minutes(4));
    }

    // The entries of game "abc" in a high-score table: 0 to 7 the levels', 8 the whole game's.
    int HighScoresOfAbc(int table) {
        const ToolResult scores = RunTool(TVEK_SHELL_TOOL, {"hiscore-dump", "hiscore"}, Exe());
        EXPECT_EQ(scores.code, 0) << scores.err;
        std::istringstream tables(scores.out);
        int at = -1, entries = 0;
        for (std::string line; std::getline(tables, line);) {
            if (line.rfind("table ", 0) == 0) at = std::stoi(line.substr(6));
            if (at == table && line.find("\"abc.sav\"") != std::string::npos) ++entries;
        }
        return entries;
    }

    ScratchDirectory scratch;
};

class LostLevels : public LossesTest, public testing::WithParamInterface<LossCase> {};

TEST_P(LostLevels, LostThenPlayedAgain) {
    const LossCase& c = GetParam();
    const SavedGame reached = ReachedLevel(c.level);
    if (c.level > 0) std::ofstream(Exe() / "abc.sav", std::ios::binary) << SavedGameBytes(reached);

    const ToolResult run = Play(Script(c));
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> restarts;
    EXPECT_EQ(TraceOf(run.err, restarts), ExpectedTrace(c)) << run.err;
    for (std::size_t i = 1; i < restarts.size(); ++i)
        EXPECT_NE(restarts[i], restarts[i - 1]) << "the same restart movie twice in a row";

    SavedGame game;
    ASSERT_TRUE(ReadSavedGame(Exe() / "abc.sav", game));
    EXPECT_EQ(game.name, "abc.sav");
    EXPECT_EQ(game.currentLevel, (c.level + 1) % 8);
    EXPECT_EQ(game.lastLevelAchieved, c.level + 1);
    EXPECT_EQ(game.finished, c.level == 7 ? 1 : 0);
    // The won replay's play alone: its time, and none of the lives the lost play gave up.
    EXPECT_GT(game.seconds[c.level], 10.0f);
    EXPECT_LT(game.seconds[c.level], 600.0f);
    EXPECT_LT(game.livesLost[c.level], 4);
    for (int won = 0; won < c.level; ++won) {
        EXPECT_EQ(game.seconds[won], reached.seconds[won]) << won;
        EXPECT_EQ(game.robobugs[won], reached.robobugs[won]) << won;
        EXPECT_EQ(game.livesLost[won], reached.livesLost[won]) << won;
    }
    // One score for the won replay (none for a loss), in the level's table and in the whole
    // game's.
    EXPECT_EQ(HighScoresOfAbc(c.level), 1);
    EXPECT_EQ(HighScoresOfAbc(8), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LostLevels,
    testing::Values(
        // The hero's last life: a restart movie, then the garage's prolog (not the logo and the
        // title again), twice, each time another restart movie; in the pipes the level's own
        // movie.
        LossCase{0, "level0-lost.txt", 2, 4, "level0.txt"},
        LossCase{1, "level1-lost.txt", 1, 4, "level1.txt"},
        // Vudade gassed to death by Davur's bugs: his movie, a restart movie, the level's movie.
        LossCase{4, "level4-gassed.txt", 1, 5, "level4.txt"},
        // A zapper reaches Voziriza: her movie, a restart movie, the attic's movie; the replay
        // won, the game's ending and the prolog.
        LossCase{7, "level7-lost.txt", 1, 6, "level7.txt"}),
    [](const testing::TestParamInfo<LossCase>& info) {
        return "Level" + std::to_string(info.param.level);
    });

// A script that was to lose its level and won it ends the run, as a winning script that misses.
TEST_F(LossesTest, ALevelWonByAScriptThatWasToLoseItEndsTheRun) {
    const fs::path won = SCRIPTS / "level0.txt";
    const ToolResult run = Play("state 14\nbutton 0\nwait 3\ntype abc\nkey enter\nwait 3\n"
                                "button 4\nwait 3\ncontrol 1052\nwait 2\ncontrol 1\nwait 5\n"
                                "button 7\nstate 1\nlose " +
                                    won.string() + "\nstate 7 " + LEVEL_TURNS + "\n",
                                {"-noMovies"});
    EXPECT_EQ(run.code, 3) << run.err;
    const std::string start = "tvek: test script: lose " + won.string() + ": level 0 not lost at ";
    const std::size_t at = run.err.find(start);
    ASSERT_NE(at, std::string::npos) << run.err;
    const std::string end = " s: won\n";
    ASSERT_GE(run.err.size(), end.size());
    EXPECT_EQ(run.err.substr(run.err.size() - end.size()), end) << run.err;
}

} // namespace
