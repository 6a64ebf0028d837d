// The whole game as a player plays it, in the real program on a scratch install tree: a new game
// "abc" from the logo and the title, then each level from its movie and its map, played by the
// rules (tests/fixtures/play/levelN.txt flying the hero through the stand-in joystick), its score
// screen, its high scores and the save; after the attic its last movie, the scores, the whole
// game's high scores, the credits, the last movie and the way back to the prolog. The test reads
// what a player or a file would show: the trace of the states and movies, the saved game, the
// high-score file and the menu's Extras item.
#include "SavedGameFile.h"
#include "ToolRun.h"
#include "WholeGameScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace whole_game;

const std::string PROGRAM = TVEK_PROGRAM;
const fs::path GAME_DIR = TVEK_GAME_DIR;
const fs::path SCRIPTS = fs::path(TVEK_FIXTURES) / "play";

// The levels the run wins, from the garage on. Eight is the whole game, with its ending; fewer
// ends the run in the play of the next level.
constexpr int LEVELS_WON = 8;

// The first movie of each level's script (the garage's first is the logo, then its prolog).
const char* const LEVEL_MOVIES[8] = {"m_prolog", "m_dozovo", "m_end1",  "m_dad",
                                     "m_davur",  "m_mom",    "m_stink", "m_end2"};

// The game saved at the attic loaded from the title ("Charger"), its movie and map, then a few
// seconds of play ended won by the programmers' "Eliminer Roriro" (the program started with their
// switch).
std::string AtticWonByTheCheatScript(const RunKind& kind) {
    return SkipMovie(kind) +
           "state 14\nbutton 1\nwait 3\ncontrol 100\nwait 2\ncontrol 1\nwait 3\n" +
           SkipMovie(kind) + "state 1\nwait 200\nmenu 40089\n";
}

// The trace of the game's ending, from the attic's play won: its last movie, the scores, the
// credits, the last movie, the save, and the prolog, the map and play again.
void AddEndingTrace(const RunKind& kind, std::vector<std::string>& trace) {
    const auto movie = [&](const char* name) {
        trace.push_back("state 3 movie");
        if (kind.movies) trace.push_back(std::string("movie ") + name);
    };
    movie("m_end3");
    trace.insert(trace.end(), {"state 7 level score", "state 8 level high scores",
                               "state 9 cumulative high scores"});
    movie("m_credit");
    if (kind.movies) trace.push_back("movie m_out");
    trace.insert(trace.end(), {"state 10 game finished", "write abc.sav"});
    movie(LEVEL_MOVIES[0]);
    trace.insert(trace.end(), {"state 15 level map", "state 1 play"});
}

// The trace the run must leave: its states, movies, saves of "abc.sav" and the item read.
std::vector<std::string> ExpectedTrace(const RunKind& kind, int levels) {
    std::vector<std::string> trace;
    const auto movie = [&](const char* name) {
        trace.push_back("state 3 movie");
        if (kind.movies) trace.push_back(std::string("movie ") + name);
    };
    const auto level = [&](const char* name) {
        movie(name);
        trace.insert(trace.end(), {"state 15 level map", "state 1 play"});
    };
    movie("m_logo");
    trace.insert(trace.end(), {"state 14 start screen", "write abc.sav"});
    for (int l = 0; l < std::min(levels, 7); ++l) {
        level(LEVEL_MOVIES[l]);
        trace.insert(trace.end(), {"state 7 level score", "state 8 level high scores",
                                   "state 12 next level", "write abc.sav"});
    }
    level(LEVEL_MOVIES[std::min(levels, 7)]);
    if (levels == 8) AddEndingTrace(kind, trace);
    trace.insert(trace.end(),
                 {"state 2 paused", levels == 8 ? "item 40111 enabled" : "item 40111 absent"});
    return trace;
}

