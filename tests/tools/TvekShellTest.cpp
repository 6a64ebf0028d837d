// tvek-shell run as a person would: the menu bar, one dialog driven by keys, an options file.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test here starts this program as its own process and judges it by its output, exit code and
// files.
const std::string TOOL = TVEK_SHELL_TOOL;

// A plain substring search. Callers put line breaks into the wanted text to pin whole lines and
// their order: "\n1051 0\n" can't match inside a longer number.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Dumps the menus twice, first with no settings and then with seven levels reached, and compares
// fragments. The leading spaces belong to the match, since they show how deep an entry lies.
TEST(TvekShellTest, MenuDumpShowsTheMenusAsTheSettingsLeaveThem) {
    ScratchDirectory dir("tvek-shell-menus");
    const ToolResult plain = RunTool(TOOL, {"menu-dump"}, dir.path);
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_TRUE(Has(plain.out, "[ ] \"Options\"\n  [ ] 40179 \"Handicap...\"\n"));
    EXPECT_TRUE(Has(plain.out, "  [ ] 40111 \"Extras\"\n")) << "the resource as it stands";
    EXPECT_FALSE(Has(plain.out, "Triches")) << "no cheat switch";
    const ToolResult reached = RunTool(TOOL, {"menu-dump", "--levels", "7"}, dir.path);
    ASSERT_EQ(reached.code, 0) << reached.err;
    // The match runs over three entries, so it also proves that the grey ones come straight after
    // the last level reached.
    EXPECT_TRUE(Has(reached.out, "  [ ] 40109 \"The Attic\"\n  ---- 40196 (grey)\n  ---- 40127"))
        << reached.out;
    // Four spaces instead of two: the same level name again, one menu deeper.
    EXPECT_TRUE(Has(reached.out, "    [ ] 40150 \"The Attic\"\n    ---- 40161 (grey)\n"));
    EXPECT_TRUE(Has(reached.out, "  [ ] 40102 \"Les conduites de Dozovo \"\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "options")) << "nothing written";
}

// Drives dialogs by scripted keys, each run in a new process. The first run stores nothing, so the
// second starts from the same settings in the shared directory.
TEST(TvekShellTest, ADialogDrivenByKeysStoresItsChoice) {
    ScratchDirectory dir("tvek-shell-dialog");
    const ToolResult run = RunTool(TOOL,
                                   {"dialog", "123", "--keys", "click:1051,wait:2", "--screenshot",
                                    (dir.path / "handicap.png").string()},
                                   dir.path);
    ASSERT_EQ(run.code, 0) << run.err;
    // The count of 0 shows that the dialog was closed again as well as answered.
    EXPECT_TRUE(Has(run.out, "dialog 123 result 0\nopenDialogCount 0\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "\n1050 1\n1051 0\n")) << "left with Escape: nothing stored";
    RgbPicture picture;
    ASSERT_TRUE(ReadToolPng(dir.path / "handicap.png", picture));
    EXPECT_EQ(picture.width, 640);
    // The same choice, now ended by button 1: the result is 1 and the mark moves from 1050 to
    // 1051, with 1052 still 0.
    const ToolResult taken =
        RunTool(TOOL, {"dialog", "123", "--keys", "click:1051,click:1"}, dir.path);
    ASSERT_EQ(taken.code, 0) << taken.err;
    EXPECT_TRUE(Has(taken.out, "dialog 123 result 1\n"));
    EXPECT_TRUE(Has(taken.out, "\n1050 0\n1051 1\n1052 0\n"));
    // A space is typed before the name, yet the result is "Bob" without it.
    const ToolResult name =
        RunTool(TOOL, {"dialog", "126", "--keys", "type: ,type:Bob,key:enter"}, dir.path);
    ASSERT_EQ(name.code, 0) << name.err;
    EXPECT_TRUE(Has(name.out, "dialog 126 result 1\ngame name \"Bob\"\n")) << name.out;
    // Enter ends this dialog while wait:3 is still to come, so the moment for the screenshot never
    // arrives and the tool must fail.
    const ToolResult early = RunTool(
        TOOL, {"dialog", "112", "--keys", "key:enter,wait:3", "--screenshot", "x.png"}, dir.path);
    EXPECT_EQ(early.code, 1);
    EXPECT_EQ(early.err, "tvek-shell: the dialog ended before its keys did; no screenshot\n");
}

TEST(TvekShellTest, OptionsDumpDecodesAndJudgesTheFile) {
    ScratchDirectory dir("tvek-shell-options");
    // The index in this list is the file offset the dump prints: offset 6 holds 8 and offset 18
    // holds 18, as the lines checked below show. Moving a byte breaks those expectations.
    const std::vector<unsigned char> bytes = {1, 0,  0, 0, 1, 0, 8, 0, 6, 0, 7, 0, 0, 1, 0, 1, 1,
                                              0, 18, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // tool reads it.
    std::ofstream(dir.path / "options", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), 34);
    const ToolResult good = RunTool(TOOL, {"options-dump", "options"}, dir.path);
    ASSERT_EQ(good.code, 0) << good.err;
    EXPECT_TRUE(Has(good.out, " 6 1048 elevator button: 8\n"));
    EXPECT_TRUE(Has(good.out, "18 1039 music volume: 18\n"));
    EXPECT_TRUE(Has(good.out, "33 1052 handicap easy: 0\n34 bytes: valid\n"));
    // The length is given because the text holds zero bytes, at which a string write would stop.
    std::ofstream(dir.path / "short", std::ios::binary).write("\x01\x00\x00", 3);
    const ToolResult bad = RunTool(TOOL, {"options-dump", "short"}, dir.path);
    // A file of the wrong length is still decoded as far as it goes and is reported with exit code
    // 0; only a file that can't be read, as below, gives 1.
    ASSERT_EQ(bad.code, 0);
    EXPECT_TRUE(Has(bad.out, " 0 1030 textures all: 1\n"));
    EXPECT_TRUE(Has(bad.out, "3 bytes: not valid, the game uses its defaults\n"));
    const ToolResult none = RunTool(TOOL, {"options-dump", "absent"}, dir.path);
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "tvek-shell: cannot read absent\n");
}

// Walks the script for a lost level and for a won last one, and checks the printed path of states.
TEST(TvekShellTest, ScriptWalkPrintsTheStatesAndMovies) {
    ScratchDirectory dir("tvek-shell-walk");
    const ToolResult kitchen =
        RunTool(TOOL, {"script-walk", "--scene", "5", "--lose", "2"}, dir.path);
    ASSERT_EQ(kitchen.code, 0) << kitchen.err;
    // One long string, so the four steps must follow each other directly: after the loss the step
    // goes from 2 back to 0 and the states run 6, 4, 3. The random movie is printed without a
    // name, which keeps the output the same from run to run.
    EXPECT_TRUE(Has(kitchen.out,
                    "scene 5 step 2: state 1 play\n  the level ends: lost to Voziriza\n"
                    "scene 5 step 0: state 6 loss movie \"g_gnat\"\n"
                    "scene 5 step 0: state 4 restart movie (drawn at random)\n"
                    "scene 5 step 0: state 3 movie \"m_mom\"\n"))
        << kitchen.out;
    EXPECT_TRUE(Has(kitchen.out, "scene 5 step 5: state 12 next level: save\n"));
    const ToolResult attic = RunTool(TOOL, {"script-walk", "--scene", "7", "--win"}, dir.path);
    ASSERT_EQ(attic.code, 0) << attic.err;
    // Winning scene 7 leads to state 10, the end of the game, where scene 5 went on to state 12.
    EXPECT_TRUE(Has(attic.out, "scene 7 step 9: state 10 game finished"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "nothing written";
}

TEST(TvekShellTest, SavAndHiscoreDumps) {
    ScratchDirectory dir("tvek-shell-dumps");
    // Builds a save by hand: the name's length, 7, at offset 0 and the name from offset 2, so the
    // next field starts at 2 + 7 = 9 and the one after it at 13. The rest stays zero, which reads
    // as gameFinished 0.
    std::vector<char> sav(274, 0);
    sav[0] = 7;
    std::memcpy(&sav[2], "abc.sav", 7);
    sav[9] = 3;  // currentLevel
    sav[13] = 8; // lastLevelAchieved
    std::ofstream(dir.path / "abc.sav", std::ios::binary).write(sav.data(), 274);
    const ToolResult good = RunTool(TOOL, {"sav-dump", "abc.sav"}, dir.path);
    ASSERT_EQ(good.code, 0) << good.err;
    EXPECT_TRUE(Has(good.out, "274 bytes\ngameName \"abc.sav\"\ncurrentLevel 3\n"
                              "lastLevelAchieved 8\ngameFinished 0\n"))
        << good.out;
    // Only this byte changes from the good save, so the refusal can come from nothing else. The
    // message names the file on disk, not the "abc.sav" still stored inside.
    sav[9] = 9;
    std::ofstream(dir.path / "bad.sav", std::ios::binary).write(sav.data(), 274);
    const ToolResult bad = RunTool(TOOL, {"sav-dump", "bad.sav"}, dir.path);
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "tvek-shell: bad.sav: Bad value in saved game file: currentLevel\n");

    // Five bytes are too few for any entry, yet this is no error: the tables are listed as empty
    // and the exit code is 0, unlike the bad save above.
    std::ofstream(dir.path / "hiscore", std::ios::binary).write("short", 5);
    const ToolResult scores = RunTool(TOOL, {"hiscore-dump", "hiscore"}, dir.path);
    ASSERT_EQ(scores.code, 0) << scores.err;
    EXPECT_TRUE(Has(scores.out, "table 0 (level): 0 entries\n"));
    EXPECT_TRUE(Has(scores.out, "table 8 (whole game): 0 entries\n5 bytes\n"));
}

TEST(TvekShellTest, ScreenDrawsFromTheInstallTree) {
    ScratchDirectory dir("tvek-shell-screen");
    // The build's own tree, whatever registry the user has.
    const ToolEnvironment tree{{}, {std::string("TVEK_REGISTRY=") + TVEK_GAME_DIR + "/registry"}};
    const ToolResult run =
        RunTool(TOOL, {"screen", "cashout0", "--size", "320x240", "--screenshot", "shot.png"},
                dir.path, tree);
    ASSERT_EQ(run.code, 0) << run.err;
    RgbPicture picture;
    ASSERT_TRUE(ReadToolPng(dir.path / "shot.png", picture));
    // The width is exactly the size asked for, while the height is more than 240.
    EXPECT_EQ(picture.width, 320);
    EXPECT_GT(picture.height, 240) << "the menu strip above the picture";
}

// A tool never waits on a box: without an install tree the game's fatal message is printed and
// the tool ends (also on a real display, where the game would show its box).
TEST(TvekShellTest, ScreenNeverWaitsOnABox) {
    ScratchDirectory dir("tvek-shell-nobox");
    // The registry path names a file that was never made, so no install tree can be found through
    // it.
    const ToolEnvironment none{{}, {"TVEK_REGISTRY=" + (dir.path / "none").string()}};
    // Started with RunningTool so that the wait has a limit: a tool stuck on a box shows up as a
    // failure after 30 seconds instead of hanging the suite.
    RunningTool tool(TOOL, {"screen", "about0", "--screenshot", "shot.png"}, dir.path, none);
    ASSERT_TRUE(tool.Started());
    const ToolResult run = tool.Wait(std::chrono::seconds(30));
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_TRUE(Has(run.err, "Fatal error in Tolvek Bugs: ")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "shot.png"));
}

// A data file the tree lacks: the game's message, and the file named on the next line.
TEST(TvekShellTest, AMissingDataFileIsNamed) {
    ScratchDirectory dir("tvek-shell-missing");
    // These folders are only read, so links will do. Data must be a real copy: removing a file
    // through a link would take it out of the build's own tree.
    for (const char* folder : {"Control", "Assets", "Video", "help"})
        std::filesystem::create_directory_symlink(std::filesystem::path(TVEK_GAME_DIR) / folder,
                                                  dir.path / folder);
    std::filesystem::copy(std::filesystem::path(TVEK_GAME_DIR) / "Data", dir.path / "Data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(dir.path / "Exe");
    // A registry that points at the new Exe folder. The game's paths start with "../Data", so Exe
    // has to exist beside Data although it stays empty.
    std::ofstream(dir.path / "registry")
        << "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe=" << (dir.path / "Exe").string()
        << "\n[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n2=1\n";
    // remove returns false for a file that isn't there, so this also proves that the file was in
    // the tree before and that its loss causes the failure below.
    ASSERT_TRUE(std::filesystem::remove(dir.path / "Data/startup_startup.wmg"));
    const ToolEnvironment tree{{}, {"TVEK_REGISTRY=" + (dir.path / "registry").string()}};
    const ToolResult run =
        RunTool(TOOL, {"screen", "title", "--screenshot", "shot.png"}, dir.path, tree);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_TRUE(Has(run.err, "Fatal error in Tolvek Bugs: Unable to open file stream\n"
                             "cannot open ../Data/startup_startup.wmg: No such file or "
                             "directory\n"))
        << run.err;
}

} // namespace
