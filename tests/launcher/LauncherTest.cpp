/*
 * Runs the launcher against a disc folder, registry file, lock folder and PATH that belong to one
 * test, and checks its pages, boxes, started programs and pixels. A test first prepares files and
 * registry values, then calls Start, then gives input through posted window messages or SDL events
 * and lets the launcher take a turn. Boxes are recorded by an observer while they are open, and
 * started programs are shell scripts that leave a record file to compare. The environment and the
 * working directory are shared by the whole process, so they are set before Start and put back at
 * the end.
 */
#include "launcher/Launcher.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/DibFile.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "tests/TempFolder.h"
#include "tests/platform/rm/TestKit.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using platform::MessageId;
using platform::WindowMessage;

// Copied into each test's disc folder, so a test can delete or cut a picture without touching the
// game's own files.
const char* const PICTURES[] = {"main.bmp", "more.bmp", "ab_pendrel.bmp", "ab_corvane.bmp",
                                "ab_tolvek.bmp"};

struct Box {
    std::string title;
    std::string text;
    bool operator==(const Box&) const = default;
};

// Lets gtest print the title and text of boxes when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.title << "] " << box.text;
}

// Input as the player gives it: a click on a button, or a key.
struct Input {
    bool click;
    int value; // button id or letter
};
constexpr Input Click(int id) {
    return {true, id};
}
constexpr Input Key(char letter) {
    return {false, letter};
}

// The id must be one from LAUNCHER_BUTTONS, because the result of the search is dereferenced
// without a test for the end.
const LauncherButton& ButtonOf(int id) {
    return *std::find_if(LAUNCHER_BUTTONS.begin(), LAUNCHER_BUTTONS.end(),
                         [id](const LauncherButton& b) { return b.id == id; });
}

std::string Read(const std::string& path) {
    return ReadWholeFile(path);
}

