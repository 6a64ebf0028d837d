// Every letter the game's folders send or read goes by its name (world/groups/Letters.h): no
// SendMail or MailDirector with a bare number for its letter, no case of a mail handler and no
// test of letter.code on a bare number. Tools, tests and benchmarks may still mail numbers to
// their stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Scans the C++ sources of the folders below as text and reports where a letter is given or tested
// as a literal number. CodeOf first blanks what is not code, and BareLetters then runs its regular
// expressions over the result, using Arguments to pick the letter out of a call and IsBareNumber
// to judge it. The first test feeds BareLetters small snippets with known counts. The second walks
// the folders under the source root and fails with a list of everything found. A folder that is
// not named here is not scanned.
const char* const GAME_FOLDERS[] = {"framework", "world", "data",   "render",     "audio",
                                    "shell",     "rooms", "level",  "characters", "robobugs",
                                    "effects",   "hooks", "program"};

// The text with its comments and its string and character literals blanked, line breaks kept,
// so that neither a comment nor a message can pass for code.
std::string CodeOf(const std::string& text) {
    // The copy keeps the length of the text, and characters are only overwritten in place. An
    // offset in the result is therefore the same offset in the source, which the line numbers in
    // BareLetters depend on.
    std::string code = text;
    enum { CODE, LINE_COMMENT, BLOCK_COMMENT, STRING, CHARACTER } state = CODE;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
        case CODE:
            if (c == '/' && next == '/') state = LINE_COMMENT;
            if (c == '/' && next == '*') state = BLOCK_COMMENT;
            if (c == '"') state = STRING;
            // A digit separator is no character literal.
            if (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))))
                state = CHARACTER;
            // Still in code, the character stays as it is. If one of the tests above has just
            // changed the state, control goes on to the blanking below, so the opening quote or
            // slash disappears too.
            if (state == CODE) continue;
            break;
        case LINE_COMMENT:
            if (c == '\n') state = CODE;
            break;
        case BLOCK_COMMENT:
            // Both characters of the end mark are blanked and stepped over together, so that the
            // slash is not read again as the start of another comment.
            if (c == '*' && next == '/') {
                code[i] = code[i + 1] = ' ';
                ++i;
                state = CODE;
                continue;
            }
            break;
        case STRING:
        case CHARACTER:
            // An escaped character is blanked with its backslash, so \" does not end the string. A
            // line break after the backslash is left for the next round, which keeps it and so
            // keeps the line count right.
            if (c == '\\') {
                code[i] = ' ';
                if (next != '\n') code[++i] = ' ';
                continue;
            }
            if (c == (state == STRING ? '"' : '\'')) {
                code[i] = ' ';
                state = CODE;
                continue;
            }
            break;
        }
        if (c != '\n') code[i] = ' ';
    }
    return code;
}

// The arguments of the call whose opening parenthesis is at `open`, split at the commas outside
// any bracket; empty when the parentheses do not close.
std::vector<std::string> Arguments(const std::string& code, std::size_t open) {
    // Starts with one empty argument, so a call with nothing between its parentheses gives a
    // single empty string and not an empty list.
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '(' || c == '[' || c == '{') {
            // The call's own parenthesis is skipped, while deeper brackets are copied into the
            // argument. In SendMail(Other(1, 2), code) the comma between 1 and 2 is met at depth
            // 2, so the arguments are "Other(1, 2)" and " code".
            if (depth++ == 0) continue;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) return arguments;
        } else if (c == ',' && depth == 1) {
            arguments.emplace_back();
            continue;
        }
        arguments.back() += c;
    }
    return {};
}

// The whole argument has to match, so "(1)", "-1" and "0x1u" count as bare numbers but "base + 1"
// does not. White space is allowed around the number because Arguments leaves blanks and line
// breaks in place.
bool IsBareNumber(const std::string& argument) {
    static const std::regex number(
        R"(^[\s(]*[-+]?\s*(0[xX][0-9a-fA-F']+|[0-9][0-9']*)[uUlL]*[\s)]*$)");
    static const std::regex cast(
        R"(^\s*static_cast\s*<[^>]*>\s*\(\s*[-+]?\s*[0-9][0-9']*[uUlL]*\s*\)\s*$)");
    return std::regex_match(argument, number) || std::regex_match(argument, cast);
}

std::size_t LineAt(const std::string& code, std::size_t at) {
    // Counts the line breaks before the offset and adds one, so the first line is 1. This relies
    // on CodeOf keeping every line break.
    return 1 + static_cast<std::size_t>(std::count(code.begin(), code.begin() + at, '\n'));
}

