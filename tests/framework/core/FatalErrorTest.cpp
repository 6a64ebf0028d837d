/*
 * Checks that the fatal-error helpers write their parts behind a common prefix, end the line and
 * exit with status 1.
 */
#include "framework/core/FatalError.h"

#include <gtest/gtest.h>

namespace {

struct Named {
    const char* name;
};
// The angle brackets show up in the expected text only if the helper prints through this operator.
std::ostream& operator<<(std::ostream& out, const Named& n) {
    return out << '<' << n.name << '>';
}

TEST(FatalErrorDeathTest, EachHelperWritesItsFormAndExitsWithOne) {
    const std::string prefix = "^Fatal error in Tolvek Bugs: ";
    EXPECT_EXIT(FatalError("bad Multi level in classID:"), testing::ExitedWithCode(1),
                prefix + "bad Multi level in classID:\n$");
    EXPECT_EXIT(FatalError3("Attempt to convert deleted Smart<", "Spit", ">"),
                testing::ExitedWithCode(1), prefix + "Attempt to convert deleted Smart< Spit >\n$");
    EXPECT_EXIT(FatalErrorWithValue("bad mass", 2.5f), testing::ExitedWithCode(1),
                prefix + "bad mass 2.5\n$");
    // 0.1f is slightly more than 0.1, so the match depends on the stream rounding to its default
    // six significant digits.
    EXPECT_EXIT(FatalErrorWithValue("bad mass", 0.1f), testing::ExitedWithCode(1),
                prefix + "bad mass 0.1\n$");
    EXPECT_EXIT(FatalErrorAbout("cannot place", Named{"Hero 7"}, "twice"),
                testing::ExitedWithCode(1), prefix + "cannot place <Hero 7> twice\n$");
    // Here the caller supplies the separating space as an argument.
    EXPECT_EXIT(Fatal("angle out of range", ' ', 181), testing::ExitedWithCode(1),
                prefix + "angle out of range 181\n$");
}

} // namespace
