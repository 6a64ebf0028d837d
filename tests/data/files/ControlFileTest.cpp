/*
 * Checks a reader of text control files by writing small files into a temporary tree and opening
 * them by name. Good input is compared value by value together with the line counter, since error
 * messages depend on that counter. Bad input and wrong calls are expected to end the process with
 * exit code 1 and a fixed message, so those cases run inside EXPECT_EXIT, which keeps the test
 * process alive. A file has to be written with the fixture's Put before a ControlFile of that name
 * is constructed.
 */
#include "data/files/ControlFile.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

// Joined into patterns without escaping in the misuse test, which works because it holds no regex
// metacharacters.
const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// The box, then the line that names the file by its path.
std::string At(const char* file, int line, const std::string& expected, const std::string& found) {
    // FATAL ends with a blank and the next text starts with one, so two blanks are expected there.
    // The "$" stays outside Literally to act as an end anchor: nothing may be printed after the
    // last line feed.
    return Literally(FATAL + " reading control file " + file + " at line " + std::to_string(line) +
                     ": expected " + expected + " but found " + found + "\ndamaged " +
                     "../Assets/ControlFiles/" + file + ".txt: stopped at line " +
                     std::to_string(line) + "\n") +
           "$";
}

// GoogleTest builds a new fixture object for each test, so files put by one test belong to that
// test's own tree.
class ControlFileTest : public testing::Test {
protected:
    void Put(const char* name, const std::string& text) {
        TempTree::Write(tree / (std::string("Assets/ControlFiles/") + name + ".txt"), text);
    }
    TempTree tree;
};

// The caller owns the array from ReadString. The unique_ptr releases it with delete[], after the
// return value has been copied into the string.
std::string Str(ControlFile& f) {
    std::unique_ptr<char[]> word(f.ReadString());
    return word.get();
}

TEST_F(ControlFileTest, ReadsValuesPastCommentsAndCountsLines) {
    // CR LF line ends, a comment far longer than 500 characters, tabs and blank lines.
    Put("sc_garage", "// scene\r\n\r\n\t 0x10 010 -7 +3 // int forms\r\n// " +
                         std::string(700, 'x') +
                         " 12\r\n1.5f 2.25 -.5 3e2f 7\r\nTRUE True "
                         "false word,(\r\nlast\r\n");
    ControlFile f("SC_GARAGE"); // the name is found ignoring case
    // The prefix picks the base: 0x10 is 16 in hexadecimal and 010 is 8 in octal.
    EXPECT_EQ(f.ReadInt(), 16);
    EXPECT_EQ(f.ReadInt(), 8);
    EXPECT_EQ(f.ReadInt(), -7);
    EXPECT_EQ(f.ReadInt(), 3);
    EXPECT_EQ(f.Line(), 3u);
    EXPECT_EQ(f.ReadFloat(), 1.5f);
    EXPECT_EQ(f.Line(), 5u);
    EXPECT_EQ(f.ReadFloat(), 2.25f);
    EXPECT_EQ(f.Peek(), ' '); // the blank after a number stays
    EXPECT_EQ(f.ReadFloat(), -0.5f);
    EXPECT_EQ(f.ReadFloat(), 300.0f);
    EXPECT_EQ(f.ReadInt(), 7);
    EXPECT_TRUE(f.ReadBoolean());
    EXPECT_TRUE(f.ReadBoolean());
    EXPECT_FALSE(f.ReadBoolean());
    // The word ends at the comma, which stays unread for ReadToken below.
    EXPECT_EQ(Str(f), "word");
    // ReadToken is fatal until a type name has been set, even though the name plays no part in the
    // match.
    f.TypeName("Position");
    EXPECT_EQ(f.ReadToken(","), ',');
    EXPECT_EQ(f.ReadToken("("), '(');
    EXPECT_EQ(Str(f), "last");
    EXPECT_EQ(f.Line(), 7u);
    // Looking for more input consumes the last line end, which is why the counter moves from 7 to
    // 8 only after this call.
    EXPECT_FALSE(f.MoreToRead());
    EXPECT_EQ(f.Line(), 8u); // every line feed was counted
}

TEST_F(ControlFileTest, NumbersIgnoreTheLocale) {
    // scripts/setup installs this locale; without it the test cannot show anything.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    // The locale is in force: the C library now reads a decimal comma.
    EXPECT_EQ(std::strtof("2,5", nullptr), 2.5f);
    Put("n", "2.5 0.25f ");
    ControlFile f("n");
    EXPECT_EQ(f.ReadFloat(), 2.5f);
    EXPECT_EQ(f.ReadFloat(), 0.25f);
    // The locale belongs to the whole process, so later tests would run under it if it were not
    // put back.
    std::setlocale(LC_ALL, "C");
}

