/*
 * Checks a registry kept in a text file, with keys as bracketed sections and values as name=value
 * lines. The fixture names a file in a folder that does not exist yet, so the tests see both that
 * reading creates nothing and that the first write creates what it needs. Keys and values are
 * written through the platform functions, then read back through them and from the raw text. The
 * last test leaves the fixture aside to check the default path.
 */
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("tvek-registry-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        file = dir / "sub" / "registry";
        setenv("TVEK_REGISTRY", file.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TVEK_REGISTRY");
        fs::remove_all(dir);
    }
    fs::path dir, file;
};

TEST_F(RegistryTest, ProbesLeaveNoTrace) {
    std::string value;
    EXPECT_TRUE(platform::RegistryReadable());
    EXPECT_FALSE(platform::RegistryKeyExists("SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory"));
    EXPECT_FALSE(platform::RegistryReadValue("SOFTWARE\\X", "Exe", value));
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(platform::RegistryDeleteKey("SOFTWARE\\X"));
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(RegistryTest, KeysAndValuesIgnoreCaseAndSurviveInTheFile) {
    const char* key = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory";
    ASSERT_TRUE(platform::RegistryWriteValue(key, "Exe", "/games/tolvek bug/Exe"));
    ASSERT_TRUE(
        platform::RegistryCreateKey("SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS"));
    // Another case and a trailing backslash still name the same key, so this replaces the value
    // instead of adding a second one.
    ASSERT_TRUE(platform::RegistryWriteValue("software\\corvane, inc.\\tolvek bug\\directory\\",
                                             "EXE", "/games/Exe"));
    std::string value;
    ASSERT_TRUE(platform::RegistryReadValue(key, "exe", value));
    EXPECT_EQ(value, "/games/Exe");
    // The name keeps the spelling of its first write, although the second one said EXE.
    EXPECT_EQ(platform::RegistryValueNames(key), std::vector<std::string>{"Exe"});
    EXPECT_EQ(platform::RegistrySubkeys("SOFTWARE\\Corvane, Inc.\\Tolvek Bug"),
              (std::vector<std::string>{"Directory", "INSTALL OPTIONS"}));
    EXPECT_TRUE(
        platform::RegistryKeyExists("SOFTWARE\\CORVANE, INC.\\TOLVEK BUG\\INSTALL OPTIONS"));
    // A parent that was never created itself does not exist, even with keys below it.
    EXPECT_FALSE(platform::RegistryKeyExists("SOFTWARE\\Corvane, Inc."));

    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe=/games/Exe\n"),
              std::string::npos);

    // Deleting it nevertheless removes the keys beneath it.
    ASSERT_TRUE(platform::RegistryDeleteKey("SOFTWARE\\Corvane, Inc."));
    EXPECT_FALSE(platform::RegistryKeyExists(key));
}

TEST_F(RegistryTest, RefusesWhatTheFileCannotHold) {
    // The first = in a line ends the name and a line break ends the value, so neither could be
    // read back.
    EXPECT_FALSE(platform::RegistryWriteValue("K", "a=b", "v"));
    EXPECT_FALSE(platform::RegistryWriteValue("K", "a", "two\nlines"));
    EXPECT_FALSE(platform::RegistryWriteValue("", "a", "v"));
    EXPECT_FALSE(fs::exists(file));
    fs::create_directories(file.parent_path());
    // A value before any section makes the file unreadable, and the write below is then refused
    // too.
    std::ofstream(file) << "Exe=no section\n";
    EXPECT_FALSE(platform::RegistryReadable());
    EXPECT_FALSE(platform::RegistryWriteValue("K", "a", "v"));
}

TEST(RegistryDefaultTest, PerUserFileWithoutTheVariable) {
    unsetenv("TVEK_REGISTRY");
    // XDG_CONFIG_HOME comes first; without it the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(platform::RegistryFilePath(), "/cfg/tolvek-bug/registry");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(platform::RegistryFilePath(), "/home/player/.config/tolvek-bug/registry");
}

} // namespace
