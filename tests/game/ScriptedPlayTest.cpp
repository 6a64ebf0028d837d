// The TVEK_SCRIPT step `play FILE` in the real program, headless, on a scratch install tree: the
// level script is read when the step runs, and a script that cannot be read or that misses its
// win ends the run with exit code 3 and a line naming what went wrong.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string PROGRAM = TVEK_PROGRAM;
const fs::path GAME_DIR = TVEK_GAME_DIR;

// From the title to the garage in play, through the name dialog, without movies; the script's
// steps after it are on line 9.
const char* const TO_PLAY = "state 14\nbutton 0\nwait 3\ntype abc\nkey enter\nwait 3\n"
                            "key enter\nstate 1\n";

class ScriptedPlayTest : public testing::Test {
protected:
    ScriptedPlayTest() : scratch("tvek-play") {
        for (const char* folder : {"Data", "Control", "Assets", "Video", "help"})
            fs::create_directory_symlink(GAME_DIR / folder, scratch.path / folder);
        fs::create_directory(scratch.path / "Exe");
        std::ofstream(scratch.path / "registry")
            << "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe="
            << (scratch.path / "Exe").string()
            << "\n[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n2=1\n";
    }

    // The tree's assets with the control files given put in place of the tree's.
    void ReplaceControlFiles(const std::vector<std::pair<std::string, fs::path>>& files) {
        const fs::path assets = scratch.path / "Assets";
        fs::remove(assets);
        fs::create_directory(assets);
        for (const fs::directory_entry& entry : fs::directory_iterator(GAME_DIR / "Assets"))
            if (entry.path().filename() != "ControlFiles")
                fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        fs::create_directory(assets / "ControlFiles");
        for (const fs::directory_entry& entry :
             fs::directory_iterator(GAME_DIR / "Assets" / "ControlFiles"))
            fs::create_symlink(entry.path(), assets / "ControlFiles" / entry.path().filename());
        for (const auto& [name, from] : files) {
            fs::remove(assets / "ControlFiles" / name);
            fs::copy_file(from, assets / "ControlFiles" / name);
        }
    }

    std::string Level(const std::string& name, const std::string& text) {
        const fs::path path = scratch.path / name;
        std::ofstream(path) << text;
        return path.string();
    }

    ToolResult Run(const std::string& script, bool trace = false) {
        // Each run names a new game "abc".
        fs::remove(scratch.path / "Exe" / "abc.sav");
        std::ofstream(scratch.path / "script") << script;
        ToolEnvironment environment;
        environment.set = {"TVEK_REGISTRY=" + (scratch.path / "registry").string(),
                           "TVEK_SCRIPT=" + (scratch.path / "script").string(), "TVEK_SEED=7",
                           "TVEK_FRAME_MS=20"};
        if (trace) environment.set.push_back("TVEK_TRACE=1");
        RunningTool tool(PROGRAM, {"-noMovies"}, scratch.path / "Exe", environment);
        EXPECT_TRUE(tool.Started());
        return tool.Wait(std::chrono::seconds(120));
    }

    ScratchDirectory scratch;
};

TEST_F(ScriptedPlayTest, AScriptThatCannotBeReadEndsTheRunAtItsStep) {
    const std::string bad = Level("bad.txt", "wait 1\njump 3\n");
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {bad, "line 9: " + bad + ":2: unknown command 'jump'"},
        {(scratch.path / "none.txt").string(),
         "line 9: " + (scratch.path / "none.txt").string() + ": cannot read"},
    };
    for (const auto& c : cases) {
        const ToolResult run = Run(std::string(TO_PLAY) + "play " + c.file + "\n");
        EXPECT_EQ(run.code, 3) << run.err;
        EXPECT_EQ(run.err, "tvek: test script: " + c.message + "\n");
    }
}

