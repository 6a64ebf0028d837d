// tvek-display shows a model file of the data directory and plays its keyframe animation.
#include "data/files/BinaryFileStream.h"
#include "render/models/KeySet.h"
#include "render/models/ModelFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
extern char** environ;

namespace {

// A chain of three pyramids; the animation turns each of them through 12 steps.
void WriteFixtures(const fs::path& data) {
    ModelFile m;
    m.kind = ModelFile::FULL;
    m.materials.resize(1);
    m.materials[0].emissive = COLOR_BLACK;
    for (std::uint8_t i = 0; i < 3; ++i) {
        m.meshes.push_back(std::make_unique<MeshRecord>());
        MeshGroupRecord g;
        g.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}};
        g.indices = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3};
        m.meshes.back()->groups.push_back(g);
        m.radii.push_back(2.0f);
        SubframeRecord s;
        s.parent = i == 0 ? SubframeRecord::NO_PARENT : static_cast<std::uint16_t>(i - 1);
        s.meshCount = 1;
        s.meshes[0] = i;
        m.subframes.push_back(s);
    }
    m.Write((data / "hero_hero.ful").string(), BinaryFileStream::SMALLEST);
    KeySet keys(3, 12);
    for (std::uint8_t f = 0; f < 3; ++f)
        for (std::uint8_t s = 0; s < 12; ++s) {
            Matrix4D t = Matrix4D::Identity;
            t[3] = Vector4D(0.1f * s, f == 0 ? 0.0f : 2.0f, 0.0f, 1.0f);
            keys.SetTransform(f, s, t);
            keys.SetMeshIndex(f, s, f);
        }
    WriteKeyframeFile((data / "hero_walk.anm").c_str(), keys, BinaryFileStream::SMALLEST);
}

TEST(TvekDisplayModelTest, ShowsAFullModelPlayingItsAnimation) {
    const fs::path root = fs::temp_directory_path() / ("tvek-model-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Exe");
    fs::create_directories(root / "Data");
    WriteFixtures(root / "Data");
    const fs::path shot = root / "shot.png", out = root / "out.txt";
    std::vector<std::string> args = {
        TVEK_DISPLAY_TOOL, "--model", "hero",         "--animation", "walk", "12",
        "--frames",        "13",      "--screenshot", shot.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path before = fs::current_path();
    fs::current_path(root / "Exe");
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("tvek-display: FullModel, radius 6, 3 subframes"), std::string::npos)
        << text;
    EXPECT_GT(fs::file_size(shot), 100u);
    fs::remove_all(root);
}

} // namespace
