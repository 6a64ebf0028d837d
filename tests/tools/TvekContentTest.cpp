// The built install tree and the programs that make and check it, as the build and a person run
// them: the generator's manners, and the tree of this build through tvek-data.
#include "data/files/ParameterBlocks.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TvekContentTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tvek-content-tool-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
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

TEST_F(TvekContentTest, TheGeneratorKeepsTheToolsManners) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "usage: tvek-content build TREE", ""},
        {{}, 2, "", "tvek-content: no command given"},
        {{"paint"}, 2, "", "unknown command 'paint'"},
        {{"build"}, 2, "", "build needs the TREE first"},
        {{"build", "t"}, 2, "", "build needs --recipes and --parameters"},
        {{"build", "t", "--jobs", "0"}, 2, "", "--jobs"},
        {{"build", "t", "--seed"}, 2, "", "--seed needs a value"},
        {{"build", "t", "--recipes", "nowhere", "--parameters", "nowhere"},
         1,
         "",
         "tvek-content: cannot list nowhere"},
        {{"list"}, 0, "", ""},
    };
    for (const auto& c : cases) {
        const ToolResult r = RunTool(TVEK_CONTENT_TOOL, c.args, dir);
        EXPECT_EQ(r.code, c.code) << c.err << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "t"));
}

} // namespace
