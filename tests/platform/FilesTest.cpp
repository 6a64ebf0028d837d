#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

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
    for (const auto& c : cases) EXPECT_EQ(platform::ResolvePath(P(c.asked)), P(c.found)) << c.asked;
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

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string data = "new contents";
    ASSERT_TRUE(platform::WriteFileAtomic(P("/data/GR_TIRE.SIM"), data.data(), data.size()));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::ReadFile(P("/Data/GR_Tire.sim"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root / "Data")) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, AFailedAtomicWriteKeepsTheOldFile) {
    const std::string data = "x";
    EXPECT_FALSE(platform::WriteFileAtomic(P("/nothere/out.bin"), data.data(), data.size()));
    // A directory in the way: the rename fails and the temporary is removed.
    EXPECT_FALSE(platform::WriteFileAtomic(P("/Data/Sub"), data.data(), data.size()));
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root / "Data")) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(platform::DirectoryExists(P("/Data/Sub")));
}

TEST_F(FilesTest, ChangeDirectoryResolvesTheName) {
    const std::string before = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeDirectory(P("/DATA/sub")));
    EXPECT_EQ(fs::path(platform::CurrentDirectory()), fs::canonical(root / "Data" / "Sub"));
    EXPECT_FALSE(platform::ChangeDirectory(P("/nothere")));
    ASSERT_TRUE(platform::ChangeDirectory(before));
}

} // namespace
