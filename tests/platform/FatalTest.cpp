/*
 * Checks the fatal path: ShowErrorBox writes title and text to stderr, runs the preparations and
 * calls the presenter, then ExitProcess ends the process, through the exit hook if one is set.
 * Most tests run in a death test's child, so what they register there never reaches the parent,
 * and their anchored patterns match the whole of stderr, order included.
 */
#include "platform/fatal/ErrorBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Made only inside the death test's child, so no other process (the test listing during the
// build, the parent) ever prints it.
struct LoudDestructor {
    ~LoudDestructor() { std::fprintf(stderr, "static destructor ran\n"); }
};

TEST(ErrorBoxDeathTest, WritesTitleAndTextToStderr) {
    EXPECT_EXIT(
        {
            platform::ShowErrorBox("Fatal error in Tolvek Bugs", "bad thing");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "^Fatal error in Tolvek Bugs: bad thing\n$");
}

TEST(ErrorBoxDeathTest, ExitRunsNoStaticDestructorNorExitHandler) {
    // The empty pattern fails if either the destructor or the handler prints.
    EXPECT_EXIT(
        {
            static LoudDestructor loud;
            std::atexit([] { std::fprintf(stderr, "exit handler ran\n"); });
            platform::ExitProcess(3);
        },
        testing::ExitedWithCode(3), "^$");
}

TEST(ErrorBoxDeathTest, PreparationsRunNewestFirstThenThePresenter) {
    EXPECT_EXIT(
        {
            platform::AddErrorBoxPreparation([] { std::fprintf(stderr, "[flip]"); });
            platform::AddErrorBoxPreparation([] { std::fprintf(stderr, "[cursor]"); });
            const int gone =
                platform::AddErrorBoxPreparation([] { std::fprintf(stderr, "[gone]"); });
            platform::RemoveErrorBoxPreparation(gone);
            platform::SetErrorBoxPresenter([](const std::string& title, const std::string& text) {
                // Written after "[cursor][flip]": the last added runs first, and the one removed
                // by its number not at all.
                std::fprintf(stderr, "[box %s|%s]", title.c_str(), text.c_str());
                return true;
            });
            platform::ShowErrorBox("T", "x");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "^T: x\n\\[cursor\\]\\[flip\\]\\[box T\\|x\\]$");
}

TEST(ErrorBoxDeathTest, AFailureWhileTheBoxIsUpShowsNoSecondBox) {
    EXPECT_EXIT(
        {
            platform::SetErrorBoxPresenter([](const std::string&, const std::string& text) {
                std::fprintf(stderr, "[box %s]", text.c_str());
                // The inner failure still writes its line, but calling the presenter again here
                // would recurse without end.
                platform::ShowErrorBox("T", "inner");
                return true;
            });
            platform::ShowErrorBox("T", "outer");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "^T: outer\n\\[box outer\\]T: inner\n$");
}

struct Left {
    int code;
};

// Leaves the fatal path the way a fuzz target does.
[[noreturn]] void ThrowOut(int code) {
    throw Left{code};
}

// Runs in the test process itself, so the hook must throw to get out of ExitProcess and must be
// taken off afterwards. SetExitHook returns the hook it replaces: null at first, then ThrowOut.
TEST(ExitHookTest, AHookThatThrowsLeavesThePathAfterTheBoxWithTheCode) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::SetExitHook(ThrowOut), nullptr);
    int code = 0;
    try {
        platform::ShowErrorBox("T", "damaged file");
        platform::ExitProcess(3);
    } catch (const Left& left) {
        code = left.code;
    }
    EXPECT_EQ(platform::SetExitHook(nullptr), &ThrowOut);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "T: damaged file\n");
}

// A hook that returns falls through to the real exit, which keeps the code 1.
TEST(ErrorBoxDeathTest, AHookThatReturnsStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            platform::SetExitHook([](int) { std::fprintf(stderr, "[hook]"); });
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "^\\[hook\\]$");
}

} // namespace