// Where the source sends or reads a letter by a bare number: "line: what".
std::vector<std::string> BareLetters(const std::string& source) {
    const std::string code = CodeOf(source);
    std::vector<std::string> faults;
    const auto fault = [&](std::size_t at, const std::string& what) {
        faults.push_back(std::to_string(LineAt(code, at)) + ": " + what);
    };

    // The letter is SendMail's second argument and MailDirector's first.
    static const std::regex call(R"(\b(SendMail|MailDirector)\s*\()");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        // The pattern ends with the parenthesis, so the last character of the match is where
        // Arguments has to start.
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        const std::vector<std::string> arguments = Arguments(code, open);
        const std::size_t letter = name == "SendMail" ? 1 : 0;
        // The size test comes first because Arguments returns an empty list when the call never
        // closes, and a call may have fewer arguments than the letter's place. Declarations match
        // the pattern too, but a parameter such as "std::int32_t code" is no number.
        if (arguments.size() > letter && IsBareNumber(arguments[letter]))
            fault(open, name + " with the letter" + arguments[letter]);
    }

    // The number may stand on either side. With the number on the right one digit is enough to
    // match, and a named letter does not match since a name cannot begin with a digit.
    static const std::regex test(
        R"(\bletter\s*\.\s*code\s*(==|!=|<=|>=|<|>)\s*[-+]?\s*[0-9]|[0-9]\s*(==|!=)\s*letter\s*\.\s*code\b)");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), test);
         it != std::sregex_iterator(); ++it)
        fault(static_cast<std::size_t>(it->position()), "letter.code tested on a number");

    // The cases of a mail handler's body.
    static const std::regex handler(
        R"(\b(MAIL_HANDLER\s*\(\s*\w+\s*\)|::\s*MailHandler\s*\([^)]*\))\s*\{)");
    static const std::regex numberCase(R"(\bcase\s+[-+]?\s*[0-9][0-9']*[uUlL]*\s*:)");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), handler);
         it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        // Walks to the brace that closes the handler. Braces in strings and comments are already
        // blanked and cannot upset the depth. If the body never closes, it runs to the end of the
        // text.
        std::size_t close = open;
        for (int depth = 0; close < code.size(); ++close) {
            if (code[close] == '{') ++depth;
            if (code[close] == '}' && --depth == 0) break;
        }
        // The body begins at its opening brace, so adding that offset to a match's position gives
        // the position in the whole text. Any numbered case in the body counts, whichever switch
        // it belongs to.
        const std::string body = code.substr(open, close - open);
        for (auto c = std::sregex_iterator(body.begin(), body.end(), numberCase);
             c != std::sregex_iterator(); ++c)
            fault(open + static_cast<std::size_t>(c->position()), "a mail handler's " + c->str());
    }
    return faults;
}

TEST(LettersTest, TheScanFindsEveryBareLetter) {
    struct Case {
        const char* source;
        std::size_t faults;
    };
    // Sources that must be caught stand beside near misses with a count of 0, such as a number in
    // a nested call, in a comment or string, or in a switch outside any handler. A new form in the
    // patterns needs a row of each kind here.
    const Case cases[] = {
        {"door->SendMail(this, NID_DOOR_OPEN, StateArgs(), 0.0f);", 0},
        {"door->SendMail(this, 1, StateArgs(), 0.0f);", 1},
        {"door->SendMail(this,\n    -1, StateArgs(), 0.0f);", 1},
        {"door->SendMail(this, (1), StateArgs(), 0.0f);", 1},
        {"door->SendMail(this, 0x1u, StateArgs(), 0.0f);", 1},
        {"t.SendMail(this, static_cast<std::int32_t>(7), StateArgs(), 0.0f);", 1},
        {"SendMail(Other(1, 2), code, StateArgs(3), 0.5f);", 0},
        {"SendMail(this, action.type, StateArgs(), 0.6f);", 0},
        {"SendMail(this, base + 1, StateArgs(), 0.6f);", 0},
        {"void SendMail(Thing* sender, std::int32_t code, const StateArgs& p, float delay);", 0},
        {"MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);", 0},
        {"MailDirector(0, 0.0f);", 1},
        {"// door->SendMail(this, 1, StateArgs(), 0.0f);\nMailDirector(0, 0.0f);", 1},
        {"/* SendMail(this, 1, StateArgs(), 0.0f); */", 0},
        {"Say(\"SendMail(this, 1, StateArgs(), 0.0f)\");", 0},
        {"if (letter.code == 2) Go();", 1},
        {"if (letter.code != MOM_KISSED) return;", 0},
        {"if (3 == letter.code) Go();", 1},
        {"MAIL_HANDLER(Door) {\n    switch (letter.code) {\n    case 0:\n        break;\n"
         "    case NID_DOOR_OPEN:\n    case 12:\n        break;\n    }\n}",
         2},
        {"void Door::MailHandler(CharacterStates& s, const MailInfo& letter) {\n"
         "    switch (letter.code) { case 4: return; }\n}",
         1},
        {"MAIL_HANDLER(Box) {\n    switch (states.PreviousAction().type) {\n    case OPEN: break;\n"
         "    }\n}\nvoid Other() {\n    switch (n) { case 4: return; }\n}",
         0},
    };
    for (const Case& c : cases) {
        std::string report;
        // The faults are joined so that a wrong count shows which ones were found.
        for (const std::string& f : BareLetters(c.source))
            report += f + "\n";
        EXPECT_EQ(BareLetters(c.source).size(), c.faults) << c.source << "\n" << report;
    }
}

TEST(LettersTest, NoGameFolderMailsOrReadsABareNumber) {
    const fs::path root = TVEK_SOURCE_DIR;
    std::vector<std::string> faults;
    int calls = 0;
    // The same pattern as in BareLetters; the two have to change together, or the count below no
    // longer speaks for what is judged.
    static const std::regex call(R"(\b(SendMail|MailDirector)\s*\()");
    for (const char* folder : GAME_FOLDERS) {
        // A missing folder ends the test here, before the iterator below would throw on it.
        ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            const std::string code = CodeOf(source);
            // Counted on the blanked text, so calls in comments and strings do not help to reach
            // the minimum. Declarations and definitions do count.
            calls += static_cast<int>(std::distance(
                std::sregex_iterator(code.begin(), code.end(), call), std::sregex_iterator()));
            // The path relative to the root, with forward slashes, goes before the "line: what" of
            // BareLetters, giving entries of the form file:line: what.
            const std::string file = fs::relative(entry.path(), root).generic_string();
            for (const std::string& fault : BareLetters(source))
                faults.push_back(file + ":" + fault);
        }
    }
    // Guards against a scan that finds nothing to judge.
    EXPECT_GT(calls, 100);
    std::string report;
    for (const std::string& fault : faults)
        report += fault + "\n";
    EXPECT_TRUE(faults.empty()) << report;
}

} // namespace
