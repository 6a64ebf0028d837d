// tvek-display shows a model file of the data directory and plays its keyframe animation.
#include "data/files/BinaryFileStream.h"
#include "render/models/KeySet.h"
#include "render/models/ModelFile.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A chain of three pyramids; the animation turns each of them through 12 steps.
void WriteFixtures(const fs::path& data) {
    ModelFile m;
    m.kind = ModelFile::FULL;
    m.materials.resize(1);
    m.materials[0].emissive = COLOR_BLACK;
    // Mesh, radius and subframe are added in the same round, so index i means the same pyramid in
    // all three lists.
    for (std::uint8_t i = 0; i < 3; ++i) {
        m.meshes.push_back(std::make_unique<MeshRecord>());
        MeshGroupRecord g;
        // Four corners of a square at y = 0 and an apex at y = 2. The first 12 indices are the
        // four sides, the last 6 the two halves of the base.
        g.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}};
        g.indices = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3};
        m.meshes.back()->groups.push_back(g);
        m.radii.push_back(2.0f);
        SubframeRecord s;
        // Subframe 0 has no parent, 1 hangs under 0 and 2 under 1.
        s.parent = i == 0 ? SubframeRecord::NO_PARENT : static_cast<std::uint16_t>(i - 1);
        s.meshCount = 1;
        s.meshes[0] = i;
        m.subframes.push_back(s);
    }
    // The display tool builds the file name from the model's name twice, and the animation's from
    // model and animation, so "hero" and "walk" on its command line lead to these two files.
    m.Write((data / "hero_hero.ful").string(), BinaryFileStream::SMALLEST);
    KeySet keys(3, 12);
    for (std::uint8_t f = 0; f < 3; ++f)
        for (std::uint8_t s = 0; s < 12; ++s) {
            Matrix4D t = Matrix4D::Identity;
            // Row 3 holds the translation. Step s shifts by 0.1 * s along x, up to 1.1 at step 11,
            // and subframes 1 and 2 also sit 2 up, the height of a pyramid.
            t[3] = Vector4D(0.1f * s, f == 0 ? 0.0f : 2.0f, 0.0f, 1.0f);
            keys.SetTransform(f, s, t);
            // Every step names the subframe's own mesh, so the shape stays the same throughout the
            // animation.
            keys.SetMeshIndex(f, s, f);
        }
    WriteKeyframeFile((data / "hero_walk.anm").c_str(), keys, BinaryFileStream::SMALLEST);
}

TEST(TvekDisplayModelTest, ShowsAFullModelPlayingItsAnimation) {
    const ScratchDirectory root("tvek-model");
    // The tool is started in Exe and reads from ../Data, so the two must be siblings.
    fs::create_directories(root.path / "Exe");
    fs::create_directories(root.path / "Data");
    WriteFixtures(root.path / "Data");
    const fs::path shot = root.path / "shot.png";
    // 13 frames are one more than the 12 steps in the file, so the run is longer than the list of
    // steps.
    const ToolResult run = RunTool(TVEK_DISPLAY_TOOL,
                                   {"--model", "hero", "--animation", "walk", "12", "--frames",
                                    "13", "--screenshot", shot.string()},
                                   root.path / "Exe");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("tvek-display: FullModel, radius 6, 3 subframes"), std::string::npos)
        << run.out;
    EXPECT_GT(fs::file_size(shot), 100u);

    // A missing file: the game's message, then the file the tool was reading.
    const struct {
        std::vector<std::string> args;
        const char* err;
    } missing[] = {
        {{"--model", "nobody", "--frames", "1"},
         "Fatal error in Tolvek Bugs: Unable to open file stream\n"
         "cannot open ../Data/nobody_nobody.sim: No such file or directory\n"
         "tvek-display: while reading ../Data/nobody_nobody.sim\n"},
        {{"--model", "hero", "--animation", "run", "12", "--frames", "1"},
         "Fatal error in Tolvek Bugs: Unable to open file stream\n"
         "cannot open ../Data/hero_run.anm: No such file or directory\n"
         "tvek-display: while reading ../Data/hero_run.anm\n"},
    };
    for (const auto& c : missing) {
        const ToolResult failed = RunTool(TVEK_DISPLAY_TOOL, c.args, root.path / "Exe");
        EXPECT_EQ(failed.code, 1);
        EXPECT_EQ(failed.err, c.err);
    }
}

} // namespace
