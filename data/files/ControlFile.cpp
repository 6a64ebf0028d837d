/*
 * The whole control file is held as text, and the read methods move `position` through it while
 * `line` is kept for error messages. TypeName and TypeConstants set the words that ReadTypeToken
 * accepts; ReadTypeToken, ReadToken and ReadTypedFloat need a type name set first. ReadInt,
 * ReadFloat and ReadBoolean set their own, replacing the caller's. A syntax error goes to
 * ReportError, which ends the program, so the readers have no error result to check.
 */
#include "data/files/ControlFile.h"

#include "data/files/FileBeingRead.h"
#include "data/files/InstallPaths.h"
#include "data/files/UnopenedFile.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t LONGEST_WORD = 99;

// ReadBoolean relies on this order: the three true words come first.
const char* const BOOLEAN_WORDS[] = {"TRUE", "true", "True", "FALSE", "false", "False"};

// A carriage return is not a blank here, which is why the constructor that takes text removes it
// before a line feed.
bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}
// These end a word but are left in the text, so that ReadToken can read them next.
bool EndsWordInPlace(char c) {
    return c == ',' || c == '(' || c == ')';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

ControlFile::ControlFile(const char* name) {
    if (!name) FatalError("ControlFile constructor called with NULL file name");
    fileName = name;
    const std::string path = ControlFilePath(name);
    if (!platform::ReadTextFile(path, text)) {
        const std::string said = std::string("Control file open failed for file  ") + name;
        FailToOpen(platform::NativePath(path), errno, said.c_str());
    }
}

// Parses text that is already in memory; the name serves the error messages. "a\r\nb" becomes
// "a\nb", while a carriage return without a line feed after it is kept.
ControlFile::ControlFile(const char* name, std::string_view fileText) {
    if (!name) FatalError("ControlFile constructor called with NULL file name");
    fileName = name;
    text.reserve(fileText.size());
    for (std::size_t i = 0; i < fileText.size(); ++i)
        if (!(fileText[i] == '\r' && i + 1 < fileText.size() && fileText[i + 1] == '\n'))
            text += fileText[i];
}

// Also drops the constants of the previous type, so TypeConstants has to be called after this, not
// before.
void ControlFile::TypeName(const char* name) {
    if (!name) FatalError("NULL name passed in to controlfile TypeName");
    typeName = name;
    tokenCount = 0;
    tokens = nullptr;
}

// The array is kept by pointer, not copied, and must outlive the reads that use it.
void ControlFile::TypeConstants(const char* const* constants, std::uint16_t count) {
    if (!constants) FatalError("NULL array passed in to ControlFile::TypeConstants");
    tokens = constants;
    tokenCount = count;
}

std::string ControlFilePath(std::string_view name) {
    return std::string(CONTROL_FILES_DIRECTORY) + "\\" + std::string(name) + ".txt";
}

// Callers depend on this not returning: ReadTypeToken, for one, has no return statement after its
// last call.
void ControlFile::ReportError(std::string_view expected, std::string_view found) const {
    FileBeingRead named(ControlFilePath(fileName), {});
    named.SetDamage("stopped at line " + std::to_string(line));
    Fatal(" reading control file ", fileName, " at line ", line, ": expected ", expected,
          " but found ", found);
}

// For places where something must follow: reaching the end of the text is fatal. A comment is
// recognised one character late, through `previous`, so the first slash has been consumed by the
// time the second is seen. On return `position` is at the first character that is neither blank
// nor comment.
void ControlFile::SkipBlanksAndComments() {
    char previous = ' ';
    for (;;) {
        if (position >= text.size()) ReportError("character", "unexpected end of file");
        char c = text[position];
        // A lone slash is reported before the character after it counts its line feed.
        if (c != '/' && previous == '/')
            ReportError("Single slash '/' was found, parser can't handle it.", ".");
        Consume(c);
        if (c == '/' && previous == '/') {
            // The comment runs to its line end, however long it is.
            while (position < text.size() && text[position] != '\n')
                ++position;
            if (position < text.size()) Consume('\n');
            // Treating the comment as a blank clears the slash from `previous`; otherwise the next
            // character would be reported as following a single slash.
            c = ' ';
        }
        if (IsBlank(c) || c == '/') {
            previous = c;
            continue;
        }
        // Put it back (a line feed is never put back, so the count stays right).
        --position;
        return;
    }
}

// Does not skip comments, and the end of the text is no error here; the callers test for it.
void ControlFile::SkipBlanks() {
    while (position < text.size() && IsBlank(text[position]))
        Consume(text[position]);
}

// Lets a caller ask whether anything is left without the fatal end of SkipBlanksAndComments. It
// does move past blanks and comments. A single slash counts as more to read and is left for the
// next read to judge.
bool ControlFile::MoreToRead() {
    for (;;) {
        SkipBlanks();
        if (position + 1 < text.size() && text[position] == '/' && text[position + 1] == '/') {
            while (position < text.size() && text[position] != '\n')
                ++position;
            // The line feed is left in place for SkipBlanks, which passes it to Consume.
            continue;
        }
        return position < text.size();
    }
}

// Follows C notation: "31", "0x1F" and "037" all give 31. Reading stops at the first character
// that is not a digit of the base, so "12)" gives 12 and leaves the bracket for the next read.
int ControlFile::ReadInt() {
    TypeName("int");
    SkipBlanksAndComments();
    std::size_t p = position;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    int base = 10;
    // The 0 is not skipped for octal, so a plain "0" has one digit and is valid. "0x" is skipped
    // and needs a digit after it.
    if (p < text.size() && text[p] == '0') {
        base = 8;
        if (p + 1 < text.size() && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
            base = 16;
            p += 2;
        }
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; p < text.size(); ++p, ++digits) {
        const char c = text[p];
        int d;
        if (IsDigit(c))
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (d >= base) break;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        // Checked after each digit, so the 64-bit value cannot overflow however long the number
        // is. 2147483648 is let through here because it is valid with a minus sign; the check
        // after the loop refuses it without one.
        if (value > 0x80000000ull) ReportError("int", "something else");
    }
    if (digits == 0) ReportError("int", "something else");
    if (!negative && value > 0x7FFFFFFFull) ReportError("int", "something else");
    position = p;
    // Negated in 64 bits, since 2147483648 does not fit an int until it is negative.
    return negative ? static_cast<int>(-static_cast<std::int64_t>(value)) : static_cast<int>(value);
}

// Finds the extent of the number by hand, then requires from_chars to use exactly that extent.
// "1.", ".5" and "-2e3" are accepted. On failure it returns false and `position` has not moved.
// Callers make sure there is a character at `position`.
bool ControlFile::ParseFloat(float& value) {
    std::size_t p = position;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    const std::size_t numberStart = text[position] == '+' ? position + 1 : position;
    std::size_t digits = 0;
    while (p < text.size() && IsDigit(text[p]))
        ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p]))
            ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
        std::size_t exponentDigits = 0;
        while (p < text.size() && IsDigit(text[p]))
            ++p, ++exponentDigits;
        // "1e" is refused as a whole and not read as 1 with an "e" left over.
        if (exponentDigits == 0) return false;
    }
    // from_chars ignores the locale; a '+' sign is not its to read.
    const auto result = std::from_chars(text.data() + numberStart, text.data() + p, value,
                                        std::chars_format::general);
    // A value outside the range of float, such as 1e99, is refused here.
    if (result.ec != std::errc() || result.ptr != text.data() + p || !std::isfinite(value))
        return false;
    position = p;
    // A C-style suffix, as in "1.5f", belongs to the number and is passed over.
    if (position < text.size() && text[position] == 'f') ++position;
    return true;
}

