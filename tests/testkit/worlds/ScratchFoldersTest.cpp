/*
 * Checks that scratch folders noted by MakeScratchFolder or KeepScratchFolder are removed when
 * their process ends through platform::ExitProcess, and that ForgetScratchFolder takes a folder
 * off that list. The fatal endings happen in a death test's child, and the parent then looks at
 * what is left on disk.
 */
#include "testkit/worlds/ScratchFolders.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct LeftFatalPath {};

// The death test's child is forked: it shares the test's folder, and makes one of its own in it.
TEST(ScratchFoldersDeathTest, TheFatalPathRemovesTheFoldersTheEndingProcessMadeAndNoOther) {
    const fs::path test = MakeScratchFolder("tvek-scratch");
    EXPECT_EXIT(
        {
            fs::create_directory(test / "child");
            KeepScratchFolder(test / "child");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::is_directory(test));
    EXPECT_FALSE(fs::exists(test / "child"));
    // The parent ends normally, so the test removes its own folder and then has it forgotten.
    fs::remove_all(test);
    ForgetScratchFolder(test);
}

TEST(ScratchFoldersDeathTest, AForgottenFolderIsLeftToItsOwner) {
    const fs::path test = MakeScratchFolder("tvek-scratch");
    EXPECT_EXIT(
        {
            fs::create_directory(test / "owned");
            KeepScratchFolder(test / "owned");
            ForgetScratchFolder(test / "owned");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::is_directory(test / "owned"));
    fs::remove_all(test);
    ForgetScratchFolder(test);
}

TEST(ScratchFoldersTest, AHookInstalledBeforeRunsFirstAndAProcessThatLivesOnKeepsItsFolders) {
    // Throwing from the hook leaves ExitProcess before the process can end.
    platform::SetExitHook([](int) { throw LeftFatalPath{}; });
    const fs::path folder = MakeScratchFolder("tvek-scratch");
    EXPECT_THROW(platform::ExitProcess(1), LeftFatalPath);
    EXPECT_TRUE(fs::is_directory(folder));
    // The hook is global and would make later exits throw too.
    platform::SetExitHook(nullptr);
    fs::remove_all(folder);
    ForgetScratchFolder(folder);
}

} // namespace
