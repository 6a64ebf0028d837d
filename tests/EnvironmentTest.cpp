// Every test case runs with the environment tests/CMakeLists.txt gives it, whatever the shell
// that started CTest had set: no real display or sound device, the folder of fixtures, and the
// build's own registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(TestEnvironment, EveryVariableReachesTheCase) {
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    const char* fixtures = std::getenv("TVEK_TEST_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    // The 3D layer's golden pictures are fixtures.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(fixtures) / "rm")) << fixtures;
    const char* registry = std::getenv("TVEK_REGISTRY");
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(std::filesystem::path(registry).filename(), "registry") << registry;
    EXPECT_EQ(std::filesystem::path(registry).parent_path().filename(), "game") << registry;
}

} // namespace