float ControlFile::ReadFloat() {
    TypeName("float");
    SkipBlanksAndComments();
    float value;
    if (!ParseFloat(value)) ReportError("float", "something else");
    return value;
}

// Unlike ReadFloat, this keeps the caller's type name and constants, and it skips blanks but not
// comments.
float ControlFile::ReadTypedFloat() {
    if (!typeName) FatalError("typeName not defined in call to ReadFloat");
    SkipBlanks();
    float value;
    if (position >= text.size() || !ParseFloat(value)) ReportError("float", "something else");
    return value;
}

// The word can be empty, when the text starts with a comma or bracket. "size(3" gives "size" and
// leaves the bracket. A word needs a character after it: one that runs into the end of the text is
// fatal.
bool ControlFile::ReadWord(std::string& word) {
    SkipBlanksAndComments();
    word.clear();
    for (;;) {
        if (position >= text.size()) ReportError("character", "unexpected end of file");
        const char c = text[position];
        if (c == ' ' || c == '\t') {
            Consume(c);
            return true;
        }
        // A line feed stays to be skipped and counted later, so that an error about this word
        // names the word's own line.
        if (c == '\n') return true;
        if (EndsWordInPlace(c)) return true;
        // A word of 99 characters is accepted; the 100th is fatal.
        if (word.size() == LONGEST_WORD) ReportError("short string", "string too long");
        word += c;
        ++position;
    }
}

// The caller owns the returned array and must release it with delete[].
char* ControlFile::ReadString() {
    std::string word;
    ReadWord(word);
    char* copy = new (std::nothrow) char[word.size() + 1];
    if (!copy) FatalError("not enough memory for ControlFile::ReadString");
    std::memcpy(copy, word.c_str(), word.size() + 1);
    return copy;
}

// Returns 0 when the word is the type name itself, leaving `index` as it was, and 1 when it is one
// of the constants, with `index` set to its place in the array. The comparison is case-sensitive.
int ControlFile::ReadTypeToken(int& index) {
    if (!typeName) FatalError("typeName not defined in call to ReadTypeToken");
    std::string word;
    ReadWord(word);
    if (word == typeName) return 0;
    if (!tokens) ReportError("typename, no tokenArray specified", word);
    for (int i = 0; i < tokenCount; ++i) {
        if (word == tokens[i]) {
            index = i;
            return 1;
        }
    }
    ReportError("typename or constant", word);
}

char ControlFile::ReadToken(const char* token) {
    if (!typeName) FatalError("typeName not defined in call to ReadToken");
    SkipBlanks();
    if (position >= text.size()) ReportError(token, "unexpected end of file");
    // Advancing without Consume loses no line count, because SkipBlanks has already passed any
    // line feed. Only the first character of `token` is compared; the whole of it appears in the
    // error message.
    const char c = text[position++];
    if (c != token[0]) ReportError(token, std::string_view(&c, 1));
    return c;
}

bool ControlFile::ReadBoolean() {
    TypeName("gboolean");
    TypeConstants(BOOLEAN_WORDS, 6);
    int index = 0;
    // A result of 0 means the word was the type name "gboolean", which is not a value.
    if (ReadTypeToken(index) == 0) ReportError("TRUE or FALSE value", "something else");
    return index < 3;
}