TEST_F(ControlFileTest, TypeTokensMatchTheNameOrAConstant) {
    Put("t", "Colour RED\nBLUE Colour");
    const char* const colours[] = {"RED", "GREEN", "BLUE"};
    ControlFile f("t");
    f.TypeName("Colour");
    f.TypeConstants(colours, 3);
    int index = -1;
    // The result is 0 when the word is the type name and 1 when it is one of the constants, whose
    // array position then goes into index: RED gives 0, BLUE gives 2.
    EXPECT_EQ(f.ReadTypeToken(index), 0);
    EXPECT_EQ(f.ReadTypeToken(index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(f.ReadTypeToken(index), 1);
    EXPECT_EQ(index, 2);
}

TEST_F(ControlFileTest, EveryErrorNamesTheFileAndLine) {
    const struct {
        std::string text;
        void (*read)(ControlFile&);
        int line;
        const char* expected;
        std::string found;
    } cases[] = {
        {"\n\n", [](ControlFile& f) { f.ReadInt(); }, 3, "character", "unexpected end of file"},
        {"// c\n12", [](ControlFile& f) { Str(f); }, 2, "character", "unexpected end of file"},
        {"\nabc", [](ControlFile& f) { f.ReadInt(); }, 2, "int", "something else"},
        {"99999999999", [](ControlFile& f) { f.ReadInt(); }, 1, "int", "something else"},
        {"\n\nx", [](ControlFile& f) { f.ReadFloat(); }, 3, "float", "something else"},
        {"1e50 ", [](ControlFile& f) { f.ReadFloat(); }, 1, "float", "something else"},
        {"nan ", [](ControlFile& f) { f.ReadFloat(); }, 1, "float", "something else"},
        {"1\n / 2", [](ControlFile& f) { f.ReadInt(), f.ReadInt(); }, 2,
         "Single slash '/' was found, parser can't handle it.", "."},
        // A slash at the end of its line is reported at that line.
        {"1 /\n2", [](ControlFile& f) { f.ReadInt(), f.ReadInt(); }, 1,
         "Single slash '/' was found, parser can't handle it.", "."},
        {"// " + std::string(600, 'c') + "\n\n" + std::string(100, 'w') + " ",
         [](ControlFile& f) { Str(f); }, 3, "short string", "string too long"},
        {"yes ", [](ControlFile& f) { f.ReadBoolean(); }, 1, "typename or constant", "yes"},
        {"\ngboolean ", [](ControlFile& f) { f.ReadBoolean(); }, 2, "TRUE or FALSE value",
         "something else"},
        {"word ",
         [](ControlFile& f) {
             int i;
             f.TypeName("Thing");
             // No constants were set, so a word other than "Thing" has nothing left to match.
             f.ReadTypeToken(i);
         },
         1, "typename, no tokenArray specified", "word"},
        {"a\n\n  x",
         [](ControlFile& f) {
             Str(f);
             f.TypeName("Position");
             f.ReadToken("(");
         },
         3, "(", "x"},
        {"\n  ",
         [](ControlFile& f) {
             f.TypeName("Position");
             f.ReadToken(")");
         },
         2, ")", "unexpected end of file"},
        {"\n ( x",
         [](ControlFile& f) {
             f.TypeName("Position");
             // This bracket is read successfully; the error comes from the x that follows it.
             f.ReadToken("(");
             f.ReadTypedFloat();
         },
         2, "float", "something else"},
    };
    for (const auto& c : cases) {
        Put("bad", c.text);
        // The reader is opened inside the statement so that its exit ends only the child process.
        EXPECT_EXIT(
            {
                ControlFile f("bad");
                c.read(f);
            },
            testing::ExitedWithCode(1), At("bad", c.line, c.expected, c.found))
            << c.text;
    }
}

TEST_F(ControlFileTest, MisuseIsFatal) {
    // The content is a valid number, so the failure comes from the call and not from the text.
    Put("m", "1 ");
    const struct {
        void (*misuse)(ControlFile&);
        const char* message;
    } cases[] = {
        {[](ControlFile& f) { f.TypeName(nullptr); },
         "NULL name passed in to controlfile TypeName"},
        {[](ControlFile& f) { f.TypeConstants(nullptr, 2); },
         "NULL array passed in to ControlFile::TypeConstants"},
        {[](ControlFile& f) {
             int i;
             f.ReadTypeToken(i);
         },
         "typeName not defined in call to ReadTypeToken"},
        {[](ControlFile& f) { f.ReadToken("("); }, "typeName not defined in call to ReadToken"},
        {[](ControlFile& f) { f.ReadTypedFloat(); }, "typeName not defined in call to ReadFloat"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                ControlFile f("m");
                c.misuse(f);
            },
            testing::ExitedWithCode(1), FATAL + c.message + "\n$");
    }
    // This pattern has no "$", so more output may follow the message.
    EXPECT_EXIT(ControlFile(nullptr), testing::ExitedWithCode(1),
                FATAL + "ControlFile constructor called with NULL file name");
    EXPECT_EXIT(ControlFile("missing"), testing::ExitedWithCode(1),
                FATAL + "Control file open failed for file  missing\n" +
                    Literally("cannot open ../Assets/ControlFiles/missing.txt: No such file or "
                              "directory\n") +
                    "$");
}

} // namespace
