// The game program as a player meets it, headless: each case runs the real program on a scratch
// install tree (its own Exe folder and registry, the build's data read through links), drives it
// with a script of input (TVEK_SCRIPT) and reads its trace (TVEK_TRACE), its exit code and the
// files it leaves.
#include "ToolRun.h"
#include "platform/process/InstanceLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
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

// A picture the script's "picture" step wrote: 8-bit RGB pixels, packed.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Shot&) const = default;
    // The share of pixels that are not black, and how many colours there are.
    double Lit() const {
        return pixels.empty() ? 0.0
                              : static_cast<double>(std::count_if(pixels.begin(), pixels.end(),
                                                                  [](auto p) { return p != 0; })) /
                                    static_cast<double>(pixels.size());
    }
    std::size_t Colours() const {
        std::vector<std::uint32_t> sorted = pixels;
        std::sort(sorted.begin(), sorted.end());
        return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }
};

Shot ReadShot(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Shot shot;
    int top = 0;
    in >> magic >> shot.width >> shot.height >> top;
    in.get();
    EXPECT_EQ(magic, "P6") << path;
    for (int i = 0; in && i < shot.width * shot.height; ++i) {
        unsigned char rgb[3] = {};
        in.read(reinterpret_cast<char*>(rgb), 3);
        shot.pixels.push_back(static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
    }
    EXPECT_EQ(shot.pixels.size(), static_cast<std::size_t>(shot.width * shot.height)) << path;
    return shot;
}

// From the title to the garage in play, through the name dialog, without movies.
const char* const TO_PLAY = "state 14\nbutton 0\nwait 3\ntype abc\nkey enter\nwait 3\n"
                            "key enter\nstate 1\n";
const char* const QUIT_PAUSED = "menu 40093\nwait 3\nkey enter\n";
// To the title's second row through the name dialog, with the game windowed at 320 x 240 from
// the screen settings (the title's button 5): Jouer is then button 7.
const char* const TO_TITLE_WINDOWED =
    "state 14\nbutton 0\nwait 3\ntype abc\nkey enter\nwait 3\nbutton 5\nwait 3\n"
    "control 1010\nwait 2\ncontrol 1018\nwait 2\ncontrol 1\nwait 10\n";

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
    // The window's present path comes first, then the start and the logo.
    EXPECT_EQ(trace[0].rfind("present: software renderer", 0), 0u) << run.err;
    EXPECT_EQ(IndexOf(trace, "state 3 movie"), 2) << run.err;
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
    // The bar's press, and the quit command's menu at the end.
    EXPECT_EQ(Matching(trace, "menu opened").size(), 2u) << run.err;
    EXPECT_EQ(Matching(trace, "state "),
              (std::vector<std::string>{"state 3 movie", "state 14 start screen", "state 3 movie",
                                        "state 15 level map", "state 1 play", "state 2 paused",
                                        "state 1 play", "state 2 paused"}))
        << run.err;
}

