// The disc's installer, run from the built game tree against a registry file of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* DIRECTORY_KEY = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory";
constexpr const char* OPTIONS_KEY = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS";
constexpr const char* UNINSTALL_KEY =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TolvekBugDeinstall";

int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    int pid = 0, error = 0, status = -1;
    if (!platform::StartProgram(program, arguments, "", pid, error)) return -1;
    return platform::WaitForProgram(pid, 20000, status) ? status : -1;
}

class TvekSetupTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        ::setenv("TVEK_REGISTRY", (folder + "/registry").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TVEK_REGISTRY"); }
    TempFolder temp{"tvek-setup"};
    const std::string folder = temp.Path();
    const std::string setup = std::string(TVEK_GAME_DIR) + "/install/setup";
};

// Installing registers the tree as the game and the launcher read it; the uninstall command
// line it registers, run as the launcher runs it, takes it all away again and nothing else.
TEST_F(TvekSetupTest, InstallsAndUninstallsThroughTheRegistry) {
    ASSERT_TRUE(platform::RegistryWriteValue("SOFTWARE\\Other", "kept", "1"));
    ASSERT_EQ(RunProgram(setup, {}), 0);
    std::string value;
    ASSERT_TRUE(platform::RegistryReadValue(DIRECTORY_KEY, "Exe", value));
    EXPECT_EQ(value, fs::canonical(TVEK_GAME_DIR).string() + "/Exe");
    EXPECT_TRUE(platform::RegistryReadValue(OPTIONS_KEY, "1", value));
    EXPECT_TRUE(platform::RegistryReadValue(OPTIONS_KEY, "2", value));
    ASSERT_TRUE(platform::RegistryReadValue(UNINSTALL_KEY, "UninstallString", value));
    const auto words = platform::SplitCommandLine(value);
    ASSERT_EQ(words, (std::vector<std::string>{fs::canonical(setup).string(), "--uninstall"}));

    ASSERT_EQ(RunProgram(words[0], {words.begin() + 1, words.end()}), 0);
    EXPECT_FALSE(platform::RegistryKeyExists("SOFTWARE\\Corvane, Inc.\\Tolvek Bug"));
    EXPECT_FALSE(platform::RegistryKeyExists(UNINSTALL_KEY));
    EXPECT_TRUE(platform::RegistryReadValue("SOFTWARE\\Other", "kept", value));
    // Uninstalling what is not installed is no error.
    EXPECT_EQ(RunProgram(setup, {"--uninstall"}), 0);
}

TEST_F(TvekSetupTest, UsageAndAnUnwritableRegistry) {
    EXPECT_EQ(RunProgram(setup, {"--help"}), 0);
    EXPECT_EQ(RunProgram(setup, {"--bogus"}), 2);
    EXPECT_EQ(RunProgram(setup, {"--uninstall", "extra"}), 2);
    std::ofstream(folder + "/registry") << "not a registry\n";
    EXPECT_EQ(RunProgram(setup, {}), 1);
    EXPECT_EQ(RunProgram(setup, {"--uninstall"}), 1);
}

} // namespace
