// The game program as a player meets it, headless: each case runs the real program on a scratch
// install tree (its own Exe folder and registry, the build's data read through links), drives it
// with a script of input (TVEK_SCRIPT) and reads its trace (TVEK_TRACE), its exit code and the
// files it leaves.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string PROGRAM = TVEK_PROGRAM;
const fs::path GAME_DIR = TVEK_GAME_DIR;

// The trace's lines, without their "trace: ".
std::vector<std::string> TraceOf(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("trace: ", 0) == 0) lines.push_back(line.substr(7));
    return lines;
}

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() ? -1 : at - lines.begin();
}

class GameProgramTest : public testing::Test {
protected:
    GameProgramTest() : scratch("tvek-game") {
        // The tree's own folders are read through links, except those a case changes.
        for (const char* folder : {"Data", "Control", "Assets", "Video", "help"})
            fs::create_directory_symlink(GAME_DIR / folder, scratch.path / folder);
        fs::create_directory(scratch.path / "Exe");
        std::ofstream(scratch.path / "registry")
            << "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe="
            << (scratch.path / "Exe").string()
            << "\n[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n2=1\n";
    }

    // A real copy of one folder of the tree, for a case to change.
    fs::path CopyFolder(const char* folder) {
        fs::remove(scratch.path / folder);
        fs::copy(GAME_DIR / folder, scratch.path / folder, fs::copy_options::recursive);
        return scratch.path / folder;
    }

    // Runs the program from the scratch tree's Exe with the script; killed after the limit.
    ToolResult Run(const std::string& script, std::vector<std::string> args = {},
                   std::chrono::seconds limit = std::chrono::seconds(60)) {
        std::ofstream(scratch.path / "script") << script;
        ToolEnvironment environment;
        environment.set = {"TVEK_REGISTRY=" + (scratch.path / "registry").string(),
                           "TVEK_SCRIPT=" + (scratch.path / "script").string(), "TVEK_TRACE=1",
                           "TVEK_SEED=7", "TVEK_FRAME_MS=20"};
        RunningTool tool(PROGRAM, std::move(args), scratch.path / "Exe", environment);
        EXPECT_TRUE(tool.Started());
        return tool.Wait(limit);
    }

    fs::path Exe() const { return scratch.path / "Exe"; }

    ScratchDirectory scratch;
};

