// The built install tree and the programs that make and check it, as the build and a person run
// them (their command-line manners are in ToolArgumentsTest).
#include "ToolRun.h"
#include "data/files/ParameterBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class TvekContentTest : public testing::Test {
protected:
    ScratchDirectory scratch{"tvek-content-tool"};
    const fs::path& dir = scratch.path;
};

TEST_F(TvekContentTest, TheBuildsTreeServesEveryDeclaredFile) {
    const ToolResult checked = RunTool(TVEK_DATA_TOOL, {"check-content", TVEK_GAME_DIR}, dir);
    EXPECT_EQ(checked.code, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("0 faults"), std::string::npos) << checked.out;
    const ToolResult blocks =
        RunTool(TVEK_DATA_TOOL, {"con-check", std::string(TVEK_GAME_DIR) + "/Control"}, dir);
    EXPECT_EQ(blocks.code, 0) << blocks.err;
    EXPECT_EQ(std::count(blocks.out.begin(), blocks.out.end(), '\n'),
              static_cast<long>(std::size(PARAMETER_BLOCKS)));
}

TEST_F(TvekContentTest, ATreeThatIsNotThereIsSaidOnce) {
    for (const std::string& tree : {(dir / "none").string(), (dir / "file").string()}) {
        std::ofstream(dir / "file") << "not a folder";
        const ToolResult checked = RunTool(TVEK_DATA_TOOL, {"check-content", tree}, dir);
        EXPECT_EQ(checked.code, 1);
        EXPECT_EQ(checked.out, "");
        EXPECT_EQ(checked.err, "tvek-data: check-content: no tree at " + tree + "\n");
    }
}

TEST_F(TvekContentTest, EveryGroupLoadsFromTheTreeTheRegistryNames) {
    // The tree's own registry, as scripts/run hands it to the game: Exe is where it runs.
    const ToolResult loaded = RunTool(TVEK_DATA_TOOL, {"load-groups", "--all"}, dir,
                                      {{}, {"TVEK_REGISTRY=" TVEK_GAME_DIR "/registry"}});
    EXPECT_EQ(loaded.code, 0) << loaded.err;
    EXPECT_NE(loaded.out.find("assets loaded and freed"), std::string::npos) << loaded.out;
    std::ifstream in(TVEK_GAME_DIR "/registry");
    const std::string registry{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(registry.find("Exe=" + (fs::path(TVEK_GAME_DIR) / "Exe").string()), std::string::npos)
        << registry;
}

// Its own failures are said plainly, exit code 1, and leave nothing behind.
TEST_F(TvekContentTest, AFailedBuildSaysWhyAndWritesNothing) {
    const ToolResult r = RunTool(
        TVEK_CONTENT_TOOL, {"build", "t", "--recipes", "nowhere", "--parameters", "nowhere"}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tvek-content: cannot list nowhere: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "t"));
}

} // namespace