// A disc folder with the built pictures, a registry file and a lock folder of its own, and the
// launcher started in it. Every box is recorded and answered with Enter.
class LauncherTest : public testing::Test {
protected:
    void SetUp() override {
        // With an empty root the paths below would start at the top of the file system, as "/disc"
        // does.
        ASSERT_FALSE(root.empty());
        disc = root + "/disc";
        fs::create_directories(disc + "/install");
        fs::create_directories(root + "/bin");
        for (const char* picture : PICTURES)
            fs::copy_file(std::string(TVEK_GAME_DIR) + "/" + picture, disc + "/" + picture);
        ::setenv("TVEK_REGISTRY", (root + "/registry").c_str(), 1);
        ::setenv("TVEK_LOCK_DIR", (root + "/locks").c_str(), 1);
        // The value is copied into oldPath before PATH is replaced, since setenv may invalidate
        // the pointer that getenv returned.
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        ::setenv("PATH", (root + "/bin").c_str(), 1); // no text viewer unless a test makes one
        oldDirectory = fs::current_path();
        // The launcher names its pictures and the install folder by relative paths, so the disc
        // folder has to be the working directory before it starts.
        fs::current_path(disc);
        // Called while a box is open and its nested loop is waiting. The box is recorded first,
        // then Enter (0x0D) is posted to close it; without that key the test would hang in the
        // loop.
        platform::UserInterface::SetNestedLoopObserver([this](platform::UserInterface& ui) {
            boxes.push_back({ui.OpenBox()->title, ui.OpenBox()->text});
            icons.push_back(ui.OpenBox()->icon);
            ui.Window().Post(WindowMessage{MessageId::KeyDown, 0x0D, 0, 0});
        });
    }
    void TearDown() override {
        // The launcher goes first, while its folder, environment and observer are still in place.
        // The observer captures this fixture, so it must be removed before the fixture is
        // destroyed.
        launcher.reset();
        platform::UserInterface::SetNestedLoopObserver(nullptr);
        fs::current_path(oldDirectory);
        ::setenv("PATH", oldPath.c_str(), 1);
        ::unsetenv("TVEK_REGISTRY");
        ::unsetenv("TVEK_LOCK_DIR");
    }

    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT returns only from this
    // method. An earlier launcher must be reset beforehand: Init runs before the assignment
    // destroys the old one, whose mark would make the new one refuse.
    void Start() {
        // Starts with a text so that the check below proves that Init empties it on success.
        std::string refusal = "unset";
        launcher = Launcher::Init(refusal);
        ASSERT_NE(launcher, nullptr);
        EXPECT_EQ(refusal, "");
    }
    // Makes the registry say that the game is installed, which the launcher reads when it starts.
    // The folder stays empty: a test that wants the game to run adds a Recorder there.
    void Install() {
        fs::create_directories(root + "/Exe");
        ASSERT_TRUE(platform::RegistryWriteValue(DIRECTORY_KEY, "Exe", root + "/Exe"));
    }
    // A stand-in program that writes its path, working directory and arguments to "record".
    void Recorder(const std::string& path) {
        // Creates the folder itself, so it works whether or not Install has run.
        fs::create_directories(fs::path(path).parent_path());
        // Each item gets a line of its own, so an argument such as "a b" shows up as one line if
        // it was passed whole and as two if it was split. The temporary stream is closed at the
        // end of the statement, before the file is made executable and run.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$PWD\" \"$@\" > '" << root
                            << "/record'\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    // What the program started last recorded, once it has ended. The launcher's own turn may
    // have reaped it already, and then it is gone.
    std::string Recorded() {
        const int pid = launcher->LastStarted();
        // Zero means that the launcher has started nothing, so there is no process to wait for.
        if (pid == 0) return "";
        int status = -1;
        const bool waited = platform::WaitForProgram(pid, 10000, status);
        // Signal 0 sends nothing and only asks whether the process exists; ESRCH confirms that it
        // is gone. Either way the record is read only after its writer has ended.
        EXPECT_TRUE(waited || (::kill(pid, 0) != 0 && errno == ESRCH)) << pid;
        return Read(root + "/record");
    }
    // Posts press and release together and then runs one turn, after which callers check the
    // result. A click goes to the middle of the button's rectangle even if the page hides that
    // button, which is how the tests click on hidden buttons.
    void Give(const Input& input) {
        if (input.click) {
            const platform::ControlRect& r = ButtonOf(input.value).rect;
            const int x = r.x + r.width / 2, y = r.y + r.height / 2;
            launcher->Window().Post({MessageId::LeftButtonDown, 0, x, y});
            launcher->Window().Post({MessageId::LeftButtonUp, 0, x, y});
        } else {
            launcher->Window().Post({MessageId::KeyDown, static_cast<std::uint32_t>(input.value)});
            launcher->Window().Post({MessageId::KeyUp, static_cast<std::uint32_t>(input.value)});
        }
        launcher->Turn();
    }
    // Asks the window's controls, while PageButtons reads the page table. Both results are sorted,
    // so comparing them does not depend on the order in which either lists the buttons.
    std::vector<int> ShownButtons() {
        std::vector<int> shown;
        for (const LauncherButton& b : LAUNCHER_BUTTONS)
            if (launcher->Ui().IsControlShown(b.id)) shown.push_back(b.id);
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    static std::vector<int> PageButtons(int page) {
        auto ids = LauncherPages()[page].buttons;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Must stay above root, which is initialised from it; members are destroyed in reverse order,
    // so the folder object outlives the launcher.
    TempFolder temp{"tvek-launcher"};
    const std::string root = temp.Path();
    std::string disc, oldPath;
    fs::path oldDirectory;
    std::unique_ptr<Launcher> launcher;
    std::vector<Box> boxes;
    // Grows by one with each box, as boxes does, but tests clear only boxes, so this keeps the
    // icons of the whole test.
    std::vector<platform::BoxIcon> icons;
};

TEST_F(LauncherTest, WithoutTheGameItShowsPageZeroAndLeavesTheRegistryAsItWas) {
    struct Case {
        const char* name;
        const char* registry; // nullptr: no file
    };
    // The last case has a neighbouring product key but not the Directory key, and that must not
    // count as an installation.
    const Case cases[] = {
        {"no registry file", nullptr},
        {"other keys", "[SOFTWARE\\Other]\nx=1\n"},
        {"the product key alone", "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n"},
    };
    for (const Case& c : cases) {
        const std::string file = root + "/registry";
        fs::remove(file);
        if (c.registry) std::ofstream(file) << c.registry;
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_EQ(launcher->Page(), 0) << c.name;
        EXPECT_FALSE(launcher->IsInstalled()) << c.name;
        EXPECT_EQ(launcher->Bitmap(), "main.bmp") << c.name;
        EXPECT_EQ(ShownButtons(), PageButtons(0)) << c.name;
        EXPECT_TRUE(launcher->Turn()) << c.name;
        // Starting and taking a turn must neither create a registry file nor, as the next check
        // shows, change a byte of one that exists.
        EXPECT_EQ(fs::exists(file), c.registry != nullptr) << c.name;
        if (c.registry) {
            EXPECT_EQ(Read(file), c.registry) << c.name;
        }
        EXPECT_TRUE(boxes.empty()) << c.name;
        launcher.reset();
    }
}

TEST_F(LauncherTest, TheInstallationCheck) {
    struct Case {
        const char* name;
        const char* registry;
        bool installed;
        std::vector<Box> boxes;
    };
    const std::string exe = root + "/Exe";
    const Case cases[] = {
        {"installed",
         "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe=/games/tvek\n",
         true,
         {}},
        // A key without the value is no installation, and the launcher ends.
        {"no Exe value",
         "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nOther=1\n",
         false,
         {{"ERROR", "Echec de la requ\xEAte d'enregistrement de la cl\xE9 de l'Exe."}}},
        {"unreadable registry",
         "not a registry\n",
         false,
         {{"ERROR", "Echec de l'enregistrement, SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory"}}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        std::ofstream(root + "/registry") << c.registry;
        // The failing cases still get a launcher: Init reports the trouble in a box and opens page
        // 0, and does not refuse.
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_EQ(launcher->IsInstalled(), c.installed) << c.name;
        EXPECT_EQ(launcher->Page(), c.installed ? 1 : 0) << c.name;
        EXPECT_EQ(ShownButtons(), PageButtons(c.installed ? 1 : 0)) << c.name;
        EXPECT_EQ(launcher->InstallDirectory(), c.installed ? "/games/tvek" : "") << c.name;
        EXPECT_EQ(boxes, c.boxes) << c.name;
        // A box ends the launcher at its loop's next turn.
        EXPECT_EQ(launcher->Turn(), c.boxes.empty()) << c.name;
        launcher.reset();
    }
}

// The pages as clicks and letters move between them. A letter acts only on the pages named for
// it; elsewhere it does nothing.
TEST_F(LauncherTest, PagesFollowClicksAndLetters) {
    struct Case {
        int from;
        Input input;
        int to;
        bool quits;
    };
    // Page 1 leads to 2, and 2 leads to 3, 4 and 5. The way back is button 9 on pages 2 to 4 but
    // button 10 on page 5, so each of the two is also clicked on a page that hides it. Only pages
    // 0 and 1 can quit.
    const Case cases[] = {
        {1, Click(3), 2, false},
        {2, Click(4), 4, false},
        {2, Click(5), 3, false},
        {2, Click(6), 5, false},
        {2, Click(9), 1, false},
        {3, Click(9), 2, false},
        {4, Click(9), 2, false},
        {5, Click(10), 2, false},
        {1, Click(1), 1, true},
        {0, Click(1), 0, true},
        {1, Key('M'), 2, false},
        {2, Key('B'), 1, false},
        {3, Key('B'), 2, false},
        {4, Key('B'), 2, false},
        {5, Key('B'), 2, false},
        {2, Key('C'), 4, false},
        {2, Key('E'), 3, false},
        {2, Key('O'), 5, false},
        {0, Key('Q'), 0, true},
        {1, Key('Q'), 1, true},
        // Letters out of place.
        {1, Key('C'), 1, false},
        {0, Key('B'), 0, false},
        {1, Key('B'), 1, false},
        {0, Key('M'), 0, false},
        {2, Key('M'), 2, false},
        {2, Key('Q'), 2, false},
        {3, Key('C'), 3, false},
        {5, Key('Q'), 5, false},
        {4, Key('U'), 4, false},
        {3, Key('T'), 3, false},
        {0, Key('P'), 0, false},
        {1, Key('I'), 1, false},
        {2, Key('X'), 2, false},
        // A hidden button is no button: clicks where it would be do nothing.
        {1, Click(4), 1, false},
        {5, Click(9), 5, false},
        {3, Click(10), 3, false},
    };
    Install();
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.from) + (c.input.click ? " click " : " key ") +
                                 std::to_string(c.input.value);
        // Sets the starting page directly, so the rows do not depend on each other, and page 0 can
        // be tried although the game is installed.
        launcher->ShowPage(c.from);
        Give(c.input);
        EXPECT_EQ(launcher->Page(), c.to) << name;
        EXPECT_EQ(launcher->Bitmap(), LauncherPages()[c.to].bitmap) << name;
        EXPECT_EQ(ShownButtons(), PageButtons(c.to)) << name;
        EXPECT_EQ(launcher->QuitPosted(), c.quits) << name;
        EXPECT_EQ(launcher->LastStarted(), 0) << name;
        // A launcher with a quit posted is of no use to the next row, so a new one takes over. The
        // old one is reset first, since two cannot run at once.
        if (c.quits) {
            launcher.reset();
            ASSERT_NO_FATAL_FAILURE(Start());
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherTest, ButtonsStartTheirPrograms) {
    struct Case {
        const char* name;
        bool installed;
        int page;
        Input input;
        std::vector<std::string> record; // the program's path, directory, arguments
        bool quits;
    };
    const std::string viewer = root + "/bin/xdg-open";
    // The space in the folder name makes the quotes in the uninstall string necessary: split at
    // spaces, the program would be ".../un".
    const std::string uninstaller = root + "/un install/remove";
    const std::vector<std::string> play{root + "/Exe/tvek", disc};
    const std::vector<std::string> setup{disc + "/install/setup", disc};
    const std::vector<std::string> remove{uninstaller, disc, "--uninstall", "a b"};
    // The viewer receives the absolute path of the text, although the launcher's messages name it
    // relative to the disc folder.
    const std::vector<std::string> view{viewer, disc, disc + "/install/DEPANNAGE.TXT"};
    // Starting the game, the installer or the uninstaller ends the launcher; opening the help text
    // leaves it running on the same page.
    const Case cases[] = {
        {"Jouer", true, 1, Click(2), play, true},
        {"P", true, 1, Key('P'), play, true},
        {"Installer", false, 0, Click(0), setup, true},
        {"I", false, 0, Key('I'), setup, true},
        {"D\xE9sinstaller", true, 2, Click(8), remove, true},
        {"U", true, 2, Key('U'), remove, true},
        {"Assistance technique", true, 2, Click(7), view, false},
        {"T", true, 2, Key('T'), view, false},
    };
    Recorder(root + "/Exe/tvek");
    Recorder(disc + "/install/setup");
    Recorder(uninstaller);
    Recorder(viewer);
    std::ofstream(disc + "/install/DEPANNAGE.TXT") << "Aide\r\n";
    // The string splits into the program path, --uninstall and a b: quotes group words and are not
    // passed on.
    ASSERT_TRUE(platform::RegistryWriteValue(UNINSTALL_KEY, "UninstallString",
                                             "\"" + uninstaller + "\" --uninstall \"a b\""));
    for (const Case& c : cases) {
        // Removes the previous row's record, which would otherwise satisfy a row with the same
        // expected lines even if nothing had run.
        fs::remove(root + "/record");
        // Deletes the key that an earlier row may have written, so a row that is not installed
        // really opens as such.
        platform::RegistryDeleteKey(DIRECTORY_KEY);
        if (c.installed) Install();
        ASSERT_NO_FATAL_FAILURE(Start());
        launcher->ShowPage(c.page);
        Give(c.input);
        std::string expected;
        for (const std::string& line : c.record)
            expected += line + "\n";
        EXPECT_EQ(Recorded(), expected) << c.name;
        EXPECT_EQ(launcher->QuitPosted(), c.quits) << c.name;
        EXPECT_EQ(launcher->Page(), c.page) << c.name;
        EXPECT_EQ(launcher->Turn(), !c.quits) << c.name;
        launcher.reset();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherTest, RunEndsOnceTheGameHasStarted) {
    Recorder(root + "/Exe/tvek");
    Install();
    ASSERT_NO_FATAL_FAILURE(Start());
    // Posted before Run, so the loop finds the key waiting, starts the game and ends by itself;
    // with no input Run would not return.
    launcher->Window().Post({MessageId::KeyDown, 'P'});
    EXPECT_EQ(launcher->Run(), 0);
    EXPECT_EQ(Recorded(), root + "/Exe/tvek\n" + disc + "\n");
}

// What goes wrong, what the player is told, and whether the launcher ends. Nothing starts.
TEST_F(LauncherTest, FailuresShowTheirBox) {
    struct Case {
        const char* name;
        // Runs after Install and before Start, so it can undo or spoil the installation that the
        // launcher is about to read.
        std::function<void()> prepare;
        int page;
        Input input;
        std::vector<Box> boxes;
        bool quits;
    };
    // Longer than the 4096 bytes that Linux allows for a path.
    const std::string longDirectory(5000, 'x');
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the c of "chec" is one.
    const std::vector<Box> noUninstall{
        {"ERROR", "\xE9"
                  "chec du chargement de la cha\xEEne de d\xE9sinstallation"}};
    // Failures of the uninstaller end the launcher, while the others leave it open on its page. A
    // missing UninstallString gives two boxes, the specific one and then the general one. Without
    // a viewer on PATH the launcher shows the help text in a box of its own, with CR LF turned
    // into LF.
    const Case cases[] = {
        {"no uninstall key", [] {}, 2, Click(8), noUninstall, true},
        {"no uninstall string",
         [] { platform::RegistryWriteValue(UNINSTALL_KEY, "Other", "x"); },
         2,
         Key('U'),
         {{"ERROR", "Echec de la cl\xE9 du registre UninstallString."}, noUninstall[0]},
         true},
        {"an unclosed quote",
         [] { platform::RegistryWriteValue(UNINSTALL_KEY, "UninstallString", "\"/bin/x"); }, 2,
         Click(8), noUninstall, true},
        {"no game program",
         [] {},
         1,
         Click(2),
         {{"Erreur", "Impossible de d\xE9marrer \xAB " + root + "/Exe/tvek \xBB."}},
         false},
        {"a directory too long for a path",
         [&] { platform::RegistryWriteValue(DIRECTORY_KEY, "Exe", longDirectory); },
         1,
         Click(2),
         {{"Erreur", "Impossible de construire le chemin du jeu \xE0 partir de \xAB " +
                         longDirectory + " \xBB."}},
         false},
        {"no installer",
         [] { platform::RegistryDeleteKey(DIRECTORY_KEY); },
         0,
         Click(0),
         {{"Erreur", "Impossible de d\xE9marrer \xAB install/setup \xBB."}},
         false},
        {"no text viewer",
         [&] { std::ofstream(disc + "/install/DEPANNAGE.TXT") << "Ligne 1\r\nLigne 2\r\n"; },
         2,
         Click(7),
         {{"Assistance technique", "Ligne 1\nLigne 2\n"}},
         false},
        {"no text viewer nor text",
         [] {},
         2,
         Key('T'),
         {{"Erreur", "Impossible de lire \xAB install/DEPANNAGE.TXT \xBB."}},
         false},
    };
    for (const Case& c : cases) {
        // Every row starts without an uninstall key or a help text and with a valid Exe value,
        // whatever the row before it prepared; Install also replaces the overlong directory.
        platform::RegistryDeleteKey(UNINSTALL_KEY);
        fs::remove(disc + "/install/DEPANNAGE.TXT");
        Install();
        c.prepare();
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Start());
        launcher->ShowPage(c.page);
        Give(c.input);
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(launcher->LastStarted(), 0) << c.name;
        EXPECT_EQ(launcher->QuitPosted(), c.quits) << c.name;
        EXPECT_EQ(launcher->Page(), c.page) << c.name;
        launcher.reset();
    }
    // The last two rows open one box each, so the last two icons belong to them: the help text
    // shown, then the help text that could not be read.
    EXPECT_EQ(icons[icons.size() - 2], platform::BoxIcon::Information); // the text
    EXPECT_EQ(icons.back(), platform::BoxIcon::Error);

    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(Start());
    // No program belongs to launch number 9; the launcher reports it in a box and posts its quit.
    launcher->Launch(9, false);
    EXPECT_EQ(boxes, (std::vector<Box>{{"ERROR", "Mauvais lancement communiqu\xE9 \xE0 Launch"}}));
    EXPECT_TRUE(launcher->QuitPosted());
}

TEST_F(LauncherTest, ASecondLauncherOrTheGameKeepsItFromStarting) {
    for (const char* held : {LAUNCHER_CLASS_NAME, GAME_CLASS_NAME}) {
        // The game's mark is held shared and the launcher's alone; either kind must stop a
        // launcher from starting.
        const auto mode = std::string(held) == GAME_CLASS_NAME ? platform::LockMode::Shared
                                                               : platform::LockMode::Alone;
        // Lives until the end of the loop body, so the first mark is released before the second is
        // taken.
        auto mark = platform::InstanceLock::Hold(held, mode);
        ASSERT_TRUE(mark && mark->IsHeld());
        const std::string why = std::string(held) == GAME_CLASS_NAME
                                    ? "the game is running: its window is open"
                                    : "another launcher is running";
        std::string refusal;
        EXPECT_EQ(Launcher::Init(refusal), nullptr) << held;
        EXPECT_EQ(refusal, why) << held;
        // A refused start must not leave its window class registered in this process.
        EXPECT_FALSE(platform::IsWindowClassRegistered(LAUNCHER_CLASS_NAME)) << held;

        // The program itself ends at once with 0, and says why.
        const ToolResult run = RunTool(TVEK_LAUNCHER_PROGRAM, {}, disc);
        EXPECT_EQ(run.code, 0) << held;
        EXPECT_EQ(run.out, "") << held;
        EXPECT_EQ(run.err, "tvek-launcher: not started: " + why + "\n") << held;
    }
    EXPECT_FALSE(fs::exists(root + "/registry"));
}

// Two programs: the first keeps running, the second ends at once; a signal ends the first.
TEST_F(LauncherTest, TheSecondProgramEndsWhileTheFirstRuns) {
    RunningTool first(TVEK_LAUNCHER_PROGRAM, {}, disc);
    ASSERT_TRUE(first.Started());
    // Polls until the first program holds its mark, with 20000 sleeps of at least 1 ms, so it
    // gives up after 20 seconds or more. Starting the second program earlier could let it take the
    // mark first.
    for (int i = 0; i < 20000 && !platform::IsClassMarked(LAUNCHER_CLASS_NAME); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(platform::IsClassMarked(LAUNCHER_CLASS_NAME));
    EXPECT_EQ(RunTool(TVEK_LAUNCHER_PROGRAM, {}, disc).code, 0);
    EXPECT_TRUE(platform::IsClassMarked(LAUNCHER_CLASS_NAME)); // the first still runs
    // The launcher must treat SIGTERM as a request to quit: it ends with code 0, writes no error
    // and gives up its mark.
    first.Signal(SIGTERM);
    const ToolResult end = first.Wait(std::chrono::seconds(20));
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.err, "");
    EXPECT_FALSE(platform::IsClassMarked(LAUNCHER_CLASS_NAME));
}

// Checks a page as the window shows it, `at` giving the shown pixel for a pixel of the
// launcher's own picture: the page's bitmap wherever no button shows, and each shown button
// raised, with its caption centred.
template <typename At>
void ExpectPageShown(platform::UserInterface& ui, int page, const At& at) {
    std::vector<std::uint8_t> bytes;
    DibPicture dib;
    // The bitmap's name is relative, so the disc folder must be the working directory here too.
    ASSERT_TRUE(platform::ReadFile(LauncherPages()[page].bitmap, bytes));
    ASSERT_TRUE(ReadDibFile(bytes.data(), bytes.size(), dib));
    platform::PixelSurface expected(platform::SurfaceRole::Plain, platform::Placement::System, 640,
                                    480, platform::FORMAT_RGB565);
    DrawDib(dib, expected);
    const auto& shown = LauncherPages()[page].buttons;
    // Wrong pixels are counted and reported once, as a check for each could print up to 307200
    // failures for a page.
    int wrong = 0;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            bool onButton = false;
            for (int id : shown)
                onButton = onButton || ButtonOf(id).rect.Contains(px, py);
            if (!onButton && at(px, py) != expected.PixelAt(px, py)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "page " << page;
    for (int id : shown) {
        const LauncherButton& b = ButtonOf(id);
        const platform::ControlRect& r = b.rect;
        // A raised button has white at its top left corner, black at its bottom right corner and,
        // one pixel inside that, the middle grey 0x8410, which is 16, 32, 16 in 565.
        EXPECT_EQ(at(r.x, r.y), 0xFFFF) << b.caption;
        EXPECT_EQ(at(r.x + r.width - 1, r.y + r.height - 1), 0x0000) << b.caption;
        EXPECT_EQ(at(r.x + r.width - 2, r.y + r.height - 2), 0x8410) << b.caption;
        // These start beyond either end, so a button with no black pixel fails: a width of 100
        // would give -1 - 100 + 1 = -100 as the caption's width.
        int left = r.width, right = -1;
        // The margin of 3 keeps the black and grey edge lines out of the search for the caption.
        for (int py = r.y + 3; py < r.y + r.height - 3; ++py) {
            for (int px = r.x + 3; px < r.x + r.width - 3; ++px) {
                if (at(px, py) == 0) {
                    left = std::min(left, px - r.x);
                    right = std::max(right, px - r.x);
                }
            }
        }
        EXPECT_NEAR(right - left + 1, ui.TextWidth(b.caption), 2) << b.caption;
        // With a width of 100 and a caption from 30 to 69, the middle is 49.5 against 50, well
        // within the tolerance of 2.
        EXPECT_NEAR((left + right) / 2.0, r.width / 2.0, 2) << b.caption;
    }
}

// Widens 565 pixels to 8 bits a channel by shifting alone, so white is written as 248, 252, 248.
// That is good enough to look at; the tests compare the 565 values themselves.
void WriteShot(const std::string& name, const std::vector<std::uint16_t>& shot, int w, int h) {
    std::vector<std::uint8_t> rgb;
    for (std::uint16_t p : shot) {
        rgb.push_back(static_cast<std::uint8_t>((p >> 11) << 3));
        rgb.push_back(static_cast<std::uint8_t>(((p >> 5) & 63) << 2));
        rgb.push_back(static_cast<std::uint8_t>((p & 31) << 3));
    }
    fs::create_directories(TVEK_SHOTS);
    rmtest::WritePng(std::string(TVEK_SHOTS) + "/" + name + ".png", w, h, rgb);
}

// Each page as the window shows it, unscaled.
TEST_F(LauncherTest, ScreenshotsOfEachPage) {
    Install();
    ASSERT_NO_FATAL_FAILURE(Start());
    int desktopWidth = 0, desktopHeight = 0, x = 0, y = 0;
    launcher->Window().DesktopSize(desktopWidth, desktopHeight);
    launcher->Window().ClientOrigin(x, y);
    // The 640 x 480 window sits in the middle of the desktop: on 1024 x 768 its origin is (192,
    // 144).
    EXPECT_EQ(x, desktopWidth / 2 - 320);
    EXPECT_EQ(y, desktopHeight / 2 - 240);
    for (int page = 0; page < 6; ++page) {
        launcher->ShowPage(page);
        std::vector<std::uint16_t> shot;
        int w = 0, h = 0;
        ASSERT_TRUE(launcher->Window().ReadWindow(shot, w, h));
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 480);
        WriteShot("page-" + std::to_string(page), shot, w, h);
        ExpectPageShown(launcher->Ui(), page, [&](int px, int py) {
            return shot[static_cast<std::size_t>(py) * w + px];
        });
    }
}

// Full screen on a desktop larger than the launcher (the test drivers' 1024 x 768, or a wide
// virtual X display), the picture and its buttons are scaled together, and a click lands on the
// button that shows under it: the system's mouse positions are in the window's pixels.
TEST_F(LauncherTest, ScaledToTheDesktopAButtonIsHitWhereItShows) {
    Install();
    ASSERT_NO_FATAL_FAILURE(Start());
    platform::MainWindow& window = launcher->Window();
    int desktopW = 0, desktopH = 0;
    window.DesktopSize(desktopW, desktopH);
    ASSERT_GT(desktopW, 640);
    ASSERT_GT(desktopH, 480);
    window.SetFullScreen(true);
    // An X server resizes the window when it gets to it.
    std::vector<std::uint16_t> shot;
    int w = 0, h = 0;
    // Waits for three readings in a row at the desktop's size, since one match could come in the
    // middle of the change; another size sets the count back to 0. The turns let the launcher
    // handle the resize events.
    for (int tries = 0, settled = 0; tries < 200 && settled < 3; ++tries) {
        launcher->Turn();
        ASSERT_TRUE(window.ReadWindow(shot, w, h));
        settled = w == desktopW && h == desktopH ? settled + 1 : 0;
        if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(w, desktopW);
    ASSERT_EQ(h, desktopH);
    const platform::PixelRect shown = platform::FitPicture(640, 480, w, h);
    // One factor serves both directions, taken from the width: 1024 / 640 gives 1.6.
    const double scale = shown.Width() / 640.0;
    ASSERT_GT(scale, 1.0);
    // The window's pixel at the middle of where a pixel of the launcher's picture lands.
    const auto windowX = [&](double px) { return static_cast<int>(shown.left + px * scale); };
    // Adds the offset of the fitted picture, so bars above or beside it are allowed for.
    const auto windowY = [&](double py) { return static_cast<int>(shown.top + py * scale); };
    const auto centre = [](const platform::ControlRect& r) {
        return std::pair{r.x + r.width / 2.0, r.y + r.height / 2.0};
    };
    SDL_Window* sdlWindow = SDL_RenderGetWindow(window.Renderer());
    ASSERT_NE(sdlWindow, nullptr);
    // Pushes real SDL events in window pixels, where Give posts messages in the picture's own
    // coordinates; only this way is the conversion between the two tested.
    const auto click = [&](int x, int y) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.windowID = SDL_GetWindowID(sdlWindow);
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
        launcher->Turn();
    };

    // The steps form a chain from page 1, each starting on the page where the last one ended. The
    // second clicks where Retour would be without scaling and must stay on page 2, which shows
    // that window positions are not taken as picture positions.
    const struct {
        const char* what;
        int button;
        bool scaled; // clicked where the button shows, or where it would be unscaled
        int page;    // the page after the click
    } steps[] = {
        {"Plus where it shows", 3, true, 2},
        {"Retour where it would be unscaled", 9, false, 2},
        {"A propos de Tolvek Bug where it shows", 6, true, 5},
        {"Retour (upper row) where it shows", 10, true, 2},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(window.ReadWindow(shot, w, h));
        const int page = launcher->Page();
        // The added 0.5 samples the middle of each enlarged pixel, away from the borders with its
        // neighbours: at scale 1.6 and no offset, column 10 is read at 16.
        ExpectPageShown(launcher->Ui(), page, [&](int px, int py) {
            return shot[static_cast<std::size_t>(windowY(py + 0.5)) * w + windowX(px + 0.5)];
        });
        const auto [x, y] = centre(ButtonOf(step.button).rect);
        if (step.scaled)
            click(windowX(x), windowY(y));
        else
            click(static_cast<int>(x), static_cast<int>(y));
        EXPECT_EQ(launcher->Page(), step.page) << step.what;
    }
    ASSERT_TRUE(window.ReadWindow(shot, w, h));
    WriteShot("scaled-page-" + std::to_string(launcher->Page()), shot, w, h);
    EXPECT_TRUE(boxes.empty());
}

// A picture that is missing or damaged leaves the window black; the buttons still show, and
// standard error names the file, once.
TEST_F(LauncherTest, WithoutItsPictureAPageIsBlack) {
    fs::remove(disc + "/more.bmp");
    const std::string damaged = disc + "/ab_pendrel.bmp";
    // One missing byte leaves the header intact but the last row incomplete, so the file can be
    // opened and is then refused as damaged.
    fs::resize_file(damaged, fs::file_size(damaged) - 1);
    Install();
    ASSERT_NO_FATAL_FAILURE(Start());
    // Starts after the launcher has opened its first page, so only messages caused by the pages
    // below are captured.
    testing::internal::CaptureStderr();
    // Page 2 comes twice: it must be black again the second time, but its missing file must not be
    // reported again.
    for (int page : {2, 3, 2}) {
        launcher->ShowPage(page);
        std::vector<std::uint16_t> shot;
        int w = 0, h = 0;
        ASSERT_TRUE(launcher->Window().ReadWindow(shot, w, h));
        EXPECT_EQ(shot[0], 0x0000) << page;
        // Rows lie one after another in the shot, so this range is the top 340 rows at full width,
        // which must be black throughout.
        EXPECT_EQ(std::count(shot.begin(), shot.begin() + 640 * 340, 0x0000), 640 * 340) << page;
        const platform::ControlRect& retour = ButtonOf(9).rect;
        EXPECT_EQ(shot[static_cast<std::size_t>(retour.y) * w + retour.x], 0xFFFF) << page;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "cannot read " + fs::absolute(disc + "/more.bmp").string() + "\n" +
                        "damaged " + fs::absolute(damaged).string() +
                        ": not a Windows bitmap of 8 bits a pixel, uncompressed, whole\n");
    EXPECT_TRUE(boxes.empty());
}

} // namespace
