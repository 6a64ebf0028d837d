#include "testkit/worlds/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct LeftFatalPath {};

TEST(ScratchFolderTest, GoesWithItsObject) {
    fs::path made;
    {
        const ScratchFolder folder(NewScratchFolder("tvek-scratch"));
        made = folder.Path();
        fs::create_directory(made / "inside");
        EXPECT_TRUE(fs::is_directory(made / "inside"));
    }
    EXPECT_FALSE(fs::exists(made));
}

// The death test's child is forked: it shares the test's folder, and makes one of its own in it.
TEST(ScratchFolderDeathTest, TheFatalPathRemovesTheFoldersTheEndingProcessMadeAndNoOther) {
    const ScratchFolder test(NewScratchFolder("tvek-scratch"));
    EXPECT_EXIT(
        {
            fs::create_directory(test.Path() / "child");
            const ScratchFolder child(test.Path() / "child");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::is_directory(test.Path()));
    EXPECT_FALSE(fs::exists(test.Path() / "child"));
}

// A folder made again where a gone object's was is not the gone object's to remove.
TEST(ScratchFolderDeathTest, AFolderWhoseObjectWentIsNotRemovedAgain) {
    const ScratchFolder test(NewScratchFolder("tvek-scratch"));
    EXPECT_EXIT(
        {
            { const ScratchFolder gone(test.Path() / "again"); }
            fs::create_directory(test.Path() / "again");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::is_directory(test.Path() / "again"));
}

TEST(ScratchFolderTest, AHookInstalledBeforeRunsFirstAndAProcessThatLivesOnKeepsItsFolders) {
    platform::SetExitHook([](int) { throw LeftFatalPath{}; });
    const ScratchFolder folder(NewScratchFolder("tvek-scratch"));
    EXPECT_THROW(platform::ExitProcess(1), LeftFatalPath);
    EXPECT_TRUE(fs::is_directory(folder.Path()));
    platform::SetExitHook(nullptr);
}

} // namespace
