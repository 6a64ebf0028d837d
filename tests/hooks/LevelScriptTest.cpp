// The level script's reader: every command and event from a text, and each way a line can be
// wrong, named with its file and line.
#include "hooks/LevelScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each command is checked field by field against a table row, so a default that changes in the
// reader shows up here. Only `while` and `end` are left to the next test, since they also need
// their jumps checked.
TEST(LevelScriptTest, ReadsEveryCommandWithItsDefaults) {
    const LevelScript script = ParseLevelScript(
        "# the garage\n"
        "fly 10 -20.5 3e2\n"
        "\tfly 1 2 3 4.5   # closer\n"
        "fly Food1\n"
        "fly EasyBuckyBug 30\n"
        "face 0 50 -1\n"
        "face NidDoor\n"
        "tap 1\n"
        "hold 2 1.5\n"
        "wait 0.25\r\n"
        "attack StatSpitter\n"
        "attack StatSpitter 3 90\n"
        "until letter 17\n"
        "until wave 1 120\n"
        "until outcome\n"
        "until gone Food2 30\n"
        "until some Buzz\n"
        "shoot Roriro\n"
        "shoot Roriro 3 200 25\n"
        "cue\n",
        "level0.txt");
    using S = LevelStep;
    struct Want {
        S::Kind kind;
        int line;
        float x, y, z;
        const char* className;
        // For `shoot` this field holds the firing distance, 40 when not given; the other commands
        // leave it at 20 unless `fly` names a radius.
        float radius;
        // Its meaning depends on the kind: the button for `tap` and `hold`, the count for `attack`
        // and `shoot` (1 when not given), the letter or wave for `until`.
        int number;
        // How long `hold` and `wait` last, but a time limit for `until`, 60 when not given. `fly`
        // leaves it 0, so the 60 s after which the pilot gives up a flight do not come from the
        // step.
        float seconds;
        // Only `until` sets it. Other steps rest at OUTCOME, which is also a real event, so the
        // kind has to be looked at first.
        S::Event event;
        // The line as the pilot quotes it when a step fails: without its indent, trailing comment
        // or carriage return, so "\tfly 1 2 3 4.5   # closer" becomes "fly 1 2 3 4.5".
        const char* text;
    };
    // A row also states the fields its command does not use, so a value leaking into the wrong
    // field fails. Script order differs from field order: "shoot Roriro 3 200 25" gives count 3,
    // seconds 200 and distance 25.
    const std::vector<Want> wants = {
        {S::FLY, 2, 10, -20.5f, 300, "", 20, 0, 0, S::OUTCOME, "fly 10 -20.5 3e2"},
        {S::FLY, 3, 1, 2, 3, "", 4.5f, 0, 0, S::OUTCOME, "fly 1 2 3 4.5"},
        {S::FLY, 4, 0, 0, 0, "Food1", 20, 0, 0, S::OUTCOME, "fly Food1"},
        {S::FLY, 5, 0, 0, 0, "EasyBuckyBug", 30, 0, 0, S::OUTCOME, "fly EasyBuckyBug 30"},
        {S::FACE, 6, 0, 50, -1, "", 20, 0, 0, S::OUTCOME, "face 0 50 -1"},
        {S::FACE, 7, 0, 0, 0, "NidDoor", 20, 0, 0, S::OUTCOME, "face NidDoor"},
        {S::TAP, 8, 0, 0, 0, "", 20, 1, 0, S::OUTCOME, "tap 1"},
        {S::HOLD, 9, 0, 0, 0, "", 20, 2, 1.5f, S::OUTCOME, "hold 2 1.5"},
        {S::WAIT, 10, 0, 0, 0, "", 20, 0, 0.25f, S::OUTCOME, "wait 0.25"},
        {S::ATTACK, 11, 0, 0, 0, "StatSpitter", 20, 1, 60, S::OUTCOME, "attack StatSpitter"},
        {S::ATTACK, 12, 0, 0, 0, "StatSpitter", 20, 3, 90, S::OUTCOME, "attack StatSpitter 3 90"},
        {S::UNTIL, 13, 0, 0, 0, "", 20, 17, 60, S::LETTER, "until letter 17"},
        {S::UNTIL, 14, 0, 0, 0, "", 20, 1, 120, S::WAVE, "until wave 1 120"},
        {S::UNTIL, 15, 0, 0, 0, "", 20, 0, 60, S::OUTCOME, "until outcome"},
        {S::UNTIL, 16, 0, 0, 0, "Food2", 20, 0, 30, S::GONE, "until gone Food2 30"},
        {S::UNTIL, 17, 0, 0, 0, "Buzz", 20, 0, 60, S::SOME, "until some Buzz"},
        {S::SHOOT, 18, 0, 0, 0, "Roriro", 40, 1, 60, S::OUTCOME, "shoot Roriro"},
        {S::SHOOT, 19, 0, 0, 0, "Roriro", 25, 3, 200, S::OUTCOME, "shoot Roriro 3 200 25"},
        {S::CUE, 20, 0, 0, 0, "", 20, 0, 0, S::OUTCOME, "cue"},
    };
    EXPECT_EQ(script.name, "level0.txt");
    // Fatal, because the loop below indexes the steps by the number of rows.
    ASSERT_EQ(script.steps.size(), wants.size());
    for (std::size_t i = 0; i < wants.size(); ++i) {
        const S& s = script.steps[i];
        const Want& w = wants[i];
        SCOPED_TRACE(w.text);
        EXPECT_EQ(s.kind, w.kind);
        EXPECT_EQ(s.line, w.line);
        EXPECT_EQ(s.text, w.text);
        EXPECT_FLOAT_EQ(s.x, w.x);
        EXPECT_FLOAT_EQ(s.y, w.y);
        EXPECT_FLOAT_EQ(s.z, w.z);
        EXPECT_EQ(s.className, w.className);
        EXPECT_FLOAT_EQ(s.radius, w.radius);
        EXPECT_EQ(s.number, w.number);
        EXPECT_FLOAT_EQ(s.seconds, w.seconds);
        EXPECT_EQ(s.event, w.event);
    }
}

