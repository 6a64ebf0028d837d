/*
 * Checks how programs are started, waited for and reaped, how a command line is split, and how
 * lock files mark a running instance. The fixture gives each test its own temporary folder, points
 * the lock folder into it through an environment variable and restores PATH afterwards. Small
 * shell scripts written into that folder act as the started programs and record what they were
 * given, so a test compares the record with what it asked for. The mark tests use second locks,
 * threads and a forked child to show who may hold a mark at the same time and when it ends.
 */
#include "platform/process/Process.h"
#include "platform/process/InstanceLock.h"

#include <gtest/gtest.h>

#include "tests/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ProcessTest : public testing::Test {
protected:
    void SetUp() override {
        // Every path below is built from the folder, so a test cannot go on without it.
        ASSERT_FALSE(folder.empty());
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        ::setenv("TVEK_LOCK_DIR", (folder + "/locks").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        ::unsetenv("TVEK_LOCK_DIR");
    }
    // A stand-in that writes its working directory and arguments, one a line, to <name>.out.
    std::string Recorder(const std::string& name, int exitCode = 0) {
        const std::string path = folder + "/" + name;
        // The output goes beside the script because it is named after $0, whatever the working
        // directory is. The stream is a temporary, closed at the end of this statement, so the
        // script is complete before anything runs it.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"$0.out\"\nexit "
                            << exitCode << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    static std::string Read(const std::string& path) { return ReadWholeFile(path); }
    TempFolder temp{"tvek-process"};
    // Initialised from temp, so it must stay declared after it.
    const std::string folder = temp.Path();
    std::string oldPath;
};

// Nothing in the arguments means anything to a shell, because none sees them.
TEST_F(ProcessTest, ArgumentsArriveVerbatimInTheWorkingDirectory) {
    const std::string program = Recorder("record", 3);
    fs::create_directory(folder + "/work dir");
    // Each of these would be split, expanded or dropped by a shell. The last one is empty and must
    // still arrive, as an empty line at the end of the record.
    const std::vector<std::string> arguments{"two words", "$HOME", "a;b", "\"quoted\"", "*", ""};
    int pid = 0, error = 0;
    ASSERT_TRUE(platform::StartProgram(program, arguments, folder + "/work dir", pid, error));
    int status = -1;
    ASSERT_TRUE(platform::WaitForProgram(pid, 10000, status));
    // An exit code of 3 differs both from success and from the -1 that status started with.
    EXPECT_EQ(status, 3);
    std::string expected = folder + "/work dir\n";
    for (const std::string& argument : arguments)
        expected += argument + "\n";
    EXPECT_EQ(Read(program + ".out"), expected);
}

TEST_F(ProcessTest, BareNamesComeFromThePathAndRelativePathsFromTheCaller) {
    // The search has to get past a missing folder and an empty element before it reaches the
    // folder that holds the script.
    Recorder("stand-in");
    ::setenv("PATH", ("/nonexistent::" + folder).c_str(), 1);
    int pid = 0, error = 0, status = -1;
    ASSERT_TRUE(platform::StartProgram("stand-in", {"x"}, folder, pid, error));
    ASSERT_TRUE(platform::WaitForProgram(pid, 10000, status));
    EXPECT_EQ(Read(folder + "/stand-in.out"), folder + "\nx\n");

    // The working directory belongs to the whole process, so it is saved here and put back right
    // after the start.
    const std::string here = fs::current_path();
    fs::current_path(folder);
    fs::create_directory("elsewhere");
    // "./stand-in" is the caller's, although the program runs in "elsewhere".
    const bool started =
        platform::StartProgram("./stand-in", {}, folder + "/elsewhere", pid, error);
    // Restored before the assertion, which would leave the test at once on failure and keep the
    // changed directory for later tests.
    fs::current_path(here);
    ASSERT_TRUE(started);
    ASSERT_TRUE(platform::WaitForProgram(pid, 10000, status));
    // The script was given no arguments, so the record is its directory alone; the second run has
    // overwritten the first one's record.
    EXPECT_EQ(Read(folder + "/stand-in.out"), folder + "/elsewhere\n");
}

TEST_F(ProcessTest, AFailedStartGivesTheReason) {
    std::ofstream(folder + "/plain") << "#!/bin/sh\n";
    Recorder("good");
    struct Case {
        std::string program;
        std::string directory;
        int error;
    };
    // The last case has a good program and a missing working directory: that too is reported as a
    // failed start, not as a program that ran and ended.
    const Case cases[] = {
        {folder + "/missing", "", ENOENT},
        {folder + "/plain", "", EACCES}, // not executable
        {"no-such-program-anywhere", "", ENOENT},
        {folder + "/good", folder + "/no such folder", ENOENT},
    };
    for (const Case& c : cases) {
        // pid starts at -1 to show that a failed start sets it to 0.
        int pid = -1, error = 0;
        EXPECT_FALSE(platform::StartProgram(c.program, {}, c.directory, pid, error)) << c.program;
        EXPECT_EQ(error, c.error) << c.program;
        EXPECT_EQ(pid, 0) << c.program;
    }
}

TEST_F(ProcessTest, AnEndedProgramIsReapedWithoutWaiting) {
    const std::string program = Recorder("quick");
    int pid = 0, error = 0;
    ASSERT_TRUE(platform::StartProgram(program, {}, "", pid, error));
    // Until reaped, an ended child stays a zombie: it still takes signal 0.
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    // The state letter follows the name in parentheses, and Z is a zombie. At most 5000 sleeps of
    // 1 ms keep a child that never ends from hanging the test.
    for (int i = 0; i < 5000 && Read(stat).find(") Z ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(Read(stat).find(") Z "), std::string::npos);
    // Signal 0 delivers nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0);
    platform::ReapStartedPrograms();
    // Once reaped, the process id is gone, and the same question fails with ESRCH.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(SplitCommandLine, QuotesGroupAndNothingElseIsSpecial) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Quotes may open inside a word, so a"b c"d is the one word "ab cd", and an empty pair makes
    // an empty word. An unclosed quote voids the whole line: even the finished word "setup" is not
    // returned.
    const Case cases[] = {
        {"\"/opt/Tolvek Bug/install/setup\" --uninstall",
         {"/opt/Tolvek Bug/install/setup", "--uninstall"}},
        {"  setup\t-x   y  ", {"setup", "-x", "y"}},
        {"a\"b c\"d", {"ab cd"}},
        {"run \"\" $HOME;ls", {"run", "", "$HOME;ls"}},
        {"", {}},
        {"   ", {}},
        {"setup \"unclosed", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
}

// A window is looked up on its own display only.
TEST_F(ProcessTest, AMarkBelongsToItsDisplay) {
    const char* game = "Tolvek#Does#Spiders!";
    const char* display = std::getenv("DISPLAY");
    // A copy, because the setenv calls below may invalidate the text that getenv returned.
    const std::string old = display ? display : "";
    ::setenv("DISPLAY", ":7", 1);
    auto mark = platform::InstanceLock::Hold(game, platform::LockMode::Shared);
    ASSERT_TRUE(mark && mark->IsHeld());
    EXPECT_TRUE(platform::IsClassMarked(game));
    ::setenv("DISPLAY", ":8", 1);
    EXPECT_FALSE(platform::IsClassMarked(game));
    // The shared mark on :7 is still held here, yet it does not stand in the way of a lone one on
    // :8.
    EXPECT_NE(platform::InstanceLock::Hold(game, platform::LockMode::Alone), nullptr);
    // The pointer is only tested for null, to tell a variable that was unset from one that was
    // empty.
    if (display) {
        ::setenv("DISPLAY", old.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

TEST_F(ProcessTest, MarksByClassName) {
    const char* launcher = "Voziriza#Eats#Tolvek!";
    const char* game = "Tolvek#Does#Spiders!";
    EXPECT_FALSE(platform::IsClassMarked(game));
    EXPECT_FALSE(fs::exists(platform::LockFolder())); // looking makes nothing
    {
        // Shared marks live side by side, but while one is held a request to hold the mark alone
        // gets a null pointer.
        auto first = platform::InstanceLock::Hold(game, platform::LockMode::Shared);
        auto second = platform::InstanceLock::Hold(game, platform::LockMode::Shared);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->IsHeld() && second->IsHeld());
        EXPECT_TRUE(platform::IsClassMarked(game));
        EXPECT_FALSE(platform::IsClassMarked(launcher));
        EXPECT_EQ(platform::InstanceLock::Hold(game, platform::LockMode::Alone), nullptr);

        auto alone = platform::InstanceLock::Hold(launcher, platform::LockMode::Alone);
        ASSERT_TRUE(alone && alone->IsHeld());
        EXPECT_EQ(platform::InstanceLock::Hold(launcher, platform::LockMode::Alone), nullptr);
        EXPECT_TRUE(platform::IsClassMarked(launcher));
    }
    // Leaving the block destroyed the marks, and that alone has released them.
    EXPECT_FALSE(platform::IsClassMarked(game));
    EXPECT_FALSE(platform::IsClassMarked(launcher));
    auto again = platform::InstanceLock::Hold(launcher, platform::LockMode::Alone);
    EXPECT_TRUE(again && again->IsHeld());
}

// A look at the mark (IsClassMarked) holds its file alone for a moment, longer under load: a mark
// taken meanwhile waits it out, the launcher's single one as the game's shared one.
TEST_F(ProcessTest, AMarkWaitsOutALookAtIt) {
    const char* name = "Voziriza#Eats#Tolvek!";
    // Releasing a mark leaves its file behind, and in this test's fresh folder it is the only one,
    // so the loop below finds its path without knowing how it is named.
    platform::InstanceLock::Hold(name, platform::LockMode::Alone).reset(); // the file now exists
    std::string file;
    for (const auto& entry : fs::directory_iterator(platform::LockFolder()))
        file = entry.path().string();
    ASSERT_FALSE(file.empty());
    for (auto mode : {platform::LockMode::Alone, platform::LockMode::Shared}) {
        // The look, held for 20 ms from another open file, as another process's would be.
        const int look = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(look, 0);
        // flock locks belong to the open file, not to the process, so this second opening
        // conflicts with Hold even within one process.
        ASSERT_EQ(::flock(look, LOCK_EX | LOCK_NB), 0);
        std::thread done([look] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::close(look);
        });
        // The lock is still taken when this is called; Hold has to keep trying until the thread
        // closes the file instead of giving up at once.
        auto mark = platform::InstanceLock::Hold(name, mode);
        done.join();
        EXPECT_TRUE(mark && mark->IsHeld())
            << (mode == platform::LockMode::Alone ? "alone" : "shared");
    }
}

// A mark dies with its process, however it ends, and started programs do not inherit it.
TEST_F(ProcessTest, AMarkEndsWithItsProcessAndIsNotInherited) {
    const char* name = "Voziriza#Eats#Tolvek!";
    // The pipe lets the parent wait until the child has its mark; without it the checks could run
    // too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        auto mark = platform::InstanceLock::Hold(name, platform::LockMode::Alone);
        const char held = mark && mark->IsHeld() ? 'y' : 'n';
        // The child leaves through _exit, so it never returns into the test framework's copy of
        // the run.
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_TRUE(platform::IsClassMarked(name));
    EXPECT_EQ(platform::InstanceLock::Hold(name, platform::LockMode::Alone), nullptr);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned, so the kernel has closed the child's files and dropped its lock with
    // them.
    EXPECT_FALSE(platform::IsClassMarked(name));

    // A program started while the mark is held keeps running after it is let go.
    auto mark = platform::InstanceLock::Hold(name, platform::LockMode::Alone);
    ASSERT_TRUE(mark && mark->IsHeld());
    const std::string sleeper = folder + "/sleeper";
    // exec replaces the shell with sleep under the same process id, so the SIGKILL below hits the
    // sleeper itself.
    std::ofstream(sleeper) << "#!/bin/sh\nexec sleep 30\n";
    fs::permissions(sleeper, fs::perms::owner_all);
    int pid = 0, error = 0;
    ASSERT_TRUE(platform::StartProgram(sleeper, {}, "", pid, error));
    mark.reset();
    // The sleeper is still running: had it inherited the lock's descriptor, the mark would still
    // show.
    EXPECT_FALSE(platform::IsClassMarked(name));
    ::kill(pid, SIGKILL);
    int status = 0;
    EXPECT_TRUE(platform::WaitForProgram(pid, 10000, status));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(ProcessTest, WithoutALockFolderTheMarkHoldsNothing) {
    // A plain file stands where the lock folder's parent should be, so the folder cannot be
    // created.
    std::ofstream(folder + "/a file") << "x";
    ::setenv("TVEK_LOCK_DIR", (folder + "/a file/locks").c_str(), 1);
    for (auto mode : {platform::LockMode::Shared, platform::LockMode::Alone}) {
        auto mark = platform::InstanceLock::Hold("Tolvek#Does#Spiders!", mode);
        // Not being able to lock differs from being refused: the caller gets an object that holds
        // nothing, whereas a mark held by another gives a null pointer.
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(mark->IsHeld());
    }
}

} // namespace
