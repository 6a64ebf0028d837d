// The disc's installer, run from the built game tree against a registry file of the test's own.
#include "ToolRun.h"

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
    const ToolResult install = RunTool(setup, {}, ".");
    ASSERT_EQ(install.code, 0) << install.err;
    EXPECT_EQ(install.out,
              "Tolvek Bug installed: " + fs::canonical(TVEK_GAME_DIR).string() + "/Exe\n");
    std::string value;
    ASSERT_TRUE(platform::RegistryReadValue(DIRECTORY_KEY, "Exe", value));
    EXPECT_EQ(value, fs::canonical(TVEK_GAME_DIR).string() + "/Exe");
    EXPECT_TRUE(platform::RegistryReadValue(OPTIONS_KEY, "1", value));
    EXPECT_TRUE(platform::RegistryReadValue(OPTIONS_KEY, "2", value));
    ASSERT_TRUE(platform::RegistryReadValue(UNINSTALL_KEY, "UninstallString", value));
    const auto words = platform::SplitCommandLine(value);
    ASSERT_EQ(words, (std::vector<std::string>{fs::canonical(setup).string(), "--uninstall"}));

    const ToolResult uninstall = RunTool(words[0], {words.begin() + 1, words.end()}, ".");
    ASSERT_EQ(uninstall.code, 0) << uninstall.err;
    EXPECT_EQ(uninstall.out, "Tolvek Bug uninstalled\n");
    EXPECT_FALSE(platform::RegistryKeyExists("SOFTWARE\\Corvane, Inc.\\Tolvek Bug"));
    EXPECT_FALSE(platform::RegistryKeyExists(UNINSTALL_KEY));
    EXPECT_TRUE(platform::RegistryReadValue("SOFTWARE\\Other", "kept", value));
    // Uninstalling what is not installed is no error.
    EXPECT_EQ(RunTool(setup, {"--uninstall"}, ".").code, 0);
}

// A registry file that is not one is a plain failure naming it, and it is left as it was.
TEST_F(TvekSetupTest, AnUnreadableRegistryFails) {
    const std::string registry = folder + "/registry";
    std::ofstream(registry) << "not a registry\n";
    const struct {
        std::vector<std::string> args;
        std::string what;
    } cases[] = {{{}, "cannot write the registry"}, {{"--uninstall"}, "cannot read the registry"}};
    for (const auto& c : cases) {
        const ToolResult run = RunTool(setup, c.args, ".");
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_EQ(run.err, "setup: " + c.what + " (registry file " + registry + ")\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadWholeFile(registry), "not a registry\n");
    }
}

} // namespace