// Jumps are indices into the steps, not line numbers. An `end` closes the innermost open `while`:
// the one at 4 pairs with 2, and the one at 5 with 0.
TEST(LevelScriptTest, EachWhileKnowsItsEndAndEachEndItsWhile) {
    const LevelScript script = ParseLevelScript("while some Vezivo 400\n"
                                                "  fly Buzz 5\n"
                                                "  while some Buzz\n"
                                                "    wait 1\n"
                                                "  end\n"
                                                "end\n"
                                                "wait 2\n",
                                                "loops.txt");
    ASSERT_EQ(script.steps.size(), 7u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].kind, LevelStep::WHILE);
    EXPECT_EQ(s[0].className, "Vezivo");
    EXPECT_FLOAT_EQ(s[0].seconds, 400.0f);
    EXPECT_EQ(s[0].jump, 5);
    EXPECT_EQ(s[2].kind, LevelStep::WHILE);
    // A `while` without seconds gets 600, ten times the default of `until some`.
    EXPECT_FLOAT_EQ(s[2].seconds, 600.0f);
    EXPECT_EQ(s[2].jump, 4);
    EXPECT_EQ(s[4].kind, LevelStep::END);
    EXPECT_EQ(s[4].jump, 2);
    EXPECT_EQ(s[5].kind, LevelStep::END);
    EXPECT_EQ(s[5].jump, 0);
    EXPECT_EQ(s[5].text, "end");
    // No jump is -1 rather than 0, since 0 is a real target: the outer `end` above goes back to
    // step 0.
    EXPECT_EQ(s[6].jump, -1);
}