std::vector<std::string> TraceOf(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("trace: ", 0) != 0) continue;
        line.erase(0, 7);
        for (const char* start : {"state ", "movie ", "write abc.sav", "item "})
            if (line.rfind(start, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// The entries of "hiscore" that name "abc.sav", by table (8 the whole game's), as tvek-shell
// prints them.
std::vector<std::vector<std::string>> ScoresOfAbc(const fs::path& exe) {
    const ToolResult scores = RunTool(TVEK_SHELL_TOOL, {"hiscore-dump", "hiscore"}, exe);
    EXPECT_EQ(scores.code, 0) << scores.err;
    std::vector<std::vector<std::string>> byTable(9);
    std::istringstream tables(scores.out);
    int table = -1;
    for (std::string line; std::getline(tables, line);) {
        if (line.rfind("table ", 0) == 0) table = std::stoi(line.substr(6));
        if (table >= 0 && table < 9 && line.find("\"abc.sav\"") != std::string::npos)
            byTable[static_cast<std::size_t>(table)].push_back(line);
    }
    return byTable;
}

class WholeGameTest : public testing::Test {
protected:
    WholeGameTest() : scratch("tvek-whole-game") { MakeScratchTree(scratch.path, GAME_DIR); }

    ToolResult Play(const RunKind& kind, const fs::path& shots = {}) {
        return Run(kind, GameScript(kind, LEVELS_WON, SCRIPTS, shots));
    }

    ToolResult Run(const RunKind& kind, const std::string& script,
                   const std::vector<std::string>& switches = {}) {
        std::ofstream(scratch.path / "script") << script;
        ToolEnvironment environment;
        environment.set = RunEnvironment(scratch.path, kind);
        std::vector<std::string> arguments = switches;
        if (!kind.movies) arguments.push_back("-noMovies");
        RunningTool tool(PROGRAM, arguments, scratch.path / "Exe", environment);
        EXPECT_TRUE(tool.Started());
        return tool.Wait(std::chrono::minutes(12));
    }

    // "abc.sav" at the attic: seven levels won in 60 s each with 3 robot bugs, 1 life lost, 1 zap
    // and 2 zings gained; 3 lives, a zing and a zap at the start of every level. No high scores.
    void WriteGameAtTheAttic() {
        SavedGame saved;
        saved.name = "abc.sav";
        saved.currentLevel = saved.lastLevelAchieved = 7;
        for (int level = 0; level < 8; ++level) {
            saved.lives[level] = 3;
            saved.zings[level] = saved.zaps[level] = 1;
            if (level == 7) continue;
            saved.livesLost[level] = 1;
            saved.zingsGained[level] = 2;
            saved.zapsGained[level] = 1;
            saved.seconds[level] = 60.0f;
            saved.robobugs[level] = 3;
        }
        fs::remove(scratch.path / "Exe" / "hiscore");
        WriteSavedGame(scratch.path / "Exe" / "abc.sav", saved);
    }

    // The run's trace, saved game and high scores, as the whole game leaves them.
    void ExpectPlayedThrough(const RunKind& kind, const ToolResult& run) {
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(TraceOf(run.err), ExpectedTrace(kind, LEVELS_WON)) << run.err;

        SavedGame game;
        ASSERT_TRUE(ReadSavedGame(scratch.path / "Exe" / "abc.sav", game));
        EXPECT_EQ(game.name, "abc.sav");
        EXPECT_EQ(game.currentLevel, LEVELS_WON % 8);
        EXPECT_EQ(game.lastLevelAchieved, LEVELS_WON);
        EXPECT_EQ(game.finished, LEVELS_WON == 8 ? 1 : 0);
        for (int level = 0; level < 8; ++level) {
            if (level < LEVELS_WON) {
                EXPECT_GT(game.seconds[level], 10.0f) << "the play of level " << level;
                EXPECT_LT(game.seconds[level], 600.0f) << "level " << level;
            } else {
                EXPECT_EQ(game.seconds[level], 0.0f) << "level " << level << " was not won";
            }
        }

        const ToolResult scores =
            RunTool(TVEK_SHELL_TOOL, {"hiscore-dump", "hiscore"}, scratch.path / "Exe");
        ASSERT_EQ(scores.code, 0) << scores.err;
        std::istringstream tables(scores.out);
        int table = -1, entries = 0;
        std::vector<int> byTable(9, 0);
        for (std::string line; std::getline(tables, line);) {
            if (line.rfind("table ", 0) == 0) table = std::stoi(line.substr(6));
            if (table >= 0 && line.find("\"abc.sav\"") != std::string::npos) {
                ++byTable[static_cast<std::size_t>(table)];
                ++entries;
            }
        }
        for (int level = 0; level < 8; ++level)
            EXPECT_EQ(byTable[static_cast<std::size_t>(level)], level < LEVELS_WON ? 1 : 0)
                << "table " << level << "\n"
                << scores.out;
        EXPECT_EQ(byTable[8], LEVELS_WON) << "a whole-game score after each level\n" << scores.out;
    }

    ScratchDirectory scratch;
};

TEST_F(WholeGameTest, PlayedThroughWithoutMovies) {
    const RunKind kind{false, false};
    ExpectPlayedThrough(kind, Play(kind));
}

TEST_F(WholeGameTest, PlayedThroughWithTheMovies) {
    const RunKind kind{true, false};
    ExpectPlayedThrough(kind, Play(kind));
}

// The ending alone, from a game saved at the attic and loaded from the title ("Charger"): the
// attic is ended won by the programmers' "Eliminer Roriro" (the game started with its switch),
// since winning it by the rules takes minutes of play that the whole-game run already spends.
// After its last movie and the scores, the cumulative table takes the whole game's score (the
// saved levels' statistics and the attic's summed), the credits and the last movie play, the
// game is saved finished, back at the garage with nothing in hand, and "Extras" is enabled.
TEST_F(WholeGameTest, TheEndingFromAGameSavedAtTheAttic) {
    for (const bool movies : {false, true}) {
        SCOPED_TRACE(movies ? "with the movies" : "without movies");
        const RunKind kind{movies, false};
        WriteGameAtTheAttic();
        const fs::path exe = scratch.path / "Exe";
        const std::string script =
            AtticWonByTheCheatScript(kind) + LevelEndScript(kind, 7) + QuitInPlayScript(kind);
        const ToolResult run = Run(kind, script, {"-hushTheMoth!"});
        ASSERT_EQ(run.code, 0) << run.err;

        std::vector<std::string> trace;
        if (movies)
            trace = {"state 3 movie", "movie m_logo"};
        else
            trace = {"state 3 movie"};
        trace.push_back("state 14 start screen");
        trace.push_back("state 3 movie");
        if (movies) trace.push_back("movie m_end2");
        // The cheat comes through the menu, which pauses play.
        trace.insert(trace.end(),
                     {"state 15 level map", "state 1 play", "state 2 paused", "state 1 play"});
        AddEndingTrace(kind, trace);
        trace.insert(trace.end(), {"state 2 paused", "item 40111 enabled"});
        EXPECT_EQ(TraceOf(run.err), trace) << run.err;

        SavedGame game;
        ASSERT_TRUE(ReadSavedGame(exe / "abc.sav", game));
        EXPECT_EQ(game.name, "abc.sav");
        EXPECT_EQ(game.currentLevel, 0);
        EXPECT_EQ(game.lastLevelAchieved, 8);
        EXPECT_EQ(game.finished, 1);
        EXPECT_EQ(game.lives[0], 0);
        EXPECT_EQ(game.zings[0], 0);
        EXPECT_EQ(game.zaps[0], 0);
        EXPECT_GT(game.seconds[7], 0.0f) << "the attic's play";
        EXPECT_LT(game.seconds[7], 60.0f);
        EXPECT_EQ(game.livesLost[7], 0);
        for (int level = 0; level < 7; ++level) {
            EXPECT_EQ(game.seconds[level], 60.0f) << level;
            EXPECT_EQ(game.robobugs[level], 3) << level;
        }

        const std::vector<std::vector<std::string>> scores = ScoresOfAbc(exe);
        for (int table = 0; table < 7; ++table)
            EXPECT_TRUE(scores[static_cast<std::size_t>(table)].empty()) << table;
        ASSERT_EQ(scores[7].size(), 1u);
        ASSERT_EQ(scores[8].size(), 1u);
        // The whole game's entry: seven levels of 60 s and 3 robot bugs, 1 life lost, 1 zap and
        // 2 zings gained each, and the attic's play.
        char total[128];
        std::snprintf(total, sizeof total, "(%g s) robobugs %d lives lost %d zaps %d zings %d",
                      static_cast<double>(7 * 60.0f + game.seconds[7]), 21 + game.robobugs[7],
                      7 + game.livesLost[7], 7 + game.zapsGained[7], 14 + game.zingsGained[7]);
        EXPECT_NE(scores[8][0].find(total), std::string::npos) << scores[8][0] << "\n" << total;
    }
}

// The close box on each of the ending's score screens asks whether to quit (dialog 129): Escape
// answers no and the screen stays, Enter then quits at once, the game unsaved.
TEST_F(WholeGameTest, TheEndingsScoreScreensAskBeforeQuitting) {
    const RunKind kind{false, false};
    const struct {
        int state;
        const char* name;
        const char* before; // from the level score screen to this one
    } screens[] = {
        {7, "level score", ""},
        {8, "level high scores", "wait 3\nkey c\nstate 8\n"},
        {9, "cumulative high scores", "wait 3\nkey c\nstate 8\nwait 3\nkey c\nstate 9\n"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        WriteGameAtTheAttic();
        const std::string script = AtticWonByTheCheatScript(kind) + "state 7 " + LEVEL_TURNS +
                                   "\n" + screen.before +
                                   "wait 3\nclose\nwait 3\nkey escape\nwait 5\nclose\nwait 3\n"
                                   "key enter\n";
        const ToolResult run = Run(kind, script, {"-hushTheMoth!"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> trace = TraceOf(run.err);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), "state " + std::to_string(screen.state) + " " + screen.name)
            << run.err;
        std::size_t asked = 0;
        for (std::size_t at = run.err.find("trace: dialog 129\n"); at != std::string::npos;
             at = run.err.find("trace: dialog 129\n", at + 1))
            ++asked;
        EXPECT_EQ(asked, 2u) << run.err;
        EXPECT_EQ(run.err.find("trace: write abc.sav"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("trace: exit 0\n"), std::string::npos) << run.err;
    }
}

// The same in a window, with a screenshot in each level, kept in the build's tests/game/shots
// folder for a person to look at: each shows its room, the head-up digits and the level's
// characters, taken at the first cue of the level's script.
TEST_F(WholeGameTest, PlayedThroughInAWindow) {
    const fs::path shots = fs::path(TVEK_SHOTS_DIR) / "whole-game";
    fs::create_directories(shots);
    const RunKind kind{false, true};
    ExpectPlayedThrough(kind, Play(kind, shots));
    std::vector<RgbPicture> pictures;
    for (int level = 0; level < LEVELS_WON; ++level) {
        RgbPicture picture;
        ASSERT_TRUE(ReadToolPng(shots / ("level" + std::to_string(level) + ".png"), picture))
            << level;
        EXPECT_EQ(picture.width, 640) << level;
        EXPECT_EQ(picture.height, 480) << level;
        for (const RgbPicture& earlier : pictures)
            EXPECT_NE(picture.rgb, earlier.rgb) << "level " << level << " shows a room of its own";
        pictures.push_back(std::move(picture));
    }
}

} // namespace