// With the three switches the cheat menus are there: greyed on the title screen; in play, chosen
// from the menu that paused the game, the small menus' commands leave it paused, while a
// programmers' command resumes play.
TEST_F(GameProgramTest, TheCheatMenusRunWithTheirSwitches) {
    const ToolResult run = Run("state 14\nitem 40193\nitem 40138\nwait 3\nbutton 0\nwait 3\n"
                               "type abc\nkey enter\nwait 3\nkey enter\nstate 1\n"
                               "menu 40189\nwait 5\nmenu 40138\nwait 10\n"
                               "key escape\nstate 2\n" +
                                   std::string(QUIT_PAUSED),
                               {"-noMovies", "CobaltOwl!", "TumbleKit!", "-hushTheMoth!"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> seen;
    for (const std::string& line : TraceOf(run.err))
        if (line.rfind("state ", 0) == 0 || line.rfind("command 40", 0) == 0 ||
            line.rfind("item ", 0) == 0)
            seen.push_back(line);
    EXPECT_EQ(seen, (std::vector<std::string>{"state 3 movie", "state 14 start screen",
                                              "item 40193 greyed", "item 40138 greyed",
                                              "state 3 movie", "state 15 level map", "state 1 play",
                                              "state 2 paused", "command 40189", "command 40138",
                                              "state 1 play", "state 2 paused", "command 40093"}))
        << run.err;
}

// The menu step chooses as a player does: an item greyed, absent or out of reach is a script
// error naming it, and its command never reaches the game. Among them "Manette" without a joystick
// (it used to end the game reading a joystick that is not there), a level jump during the logo
// and the load command under the name dialog of a new game (it used to delete the record whose
// name the dialog was asking).
TEST_F(GameProgramTest, TheMenuStepChoosesAsAPlayerDoes) {
    const struct {
        const char* name;
        std::string script;
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {"greyed without a joystick",
         std::string(TO_PLAY) + "wait 5\nmenu 40157\n",
         {"-noMovies"},
         "line 10: menu item 40157 greyed"},
        {"greyed during the logo",
         "state 3\nwait 5\nmenu 40101\n",
         {},
         "line 3: menu item 40101 greyed"},
        {"absent without its switch",
         "state 14\nmenu 40188\n",
         {"-noMovies"},
         "line 2: menu item 40188 absent"},
        {"under the name dialog",
         std::string(TO_PLAY) +
             "wait 5\nkey escape\nstate 2\nkey f2\nwait 3\nkey enter\nwait 3\nmenu 40092\n",
         {"-noMovies"},
         "line 16: menu item 40092 unreachable: a dialog is open"},
    };
    for (const auto& c : cases) {
        fs::remove(Exe() / "abc.sav"); // the name dialog asks no more than its name
        const ToolResult run = Run(c.script, c.args);
        EXPECT_EQ(run.code, 3) << c.name << "\n" << run.err;
        EXPECT_NE(run.err.find(std::string("tvek: test script: ") + c.error), std::string::npos)
            << c.name << "\n"
            << run.err;
        EXPECT_TRUE(Matching(TraceOf(run.err), "command ").empty()) << c.name << "\n" << run.err;
    }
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

// The close box while a menu is open during play: the menu shuts and the question takes the keys
// (it used to come inside the menu's loop, which kept them: the program waited for ever).
TEST_F(GameProgramTest, TheCloseBoxOverAnOpenMenuAsksAndQuits) {
    const ToolResult run =
        Run(std::string(TO_PLAY) + "menubar\nstate 2\nwait 5\nclose\nwait 3\nkey enter\n",
            {"-noMovies"}, std::chrono::seconds(30));
    EXPECT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = TraceOf(run.err);
    EXPECT_EQ(IndexOf(trace, "dialog 114"), IndexOf(trace, "menu opened") + 1) << run.err;
    EXPECT_EQ(trace.back(), "exit 0");
}

TEST_F(GameProgramTest, AMissingMovieIsFatal) {
    const fs::path video = CopyFolder("Video");
    ASSERT_TRUE(fs::remove(video / "m_logo.smk"));
    const ToolResult run = Run("state 14\nbutton 2\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Fatal error in Tolvek Bugs: Unable to open Video file.  Please make "
                           "sure the Tolvek Bug CD is in the drive.\n"
                           "cannot open ../Video/m_logo.smk: No such file or directory\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(Matching(TraceOf(run.err), "exit").empty()) << "no orderly exit";
}

// A damaged file keeps the game's box and is named on the line after it, with what was wrong.
TEST_F(GameProgramTest, ADamagedDataFileIsNamed) {
    using Bytes = std::vector<std::uint8_t>;
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    const auto write = [](const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    // Bytes that are no file's: a fixed pseudo-random run.
    const auto noise = [](std::size_t n) {
        Bytes bytes(n);
        std::uint32_t x = 12345;
        for (std::uint8_t& byte : bytes) {
            x = x * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(x >> 16);
        }
        return bytes;
    };
    struct Case {
        const char* what;
        const char* folder;
        const char* file;
        // Damages the file in place; returns the expected line, or its start when it is
        // followed by what the scrambled bytes happen to say.
        std::function<std::string(const fs::path&)> damage;
        bool whole;
        const char* box; // the box's text, or null for any
        bool movies;
    };
    const Case cases[] = {
        {"three bytes of an image", "Data", "ic_pause_ic_pause.wmg",
         [&](const fs::path& path) {
             write(path, {'T', 'V', 'K'});
             return std::string("the file ends at byte 3, inside its 11-byte header");
         },
         true,
         "File error: End of file reached.\nA possibly recoverable formatting or conversion "
         "error.  Please make sure the CD is in the drive.\n",
         false},
        {"a truncated model", "Data", "tolvekspit_tolvekspit.sim",
         [&](const fs::path& path) {
             Bytes bytes = read(path);
             const std::uint32_t payload = static_cast<std::uint32_t>(
                 bytes[3] | bytes[4] << 8 | bytes[5] << 16 | bytes[6] << 24);
             bytes.resize(bytes.size() / 2);
             write(path, bytes);
             return "the header's payload size is " + std::to_string(payload) +
                    ", the file holds " + std::to_string(bytes.size() - 11) +
                    " bytes after its header";
         },
         true, "Bad BinaryFileStream", false},
        {"a scrambled image", "Data", "ic_pause_ic_pause.wmg",
         [&](const fs::path& path) {
             Bytes bytes = read(path);
             const Bytes scrambled = noise(bytes.size() - 11);
             std::copy(scrambled.begin(), scrambled.end(), bytes.begin() + 11);
             write(path, bytes);
             return std::string();
         },
         false, nullptr, false},
        {"a short parameter block", "Control", "camera.con",
         [&](const fs::path& path) {
             write(path, {0x50, 0xBF, 0, 4, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4});
             return std::string("its payload is 4 bytes, its record 8");
         },
         true, "parameter block camera holds 4 bytes but its record has 8", false},
        {"a garbage movie", "Video", "m_logo.smk",
         [&](const fs::path& path) {
             write(path, noise(5000));
             return std::string("its signature is not SMK2 or SMK4");
         },
         true, "Unable to open Video file.  Please make sure the Tolvek Bug CD is in the drive.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = CopyFolder(c.folder);
        const std::string said = c.damage(folder / c.file);
        const ToolResult run =
            Run("state 14\nbutton 2\n",
                c.movies ? std::vector<std::string>{} : std::vector<std::string>{"-noMovies"});
        EXPECT_EQ(run.code, 1) << run.err;
        if (!c.movies) EXPECT_EQ(IndexOf(TraceOf(run.err), "started"), -1) << "before the loop";
        const std::string box = "Fatal error in Tolvek Bugs: ";
        const std::size_t at = run.err.find(box);
        ASSERT_NE(at, std::string::npos) << run.err;
        std::string rest = run.err.substr(at + box.size());
        if (c.box) {
            ASSERT_EQ(rest.rfind(std::string(c.box) + "\n", 0), 0u) << run.err;
            rest = rest.substr(std::strlen(c.box) + 1);
        } else {
            rest = rest.substr(rest.find('\n') + 1);
        }
        const std::string line = "damaged ../" + std::string(c.folder) + "/" + c.file + ": " + said;
        if (c.whole) {
            EXPECT_EQ(rest.substr(0, rest.find('\n') + 1), line + "\n") << run.err;
        } else {
            EXPECT_EQ(rest.rfind(line, 0), 0u) << run.err;
            EXPECT_GT(rest.find('\n'), line.size()) << "what was wrong follows: " << run.err;
        }
        fs::remove_all(folder);
        fs::create_directory_symlink(GAME_DIR / c.folder, folder);
    }
}

TEST_F(GameProgramTest, AMissingDataFileIsNamed) {
    const fs::path data = CopyFolder("Data");
    ASSERT_TRUE(fs::remove(data / "ic_pause_ic_pause.wmg"));
    const ToolResult run = Run("state 14\nbutton 2\n", {"-noMovies"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(
        run.err.find("Fatal error in Tolvek Bugs: Unable to open file stream\n"
                     "cannot open ../Data/ic_pause_ic_pause.wmg: No such file or directory\n"),
        std::string::npos)
        << run.err;
}

// A torn "hiscore" that cannot be kept as "hiscore.bad" (a folder has the name) is byte for byte
// the same after a game and the exit: the box says so once, and no write goes over it.
TEST_F(GameProgramTest, ATornHighScoreFileThatCannotBeSetAsideIsKept) {
    std::string torn(1000, '\0');
    for (std::size_t i = 0; i < torn.size(); ++i)
        torn[i] = static_cast<char>('a' + i % 26);
    std::ofstream(Exe() / "hiscore", std::ios::binary) << torn;
    fs::create_directories(Exe() / "hiscore.bad" / "taken");
    const ToolResult run = Run(std::string(TO_PLAY) + "wait 5\nkey escape\nstate 2\n" + QUIT_PAUSED,
                               {"-noMovies"});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string box = "Message from Tolvek Bugs: The high-score file \"hiscore\" is damaged: "
                            "the high scores start again empty; it cannot be kept as "
                            "\"hiscore.bad\", so it is left as it is and this game's high scores "
                            "will not be saved\n";
    const std::size_t said = run.err.find(box);
    EXPECT_NE(said, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(box, said + 1), std::string::npos) << "once: " << run.err;
    EXPECT_EQ(IndexOf(TraceOf(run.err), "write hiscore"), -1) << run.err;
    EXPECT_EQ(TraceOf(run.err).back(), "exit 0");
    std::ifstream in(Exe() / "hiscore", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), torn);
    EXPECT_TRUE(fs::is_directory(Exe() / "hiscore.bad" / "taken"));
}

// Without SDL_AUDIODRIVER the sound layer picks a driver quietly: no library chatter, and one
// line at most when there is no sound device at all.
TEST_F(GameProgramTest, TheSoundDriverIsChosenQuietly) {
    ToolEnvironment environment;
    environment.unset = {"SDL_AUDIODRIVER"};
    environment.set = {"TVEK_REGISTRY=" + (scratch.path / "registry").string(),
                       "TVEK_SCRIPT=" + (scratch.path / "script").string(), "TVEK_SEED=7"};
    std::ofstream(scratch.path / "script") << "state 14\nbutton 2\n";
    const ToolResult run = RunTool(PROGRAM, {"-noMovies"}, Exe(), environment);
    EXPECT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.err);
    int said = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line == "no sound device: the sounds are mixed but not heard") {
            ++said;
        } else {
            ADD_FAILURE() << "unexpected: " << line;
        }
    }
    EXPECT_LE(said, 1);
}

// The game's window is marked while the game runs (the launcher then stays away), and the mark
// goes with the game.
TEST_F(GameProgramTest, TheGamesWindowIsMarkedWhileItRuns) {
    const std::string locks = (scratch.path / "locks").string();
    ::setenv("TVEK_LOCK_DIR", locks.c_str(), 1);
    std::ofstream(scratch.path / "script") << "state 14\n";
    ToolEnvironment environment;
    environment.set = {"TVEK_REGISTRY=" + (scratch.path / "registry").string(),
                       "TVEK_SCRIPT=" + (scratch.path / "script").string(),
                       "TVEK_LOCK_DIR=" + locks};
    RunningTool game(PROGRAM, {"-noMovies"}, Exe(), environment);
    ASSERT_TRUE(game.Started());
    bool marked = false;
    for (int i = 0; i < 30000 && !marked; ++i) {
        marked = platform::IsClassMarked("Tolvek#Does#Spiders!");
        if (!marked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(marked);
    game.Signal(SIGTERM);
    const ToolResult run = game.Wait(std::chrono::seconds(30));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(platform::IsClassMarked("Tolvek#Does#Spiders!"));
    EXPECT_TRUE(fs::exists(Exe() / "options")) << "the signal's exit is an orderly one";
    ::unsetenv("TVEK_LOCK_DIR");
}

// Naming a game "aBc.x" over an existing "abc.sav": the question is asked, and the file written,
// the name stored in it and the trace all say "abc.sav".
TEST_F(GameProgramTest, TheOverwrittenFileAndItsNamesAgree) {
    std::ofstream(Exe() / "abc.sav") << "old";
    const ToolResult run = Run("state 14\nbutton 0\nwait 3\ntype aBc.x\nkey enter\nwait 3\n"
                               "key enter\nwait 3\nclose\nwait 3\nkey enter\n",
                               {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = TraceOf(run.err);
    EXPECT_GT(IndexOf(trace, "dialog 113"), 0) << run.err;
    EXPECT_GT(IndexOf(trace, "write abc.sav"), IndexOf(trace, "dialog 113")) << run.err;
    EXPECT_TRUE(Matching(trace, "write aBc").empty()) << run.err;
    EXPECT_FALSE(fs::exists(Exe() / "aBc.sav"));
    std::ifstream in(Exe() / "abc.sav", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.substr(0, 9), std::string("\x07\x00", 2) + "abc.sav") << "the stored name";
}

TEST_F(GameProgramTest, ABadVolumeTableIsFatalAtStartUp) {
    // Every slot out of range, in a stored container: 92 floats of 1.5.
    std::vector<std::uint8_t> bytes = {0x50, 0xBF, 0, 0x70, 1, 0, 0, 0x70, 1, 0, 0};
    for (int slot = 0; slot < 92; ++slot)
        bytes.insert(bytes.end(), {0x00, 0x00, 0xC0, 0x3F});
    const fs::path control = CopyFolder("Control");
    std::ofstream(control / "volume.con", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Before the first screen, and before any sound plays.
    const ToolResult run = Run("state 14\nbutton 2\n", {"-noMovies"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(
        run.err.find("Fatal error in Tolvek Bugs: bad power factor in Sound definition: 1.5\n"),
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

// The "screenshot" step writes the picture the "picture" step writes (here the pause picture,
// which stays still), as a PNG; a file it cannot write ends the run as a script that cannot be
// read does.
TEST_F(GameProgramTest, TheScreenshotIsThePictureAsAPng) {
    const ToolResult run =
        Run(std::string(TO_PLAY) + "key escape\nstate 2\nwait 3\npicture paused.ppm\n"
                                   "screenshot paused.png\nscreenshot missing/paused.png\n",
            {"-noMovies"});
    EXPECT_EQ(run.code, 3) << run.err;
    EXPECT_NE(run.err.find("tvek: test script: line 14: cannot write missing/paused.png\n"),
              std::string::npos)
        << run.err;
    const Shot picture = ReadShot(Exe() / "paused.ppm");
    EXPECT_GT(picture.Colours(), 4u) << "the pause picture, not a blank screen";
    RgbPicture png;
    ASSERT_TRUE(ReadToolPng(Exe() / "paused.png", png));
    Shot screenshot{png.width, png.height, {}};
    for (std::size_t at = 0; at + 2 < png.rgb.size(); at += 3)
        screenshot.pixels.push_back(
            static_cast<std::uint32_t>(png.rgb[at] << 16 | png.rgb[at + 1] << 8 | png.rgb[at + 2]));
    EXPECT_EQ(screenshot, picture) << "pixel for pixel";
}

// The "item" step traces a menu bar item as the player finds it: greyed on the title screen;
// in a first game the garage is the only level to go back to, the Extras are not offered, and
// without a joystick the keyboard steers and the joystick's choices are greyed.
TEST_F(GameProgramTest, TheItemStepTracesTheMenuAsThePlayerFindsIt) {
    const ToolResult run =
        Run("state 14\nitem 40101\n" + std::string(TO_PLAY) +
                "key escape\nstate 2\nitem 40101\nitem 40102\nitem 40111\nitem 40156\n"
                "item 40158\n" +
                QUIT_PAUSED,
            {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Matching(TraceOf(run.err), "item "),
              (std::vector<std::string>{"item 40101 greyed", "item 40101 enabled",
                                        "item 40102 greyed", "item 40111 absent",
                                        "item 40156 enabled ticked", "item 40158 greyed"}))
        << run.err;
}

// A state not reached within the turns a "state" step gives ends the run; a count that is not a
// positive number is a line the hook cannot read.
TEST_F(GameProgramTest, AStateStepWaitsTheTurnsItIsGiven) {
    const struct {
        const char* script;
        const char* err;
    } cases[] = {
        {"state 14\nstate 9 5\n", "tvek: test script: line 2: state 9 not reached (state 14)\n"},
        {"state 14 0\n", "tvek: test script: line 1: cannot read \"state 14 0\"\n"},
        {"state 14 x\n", "tvek: test script: line 1: cannot read \"state 14 x\"\n"},
    };
    for (const auto& c : cases) {
        const ToolResult run = Run(c.script, {"-noMovies"});
        EXPECT_EQ(run.code, 3) << c.script;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// The key that opens the name dialog ("N" for "Nouveau") is not typed into the name.
TEST_F(GameProgramTest, TheKeyThatOpensTheNameDialogIsNotTypedIntoIt) {
    const ToolResult run = Run(std::string("state 14\nkey n\nwait 3\ntype abc\nkey enter\nwait 3\n"
                                           "key enter\nstate 1\nkey escape\nstate 2\n") +
                                   QUIT_PAUSED,
                               {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::exists(Exe() / "abc.sav")) << run.err;
    EXPECT_FALSE(fs::exists(Exe() / "nabc.sav"));
}

// A click of any of the three buttons in the picture ends a pause.
TEST_F(GameProgramTest, EveryMouseButtonEndsAPause) {
    for (const char* button : {"", " right", " middle"}) {
        fs::remove(Exe() / "abc.sav"); // no question about the last run's game
        const ToolResult run =
            Run(std::string(TO_PLAY) + "key escape\nstate 2\nwait 3\nclick 300 200" + button +
                    "\nstate 1\nkey escape\nstate 2\n" + QUIT_PAUSED,
                {"-noMovies"}, std::chrono::seconds(40));
        EXPECT_EQ(run.code, 0) << "button" << button << "\n" << run.err;
        EXPECT_EQ(Matching(TraceOf(run.err), "state 1 play").size(), 2u) << button;
    }
}

// The level's map is on the display before play replaces it: the garage's map as the install
// tree holds it (tvek-shell draws it the same way), held while the level waits, then play.
TEST_F(GameProgramTest, TheLevelMapIsSeenBeforePlay) {
    const ToolResult run =
        Run(std::string(TO_TITLE_WINDOWED) +
                "button 7\nstate 15\nwait 3\npicture map.ppm\nwait 30\npicture map-later.ppm\n"
                "wait 300\npicture play.ppm\nkey escape\nstate 2\n" +
                QUIT_PAUSED,
            {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = TraceOf(run.err);
    EXPECT_GT(IndexOf(trace, "state 1 play"), IndexOf(trace, "level map shown"));
    const Shot map = ReadShot(Exe() / "map.ppm");
    ASSERT_EQ(map.width, 320);
    ASSERT_EQ(map.height, 240);
    EXPECT_EQ(ReadShot(Exe() / "map-later.ppm"), map) << "half a second later it is still there";
    EXPECT_NE(ReadShot(Exe() / "play.ppm"), map) << "then play replaces it";

    const ToolResult drawn = RunTool(
        TVEK_SHELL_TOOL, {"screen", "map0", "--size", "320x240", "--screenshot", "map0.png"},
        scratch.path, {{}, {"TVEK_REGISTRY=" + (scratch.path / "registry").string()}});
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    RgbPicture expected;
    ASSERT_TRUE(ReadToolPng(scratch.path / "map0.png", expected));
    const int strip = expected.height - 240; // the tool's window shows its menu strip
    ASSERT_GE(strip, 0);
    int different = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t* e = expected.At(x, y + strip);
            different += map.pixels[static_cast<std::size_t>(y * 320 + x)] !=
                         static_cast<std::uint32_t>(e[0] << 16 | e[1] << 8 | e[2]);
        }
    EXPECT_EQ(different, 0) << "the garage's map, pixel for pixel";
}

// A menu command chosen during play (the press on the bar pauses the game, the menu opens over the
// paused picture) draws as the same command chosen once paused: the high scores it opens are on
// the display, the same picture either way.
TEST_F(GameProgramTest, AMenuCommandDuringPlayDrawsAsWhilePaused) {
    const std::string toPlay = std::string(TO_TITLE_WINDOWED) + "button 7\nstate 1\nwait 3\n";
    // The screen's continue key closes it and play goes on; then a pause and the quit.
    const std::string end = std::string("key c\nstate 1\nkey escape\nstate 2\n") + QUIT_PAUSED;
    const ToolResult inPlay =
        Run(toPlay + "menu 40143\nstate 2\nwait 5\npicture play.ppm\n" + end, {"-noMovies"});
    ASSERT_EQ(inPlay.code, 0) << inPlay.err;
    EXPECT_EQ(Matching(TraceOf(inPlay.err), "command 40143").size(), 1u) << inPlay.err;
    fs::remove(Exe() / "abc.sav");
    const ToolResult paused = Run(toPlay +
                                      "menubar\nstate 2\nwait 5\nkey escape\nwait 3\n"
                                      "menu 40143\nwait 5\npicture paused.ppm\n" +
                                      end,
                                  {"-noMovies"});
    ASSERT_EQ(paused.code, 0) << paused.err;
    const Shot shot = ReadShot(Exe() / "play.ppm");
    EXPECT_GT(shot.Lit(), 0.5) << "the high scores, not a black screen";
    EXPECT_EQ(shot, ReadShot(Exe() / "paused.ppm"));
}

// The paused picture stays under a dialog: a window moved while the dialog is open shows it at its
// new place, the pause's letters in its middle, and still once the dialog is cancelled.
TEST_F(GameProgramTest, ThePausedPictureStaysUnderADialogWhenTheWindowMoves) {
    const ToolResult run = Run(std::string(TO_TITLE_WINDOWED) +
                                   "button 7\nstate 1\nwait 3\nkey escape\nstate 2\nwait 3\n"
                                   "menu 40101\nwait 3\nmove 400 300\nwait 3\npicture moved.ppm\n"
                                   "key escape\nwait 3\npicture cancelled.ppm\n" +
                                   QUIT_PAUSED,
                               {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Matching(TraceOf(run.err), "dialog 128").size(), 1u) << run.err;
    for (const char* name : {"moved.ppm", "cancelled.ppm"}) {
        const Shot shot = ReadShot(Exe() / name);
        ASSERT_EQ(shot.width, 320) << name;
        // The letters (white) lie about the middle of the picture.
        int count = 0, left = shot.width, right = -1, top = shot.height, bottom = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (shot.pixels[static_cast<std::size_t>(y * shot.width + x)] == 0xFFFFFF) {
                    ++count;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GT(count, 100) << name;
        EXPECT_NEAR((left + right) / 2.0, shot.width / 2.0, 20.0) << name;
        EXPECT_NEAR((top + bottom) / 2.0, shot.height / 2.0, 20.0) << name;
    }
}

// A static screen keeps the menu closed: a press on the menu bar over it opens nothing, and the
// screen's continue key still resumes play.
TEST_F(GameProgramTest, AStaticScreenKeepsTheMenuClosed) {
    const ToolResult run = Run(std::string(TO_PLAY) +
                                   "key escape\nstate 2\nmenu 40164\nwait 5\nmenubar\nwait 5\n"
                                   "key c\nstate 1\nkey escape\nstate 2\n" +
                                   QUIT_PAUSED,
                               {"-noMovies"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = TraceOf(run.err);
    // The menu opened once, for the high scores.
    const std::ptrdiff_t scores = IndexOf(trace, "command 40164");
    ASSERT_GE(scores, 0) << run.err;
    EXPECT_EQ(IndexOf(trace, "menu opened"), scores - 1) << run.err;
    EXPECT_EQ(Matching(trace, "menu opened").size(), 2u) << "and once more, to quit\n" << run.err;
    EXPECT_EQ(Matching(trace, "state 1 play").size(), 2u) << run.err;
}

} // namespace
