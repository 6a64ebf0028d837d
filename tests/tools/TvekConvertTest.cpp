// tvek-convert over scenes written by lib3ds; what it writes goes back through tvek-data's
// readers and into tvek-display.
#include "ToolRun.h"
#include "content/scenes/Scene3DS.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives a test a fresh directory with one 3DS scene, Exe/beast.3ds, and helpers that start the
// converter and the data tool inside Exe. Relative names such as ../Data/beast_beast.ful therefore
// lead to the sibling Data folder, where the display tool looks too. The scene is written again
// for each test, so a test may leave or overwrite files freely.
class TvekConvertTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tvek-convert-" + std::to_string(::getpid()));
        // Process ids come round again, and create_directories accepts a directory that exists, so
        // files of an earlier run would otherwise stay and could satisfy an exists check.
        fs::remove_all(root);
        fs::create_directories(root / "Exe");
        fs::create_directories(root / "Data");
        Scene3DS scene;
        scene.Material("m", 2);
        scene.Mesh("body", CubeCorners(), CubeFaces(), "m");
        scene.Mesh("head", CubeCorners(0.5f, {0, 0, 1.5f}), CubeFaces(), "m");
        const std::uint16_t body = scene.Node("body");
        // head hangs under body; the "parent 0" of subframe 1 and the branch in the dump depend on
        // this link.
        const std::uint16_t head = scene.Node("head", body, "", {0, 0, 1});
        scene.RotationKey(head, 0, 0.0f, {0, 0, 1});
        scene.RotationKey(head, 6, 1.0f, {0, 0, 1});
        // The tests ask for this node's animation as "nod". It adds no subframe: the model is
        // expected to have two, body and head. Its last key, at frame 12, goes with the 12 steps
        // expected of the .anm file.
        const std::uint16_t nod = scene.Node("*nod");
        for (int frame : {0, 1, 12})
            scene.HideKey(nod, frame);
        scene.Save((root / "Exe/beast.3ds").string());
    }
    void TearDown() override { fs::remove_all(root); }
    ToolResult Convert(std::vector<std::string> args) {
        return RunTool(TVEK_CONVERT_TOOL, std::move(args), root / "Exe");
    }
    ToolResult Data(std::vector<std::string> args) {
        return RunTool(TVEK_DATA_TOOL, std::move(args), root / "Exe");
    }
    fs::path root;
};

TEST_F(TvekConvertTest, ConvertedFilesLoadThroughTheGamesReaders) {
    ToolResult r = Convert({"model", "beast.3ds", "../Data/beast_beast.ful"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Two cubes of 12 triangles and 8 corners each make 24 faces and 16 vertices.
    EXPECT_EQ(r.out, "full-model ../Data/beast_beast.ful\nfaces 24\nvertices 16\nsubframes 2\n");
    r = Data({"model-info", "../Data/beast_beast.ful"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("subframe 1 parent 0 meshes 1"), std::string::npos) << r.out;

    r = Convert({"anim", "beast.3ds", "nod", "../Data/beast_nod.anm"});
    ASSERT_EQ(r.code, 0) << r.err;
    r = Data({"model-info", "../Data/beast_nod.anm"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("subframes 2\nsteps 12\n"), std::string::npos) << r.out;

    r = Convert({"model", "--log", "beast.txt", "beast.3ds", "beast.sim"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(root / "Exe/beast.txt"));
    r = Data({"model-info", "beast.sim"});
    EXPECT_NE(r.out.find("meshes 2"), std::string::npos) << r.out;

    r = Convert({"bsp", "beast.3ds", "beast.bsp"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The origin is inside the body cube; y = 2 is outside both cubes, as head is set off along z
    // alone.
    EXPECT_EQ(Data({"bsp-query", "beast.bsp", "point", "0", "0", "0"}).out, "violation\n");
    EXPECT_EQ(Data({"bsp-query", "beast.bsp", "point", "0", "2", "0"}).out, "clear\n");

    r = Convert({"dump", "beast.3ds"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("|----head (frame index = 1)(mesh index = 1)"), std::string::npos)
        << r.out;

    // Needs the .ful and .anm files written to Data above. Their names are the model's name joined
    // with itself and with the animation's, so renaming either output breaks this run.
    r = RunTool(TVEK_DISPLAY_TOOL,
                {"--model", "beast", "--animation", "nod", "12", "--frames", "3", "--screenshot",
                 (root / "shot.png").string()},
                root / "Exe");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("tvek-display: FullModel, radius"), std::string::npos) << r.out;
    // Shows that a picture was written, not what is in it; file_size throws when the file is
    // missing, which also fails the test.
    EXPECT_GT(fs::file_size(root / "shot.png"), 100u);
}

// Faults in the command line end with code 2, faults in the source file with code 1.
TEST_F(TvekConvertTest, UsageFaultsAndSourceFaults) {
    const ToolResult help = Convert({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: tvek-convert", 0), 0u);
    struct Case {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{}, "tvek-convert: no command\n"},
        {{"convert"}, "tvek-convert: unknown command convert\n"},
        {{"model", "beast.3ds", "beast.obj"},
         "tvek-convert: model: the output must end in .sim or .ful\n"},
        {{"model", "--fast", "beast.3ds", "beast.sim"},
         "tvek-convert: model: unknown option --fast\n"},
        {{"anim", "beast.3ds", "nod"},
         "tvek-convert: anim takes a source, an animation name and an output\n"},
        {{"bsp", "beast.3ds"}, "tvek-convert: bsp takes a source and an output\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Convert(c.args);
        EXPECT_EQ(r.code, 2) << c.err;
        // rfind from position 0 matches at the start alone, so the tool may print more after the
        // message.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const ToolResult missing = Convert({"dump", "missing.3ds"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "Fatal error in Tolvek Bugs: Error opening .3DS file: missing.3ds\n");
    const ToolResult unknown = Convert({"anim", "beast.3ds", "jump", "jump.anm"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.err, "Fatal error in Tolvek Bugs: Animation jump not found in model file\n");
    // The scene has no "jump", and the failed conversion must not leave an output file.
    EXPECT_FALSE(fs::exists(root / "Exe/jump.anm"));
}

} // namespace
