// The TVEK_SCRIPT step `play FILE` in the real program, headless, on a scratch install tree: the
// level script is read when the step runs, and a script that cannot be read or that misses its
// win ends the run with exit code 3 and a line naming what went wrong.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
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

    std::string Level(const std::string& name, const std::string& text) {
        const fs::path path = scratch.path / name;
        std::ofstream(path) << text;
        return path.string();
    }

    ToolResult Run(const std::string& script) {
        // Each run names a new game "abc".
        fs::remove(scratch.path / "Exe" / "abc.sav");
        std::ofstream(scratch.path / "script") << script;
        ToolEnvironment environment;
        environment.set = {"TVEK_REGISTRY=" + (scratch.path / "registry").string(),
                           "TVEK_SCRIPT=" + (scratch.path / "script").string(), "TVEK_SEED=7",
                           "TVEK_FRAME_MS=20"};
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

TEST_F(ScriptedPlayTest, APlayStepWithoutItsFileIsALineTheHookCannotRead) {
    const ToolResult run = Run("play\n");
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, "tvek: test script: line 1: cannot read \"play\"\n");
}

} // namespace