TEST_F(GameProgramTest, TheLogoPlaysAndAKeyGoesToTheTitle) {
    const ToolResult run = Run("state 3\n"
                               "wait 5\n"
                               "key space\n"
                               "state 14\n"
                               "button 2\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = TraceOf(run.err);
    const std::ptrdiff_t movie = IndexOf(trace, "movie m_logo");
    const std::ptrdiff_t title = IndexOf(trace, "state 14 start screen");
    EXPECT_EQ(IndexOf(trace, "state 3 movie"), 1) << run.err;
    EXPECT_GT(movie, 1) << run.err;
    EXPECT_GT(title, movie) << run.err;
    EXPECT_EQ(trace.back(), "exit 0");
    EXPECT_TRUE(fs::exists(Exe() / "options"));
}

TEST_F(GameProgramTest, ANewGamePlayedPausedAndQuitWithoutMovies) {
    const ToolResult run = Run("state 14\n"
                               "button 0\n" // Nouveau: the game's name
                               "wait 3\n"
                               "type abc\n"
                               "key enter\n"
                               "wait 3\n"
                               "key enter\n" // Jouer
                               "state 1\n"
                               "wait 5\n"
                               "key escape\n"
                               "state 2\n"
                               "menu 40093\n" // Quitter
                               "wait 3\n"
                               "key enter\n",
                               {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = TraceOf(run.err);
    EXPECT_EQ(Matching(trace, "state "),
              (std::vector<std::string>{"state 3 movie", "state 14 start screen", "state 3 movie",
                                        "state 15 level map", "state 1 play", "state 2 paused"}))
        << run.err;
    EXPECT_TRUE(Matching(trace, "movie ").empty()) << "-noMovies plays none";
    const std::ptrdiff_t hiscore = IndexOf(trace, "write hiscore");
    const std::ptrdiff_t options = IndexOf(trace, "write options");
    EXPECT_GE(hiscore, 0) << run.err;
    EXPECT_GT(options, hiscore) << "\"hiscore\" first, then \"options\"";
    EXPECT_EQ(trace.back(), "exit 0");
    EXPECT_TRUE(fs::exists(Exe() / "abc.sav"));
    EXPECT_TRUE(fs::exists(Exe() / "hiscore"));
    EXPECT_TRUE(fs::exists(Exe() / "options"));
}

// A menu opened during play pauses the game; the first paused turn posts the menu's message again,
// once, and the menu opens over the paused picture. A later pause without a menu posts nothing.
TEST_F(GameProgramTest, AMenuOpenedDuringPlayPausesAndOpensOnce) {
    const ToolResult run = Run("state 14\nbutton 0\nwait 3\ntype abc\nkey enter\nwait 3\n"
                               "key enter\n"
                               "state 1\n"
                               "menubar\n"
                               "state 2\n"
                               "wait 5\n"
                               "key escape\n" // the menu closes
                               "wait 3\n"
                               "click 300 200\n" // a click in the picture resumes
                               "state 1\n"
                               "key escape\n" // a pause of its own
                               "state 2\n"
                               "wait 5\n"
                               "menu 40093\nwait 3\nkey enter\n",
                               {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = TraceOf(run.err);
    EXPECT_EQ(Matching(trace, "menu message posted again").size(), 1u) << run.err;
    EXPECT_EQ(Matching(trace, "menu opened").size(), 1u) << run.err;
    EXPECT_EQ(Matching(trace, "state "),
              (std::vector<std::string>{"state 3 movie", "state 14 start screen", "state 3 movie",
                                        "state 15 level map", "state 1 play", "state 2 paused",
                                        "state 1 play", "state 2 paused"}))
        << run.err;
}

// The close box asks first, except while the window is minimised.
TEST_F(GameProgramTest, TheCloseBoxAsksUnlessMinimised) {
    struct Case {
        const char* name;
        const char* script;
        bool asked;
    };
    const Case cases[] = {
        {"minimised", "state 14\nminimize\nclose\n", false},
        {"asked, cancelled, then quit", "state 14\nclose\nwait 3\nkey escape\nwait 3\nbutton 2\n",
         true},
        {"asked and confirmed", "state 14\nclose\nwait 3\nkey enter\n", true},
    };
    for (const Case& c : cases) {
        const ToolResult run = Run(c.script, {"-noMovies"}, std::chrono::seconds(30));
        EXPECT_EQ(run.code, 0) << c.name << "\n" << run.err;
        const std::vector<std::string> trace = TraceOf(run.err);
        EXPECT_EQ(!Matching(trace, "dialog 129").empty(), c.asked) << c.name << "\n" << run.err;
        EXPECT_EQ(trace.back(), "exit 0") << c.name;
    }
}

TEST_F(GameProgramTest, AMissingMovieIsFatal) {
    const fs::path video = CopyFolder("Video");
    ASSERT_TRUE(fs::remove(video / "m_logo.smk"));
    const ToolResult run = Run("state 14\nbutton 2\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Fatal error in Tolvek Bugs: Unable to open Video file.  Please make "
                           "sure the Tolvek Bug CD is in the drive.\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(Matching(TraceOf(run.err), "exit").empty()) << "no orderly exit";
}

TEST_F(GameProgramTest, ADamagedBaseDataFileIsFatal) {
    const fs::path data = CopyFolder("Data");
    std::ofstream(data / "ic_pause_ic_pause.wmg", std::ios::binary | std::ios::trunc) << "TVK";
    const ToolResult run = Run("state 14\nbutton 2\n", {"-noMovies"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Fatal error in Tolvek Bugs: File error: End of file reached.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(IndexOf(TraceOf(run.err), "started"), -1) << "before the loop";
}

TEST_F(GameProgramTest, ABadVolumeTableIsFatalAtStartUp) {
    // Every slot out of range, in a stored container: 92 floats of 1.5.
    std::vector<std::uint8_t> bytes = {0x50, 0xBF, 0, 0x70, 1, 0, 0, 0x70, 1, 0, 0};
    for (int slot = 0; slot < 92; ++slot)
        bytes.insert(bytes.end(), {0x00, 0x00, 0xC0, 0x3F});
    const fs::path control = CopyFolder("Control");
    std::ofstream(control / "volume.con", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Before the first screen, and before any sound plays.
    const ToolResult run = Run("state 14\nbutton 2\n", {"-noMovies"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Fatal error in Tolvek Bugs: bad power factor in Sound definition: 1.5\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(IndexOf(TraceOf(run.err), "started"), -1) << "before the loop";
    EXPECT_TRUE(Matching(TraceOf(run.err), "sound").empty()) << run.err;
}

TEST_F(GameProgramTest, WithoutADisplayTheGameSaysSoAndEnds) {
    ToolEnvironment environment;
    environment.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    environment.set = {"TVEK_REGISTRY=" + (scratch.path / "registry").string(), "TVEK_TRACE=1"};
    const ToolResult run = RunTool(PROGRAM, {}, Exe(), environment);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(
        run.err,
        "Fatal error in Tolvek Bugs: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
}

TEST_F(GameProgramTest, AScriptTheProgramCannotReadEndsIt) {
    const ToolResult run = Run("jump 3\n");
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, "tvek: test script: line 1: cannot read \"jump 3\"\n");
}

} // namespace