// A lone carriage return or tab counts as blank, not as an unknown command.
TEST(LevelScriptTest, AnEmptyOrCommentedScriptHasNoSteps) {
    for (const char* text : {"", "\n\n", "# nothing\n   # still nothing", " \t \r\n"})
        EXPECT_TRUE(ParseLevelScript(text, "x").steps.empty()) << text;
}

TEST(LevelScriptTest, EachFaultNamesFileLineAndWhatIsWrong) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"jump 1", "s.txt:1: unknown command 'jump'"},
        {"wait 1\nfly", "s.txt:2: missing point or class name"},
        {"fly 1 2", "s.txt:1: missing z"},
        {"fly 1 2 3 4 5", "s.txt:1: unexpected '5'"},
        {"fly 1 2 3 0.5", "s.txt:1: radius 0.5 is outside 1 to 100000"},
        {"fly 1 2 zz", "s.txt:1: 'zz' is not a number (z)"},
        {"fly 1 2 0x10", "s.txt:1: '0x10' is not a number (z)"},
        {"fly 1 2 nan", "s.txt:1: 'nan' is not a number (z)"},
        {"fly 1 2 1e39", "s.txt:1: '1e39' is not a number (z)"},
        {"fly 1 2 3e5", "s.txt:1: z 3e5 is outside -100000 to 100000"},
        {"fly Bad-Class", "s.txt:1: 'Bad-Class' is not a class name"},
        {"face Food1 20", "s.txt:1: unexpected '20'"},
        {"tap 3", "s.txt:1: button 3 is outside 0 to 2"},
        {"tap 1.5", "s.txt:1: button 1.5 is not a whole number"},
        {"tap", "s.txt:1: missing button"},
        {"hold 1", "s.txt:1: missing seconds"},
        {"wait -1", "s.txt:1: seconds -1 is outside 0 to 3600"},
        {"wait 4000", "s.txt:1: seconds 4000 is outside 0 to 3600"},
        {"attack", "s.txt:1: missing class name"},
        {"attack Zapper 0", "s.txt:1: count 0 is outside 1 to 1000"},
        {"shoot 1 2 3", "s.txt:1: '1' is not a class name"},
        {"shoot Roriro 2 60 4", "s.txt:1: distance 4 is outside 5 to 100000"},
        {"shoot Roriro 2 60 30 1", "s.txt:1: unexpected '1'"},
        {"until", "s.txt:1: missing event"},
        {"until rain", "s.txt:1: unknown event 'rain'"},
        {"until letter", "s.txt:1: missing letter"},
        {"until wave 1 2 3", "s.txt:1: unexpected '3'"},
        {"until outcome 5 6", "s.txt:1: unexpected '6'"},
        {"until gone", "s.txt:1: missing class name"},
        {"until some 5", "s.txt:1: '5' is not a class name"},
        {"while Vezivo", "s.txt:1: 'Vezivo' is not 'some'"},
        {"while some", "s.txt:1: missing class name"},
        {"while some Vezivo 10 1", "s.txt:1: unexpected '1'"},
        {"end 1", "s.txt:1: unexpected '1'"},
        {"cue 3", "s.txt:1: unexpected '3'"},
        {"wait 1\nend", "s.txt:2: `end` without `while`"},
        {"while some Vezivo\nwhile some Buzz\nend\nwait 1", "s.txt:1: `while` without `end`"},
    };
    for (const auto& c : cases) {
        try {
            ParseLevelScript(c.text, "s.txt");
            // Reached only when nothing was thrown; it does not stop the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "no fault for: " << c.text;
        } catch (const LevelScriptError& e) {
            // Made a std::string so that the text is compared, not two char pointers.
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(LevelScriptTest, AFileThatCannotBeReadIsNamed) {
    try {
        ReadLevelScript("/nonexistent/level9.txt");
        ADD_FAILURE() << "no fault";
    } catch (const LevelScriptError& e) {
        // The same exception type as a fault in the text, but with no line number, as no line was
        // read.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/level9.txt: cannot read");
    }
}

} // namespace