// The garage of the pilot's own test (five nuts, the nid's door): won by its script, the game
// goes on to the score screen with the player's input back; a script that misses ends the run.
TEST_F(ScriptedPlayTest, TheGarageIsWonByItsScriptOrTheRunEndsNamingTheMiss) {
    const fs::path fixtures = fs::path(TVEK_TEST_FIXTURES_DIR) / "play";
    ReplaceControlFiles({{"sc_garage.txt", fixtures / "pilot_garage_layout.txt"},
                         {"dr_garage.txt", fixtures / "pilot_garage_waves.txt"}});
    // The level takes longer than one `state` step waits.
    const std::string LEVEL_TURNS = "wait 2900\nwait 2900\nwait 2900\n";
    const std::string won = (fixtures / "pilot_garage.txt").string();
    // The score screen stays until a key: the run ends on a state that never comes.
    const ToolResult win =
        Run(std::string(TO_PLAY) + "play " + won + "\n" + LEVEL_TURNS + "state 7\nstate 0\n", true);
    EXPECT_EQ(win.code, 3) << win.err;
    EXPECT_NE(win.err.find("tvek: test script: line 14: state 0 not reached (state 7)\n"),
              std::string::npos)
        << win.err;
    std::string states;
    for (std::size_t at = win.err.find("trace: state "); at != std::string::npos;
         at = win.err.find("trace: state ", at + 1))
        states += win.err.substr(at + 13, win.err.find('\n', at) - at - 13) + "; ";
    EXPECT_EQ(states, "3 movie; 14 start screen; 3 movie; 15 level map; 1 play; 7 level score; ")
        << win.err;

    const std::string missed = Level("missed.txt", "fly Food1 4\nuntil letter 99 2\n");
    const ToolResult miss =
        Run(std::string(TO_PLAY) + "play " + missed + "\n" + LEVEL_TURNS + "state 7\n");
    EXPECT_EQ(miss.code, 3);
    const std::string start = "tvek: test script: play " + missed + ": level 0 not won at ";
    const std::string end = " s: " + missed + ":2: `until letter 99 2` not done after 2 s\n";
    EXPECT_EQ(miss.err.rfind(start, 0), 0u) << miss.err;
    ASSERT_GE(miss.err.size(), end.size());
    EXPECT_EQ(miss.err.substr(miss.err.size() - end.size()), end) << miss.err;
}

// The step `cue N [T]` waits for the N-th `cue` line the level script flying the hero passes; a
// cue not passed within its turns, or with no level script playing, ends the run naming it.
TEST_F(ScriptedPlayTest, ACueStepWaitsForTheLevelScriptsCue) {
    // Two cues, a second of game time and two more seconds (50 and 100 turns) after the intro.
    const std::string play = "play " + Level("cues.txt", "wait 1\ncue\nwait 2\ncue\nwait 100\n");
    const struct {
        std::string steps;
        std::string message;
    } cases[] = {
        {play + "\ncue 1\ncue 2 50\n", "line 11: cue 2 not reached (1 passed)"},
        {play + "\ncue 2\ncue 3 200\n", "line 11: cue 3 not reached (2 passed)"},
        {"cue 1\n", "line 9: cue 1: no level script playing"},
        {"cue 0\n", "line 9: cannot read \"cue 0\""},
    };
    for (const auto& c : cases) {
        const ToolResult run = Run(std::string(TO_PLAY) + c.steps);
        EXPECT_EQ(run.code, 3) << c.steps;
        EXPECT_EQ(run.err, "tvek: test script: " + c.message + "\n") << c.steps;
    }
}

// A level script's limits run on the game's clock, not the wall's: a machine so busy that the
// hero's intro takes more than a minute of real time still flies its level. Here the program is
// held that long in the intro by a step that writes its picture into a pipe nobody reads yet.
TEST_F(ScriptedPlayTest, TheIntroIsTimedOnTheGamesClock) {
    const fs::path pipe = scratch.path / "held.ppm";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The level map is held 125 turns, then the intro's ticks begin: the picture falls in them.
    std::ofstream(scratch.path / "script")
        << TO_PLAY << "play " << Level("cue.txt", "cue\nwait 1\n") << "\nwait 140\npicture "
        << pipe.string() << "\ncue 1\nkey escape\nstate 2\nmenu 40093\nwait 3\nkey enter\n";
    ToolEnvironment environment;
    environment.set = {"TVEK_REGISTRY=" + (scratch.path / "registry").string(),
                       "TVEK_SCRIPT=" + (scratch.path / "script").string(), "TVEK_SEED=7",
                       "TVEK_FRAME_MS=20", "TVEK_TRACE=1"};
    RunningTool tool(PROGRAM, {"-noMovies"}, scratch.path / "Exe", environment);
    ASSERT_TRUE(tool.Started());
    std::this_thread::sleep_for(std::chrono::seconds(61));
    std::ifstream held(pipe, std::ios::binary); // lets the program go on
    const std::string picture((std::istreambuf_iterator<char>(held)), {});
    EXPECT_EQ(picture.rfind("P6\n", 0), 0u);
    const ToolResult run = tool.Wait(std::chrono::seconds(120));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("not won"), std::string::npos) << run.err;
}

TEST_F(ScriptedPlayTest, APlayStepWithoutItsFileIsALineTheHookCannotRead) {
    const ToolResult run = Run("play\n");
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, "tvek: test script: line 1: cannot read \"play\"\n");
}

} // namespace
