// The words files' reader: what a block holds, every fault refused with its line, the code page,
// and the project's own files read whole.
#include "content/words/Words.h"

#include <gtest/gtest.h>

namespace {

// Gives "read" when the text parses, so a fault that slips through shows up as a mismatch with the
// expected message. Only WordsError is caught; another exception type fails the test by itself.
std::string Refusal(const std::string& text) {
    try {
        Words::Parse(text, "w.txt");
    } catch (const WordsError& e) {
        return e.what();
    }
    return "read";
}

TEST(WordsTest, ABlockIsItsLinesWithoutTheBlanksAroundThem) {
    // One text mixes a byte order mark, a CRLF ending, trailing blanks and a comment inside a
    // block. The comment line goes without leaving a gap, so the single empty line after it is the
    // one kept before "suite"; the indent of "Ligne" stays too.
    const Words words =
        Words::Parse("\xEF\xBB\xBF# a comment\n\n[a.b]\r\n\n  Ligne \xC3\xA9t\xC3\xA9\t \n"
                     "# inside\n\nsuite\n\n\n[c-d_2]\nseule\n",
                     "w.txt");
    EXPECT_EQ(words.Keys(), (std::vector<std::string>{"a.b", "c-d_2"}));
    EXPECT_EQ(words.Text("a.b"), "  Ligne \xC3\xA9t\xC3\xA9\n\nsuite");
    EXPECT_EQ(words.Text("c-d_2"), "seule");
    EXPECT_EQ(words.Windows1252("a.b"), "  Ligne \xE9t\xE9\n\nsuite");
    // The start of a key is not a key: "a.b" does not make "a" present.
    EXPECT_FALSE(words.Has("a"));
    EXPECT_EQ(Words::LevelKey(3, "goal"), "living-room.goal");
}

TEST(WordsTest, FaultsAreRefusedWithTheirLine) {
    // The form feed's literal is split because "\x0C" would otherwise take the "de" of "deux" as
    // more hex digits. A block without text is reported at its header's line, and a repeated key
    // at the second header, naming the first.
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        {"[a]\nbon\n\xC3(\n", "w.txt:3: not UTF-8 text"},
        {"[a]\nun\x0C"
         "deux\n",
         "w.txt:2: a control character in the text"},
        {"[a]\nx\x7F\n", "w.txt:2: a control character in the text"},
        {"\navant\n[a]\nx\n", "w.txt:2: text before the first [key]"},
        {"[a]\nx\n[b c]\ny\n", "w.txt:3: a key is [letters, digits, '.', '-' or '_']: [b c]"},
        {"[a]\nx\n[b\n", "w.txt:3: a key is [letters, digits, '.', '-' or '_']: [b"},
        {"[]\nx\n", "w.txt:1: a key is [letters, digits, '.', '-' or '_']: []"},
        {"[a]\nx\n\n[a]\ny\n", "w.txt:4: [a] again (first at line 1)"},
        {"[a]\n\n# only a comment\n[b]\ny\n", "w.txt:1: [a] has no text"},
        {"[a]\nx\n[b]\n  \n", "w.txt:3: [b] has no text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.text), c.refusal) << c.text;
}

TEST(WordsTest, AMissingKeyOrACharacterOutsideTheCodePageIsRefusedByName) {
    const Words words = Words::Parse(
        "[fine]\n\xE2\x80\x99 \xC5\x93 \xC2\xAB\n\n[arrow]\nNord \xE2\x86\x91\n", "w.txt");
    EXPECT_EQ(words.Windows1252("fine"), "\x92 \x9C \xAB");
    // The inner catch checks the message and throws again, so EXPECT_THROW still sees the
    // exception and fails if none came.
    EXPECT_THROW(
        {
            try {
                words.Windows1252("arrow");
            } catch (const WordsError& e) {
                EXPECT_STREQ(e.what(), "w.txt:4: [arrow] holds a character the game's code page "
                                       "(Windows-1252) lacks");
                throw;
            }
        },
        WordsError);
    EXPECT_THROW(
        {
            try {
                words.Text("none");
            } catch (const WordsError& e) {
                // A missing key has no place in the file, so the message carries no line number.
                EXPECT_STREQ(e.what(), "w.txt: no [none]");
                throw;
            }
        },
        WordsError);
    EXPECT_THROW(Words::Read("/nowhere/words.txt"), WordsError);
}

// Every block of the project's words files reads, and shows in the game's code page.
TEST(WordsTest, TheProjectsWordsFilesRead) {
    for (const char* name : {"help.txt", "maps.txt"}) {
        const Words words = Words::Read(std::string(TVEK_WORDS) + "/" + name);
        // Without this floor a nearly empty file would pass, since the loop below would have
        // little to check.
        EXPECT_GT(words.Keys().size(), 20u) << name;
        for (const std::string& key : words.Keys())
            EXPECT_NO_THROW(words.Windows1252(key)) << name << " [" << key << "]";
    }
}

} // namespace
