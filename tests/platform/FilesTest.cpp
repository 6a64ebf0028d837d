#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// A spy on the calls that change the process's file-creation mask, force data to disk or replace
// files. Defined in this program, they take the place of the C library's, record themselves while
// `recording` is set and do the real work with the system call. `failDirectorySync` makes the
// sync of a directory fail as a full disk would.
namespace spy {
bool recording = false;
bool failDirectorySync = false;
std::vector<std::string> calls;

std::string PathOf(int fd) {
    char link[PATH_MAX];
    const ssize_t n =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : "?";
}
} // namespace spy

extern "C" mode_t umask(mode_t mask) noexcept {
    const auto old = static_cast<mode_t>(::syscall(SYS_umask, mask));
    if (spy::recording && mask != old) spy::calls.push_back("umask " + std::to_string(mask));
    return old;
}

extern "C" int fsync(int fd) {
    struct stat st;
    const bool directory = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (spy::recording) spy::calls.push_back(directory ? "fsync " + spy::PathOf(fd) : "fsync file");
    if (directory && spy::failDirectorySync) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (spy::recording) spy::calls.push_back("rename");
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("tvek-files-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Data" / "Sub");
        Write(root / "Data" / "GR_Tire.sim", "tire");
        Write(root / "Data" / "Sub" / "a.txt", "line1\r\nline2\rx\r\n\r");
    }
    void TearDown() override { fs::remove_all(root); }
    static void Write(const fs::path& p, const std::string& s) {
        std::ofstream(p, std::ios::binary) << s;
    }
    std::string P(const std::string& rest) const { return root.string() + rest; }
    fs::path root;
};

TEST_F(FilesTest, NativePathTurnsBackslashes) {
    EXPECT_EQ(platform::NativePath("..\\Data\\x.sim"), "../Data/x.sim");
    EXPECT_EQ(platform::NativePath("plain"), "plain");
}

TEST_F(FilesTest, ResolvesEachComponentIgnoringCase) {
    const struct {
        std::string asked, found;
    } cases[] = {
        {"/data/gr_tire.SIM", "/Data/GR_Tire.sim"},
        {"\\DATA\\SUB\\A.TXT", "/Data/Sub/a.txt"},
        {"/Data/GR_Tire.sim", "/Data/GR_Tire.sim"},
        {"/data/newfile.bin", "/Data/newfile.bin"}, // missing parts stay as written
        {"/nothere/x", "/nothere/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ResolvePath(P(c.asked)), P(c.found)) << c.asked;
    EXPECT_TRUE(platform::FileExists(P("/DATA/gr_tire.sim")));
    EXPECT_FALSE(platform::FileExists(P("/DATA")));
    EXPECT_TRUE(platform::DirectoryExists(P("/data/sub")));
}

TEST_F(FilesTest, TextModeDropsOnlyACarriageReturnBeforeALineFeed) {
    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(P("/data/sub/a.txt"), text));
    EXPECT_EQ(text, "line1\nline2\rx\n\r");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::ReadFile(P("/data/sub/a.txt"), bytes));
    EXPECT_EQ(bytes.size(), 17u);
    EXPECT_FALSE(platform::ReadTextFile(P("/data/none.txt"), text));
}

// A small file from outside: a regular one, and no more of it than asked; never a pipe (whose
// open would wait for a writer) nor a device (whose read would never end).
TEST_F(FilesTest, ASmallFileIsReadOnlyWhenRegularAndOnlyAsFarAsAsked) {
    using platform::SmallFileRead;
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "zero");
    const struct {
        std::string path;
        std::size_t most;
        SmallFileRead result;
        std::string bytes;
    } cases[] = {
        {"/data/gr_tire.sim", 4, SmallFileRead::Read, "tire"},
        {"/data/gr_tire.sim", 100, SmallFileRead::Read, "tire"},
        {"/data/gr_tire.sim", 3, SmallFileRead::TooLong, "tir"},
        {"/data/none.sim", 4, SmallFileRead::Missing, ""},
        {"/data/none/x.sim", 4, SmallFileRead::Missing, ""},
        {"/data/sub", 4, SmallFileRead::NotRegular, ""},
        {"/pipe", 4, SmallFileRead::NotRegular, ""},
        {"/zero", 4, SmallFileRead::NotRegular, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes{'o', 'l', 'd'};
        EXPECT_EQ(platform::ReadSmallFile(P(c.path), c.most, bytes), c.result) << c.path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.path;
    }
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string data = "new contents";
    ASSERT_TRUE(platform::WriteFileAtomic(P("/data/GR_TIRE.SIM"), data.data(), data.size()));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::ReadFile(P("/Data/GR_Tire.sim"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root / "Data"))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, AFailedAtomicWriteKeepsTheOldFile) {
    const std::string data = "x";
    EXPECT_FALSE(platform::WriteFileAtomic(P("/nothere/out.bin"), data.data(), data.size()));
    // A directory in the way: the rename fails and the temporary is removed.
    EXPECT_FALSE(platform::WriteFileAtomic(P("/Data/Sub"), data.data(), data.size()));
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root / "Data"))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(platform::DirectoryExists(P("/Data/Sub")));
}

// Another thread may create files while one is replaced: the process's mask is never touched.
// The temporary is on disk before it replaces the target, and the directory after, so a crash
// leaves either the old file or the new one.
TEST_F(FilesTest, AtomicWriteSyncsFileAndDirectoryAndLeavesTheMaskAlone) {
    const mode_t before = ::umask(027);
    const std::string data = "written";
    spy::calls.clear();
    spy::recording = true;
    const bool created = platform::WriteFileAtomic(P("/data/new.bin"), data.data(), data.size());
    const bool replaced = platform::WriteFileAtomic(P("/data/gr_tire.sim"), data.data(), 3);
    spy::recording = false;
    ::umask(before);
    EXPECT_TRUE(created);
    EXPECT_TRUE(replaced);

    const std::string directory = "fsync " + fs::canonical(root / "Data").string();
    const std::vector<std::string> once = {"fsync file", "rename", directory};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(spy::calls, twice);

    // A new file has the ordinary permissions under the process's mask.
    EXPECT_EQ(fs::status(root / "Data" / "new.bin").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::ReadFile(P("/data/gr_tire.sim"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "wri");
}

// The new contents are in place but may not survive a crash: that is reported.
TEST_F(FilesTest, AnAtomicWriteWhoseDirectoryCannotBeSyncedFails) {
    spy::failDirectorySync = true;
    const bool written = platform::WriteFileAtomic(P("/data/gr_tire.sim"), "new", 3);
    spy::failDirectorySync = false;
    EXPECT_FALSE(written);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::ReadFile(P("/data/gr_tire.sim"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root / "Data"))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, ChangeDirectoryResolvesTheName) {
    const std::string before = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeDirectory(P("/DATA/sub")));
    EXPECT_EQ(fs::path(platform::CurrentDirectory()), fs::canonical(root / "Data" / "Sub"));
    EXPECT_FALSE(platform::ChangeDirectory(P("/nothere")));
    ASSERT_TRUE(platform::ChangeDirectory(before));
}

} // namespace
