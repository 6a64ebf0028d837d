#pragma once
// The game's hand-written text files ("..\Assets\ControlFiles\<name>.txt"): blank-separated words
// and numbers with "//" line comments. There is no key syntax; the caller asks for each value by
// type. Every syntax error ends the program naming the file, the line, what was expected and what
// was found; standard error then names the file's path and the line on the line after the box
// (FileBeingRead).
//
// Words end at a space or tab (consumed), or at a line feed, ',', '(' or ')' (left to be read
// next), and are at most 99 characters. Integers use C literal notation (0x.. hexadecimal, 0..
// octal), floats the usual decimal notation with an optional trailing 'f'; both are read in the "C"
// locale, and a float that is not finite is refused. A CR before an LF is dropped. Comments are
// skipped to their line end whatever their length, and every line feed consumed anywhere counts
// towards the line.
#include <cstdint>
#include <string>
#include <string_view>

// Where the game finds the control file of that name: "..\Assets\ControlFiles\<name>.txt".
std::string ControlFilePath(std::string_view name);

class ControlFile {
public:
    explicit ControlFile(const char* name);
    // A file's text already read (the content generator reads the layouts it writes), read as
    // the file would be: a CR before an LF is dropped.
    ControlFile(const char* name, std::string_view fileText);
    ~ControlFile() = default;
    ControlFile(const ControlFile&) = delete;
    ControlFile& operator=(const ControlFile&) = delete;

    // The type being read: its name and its named constants (words that stand for a value).
    void TypeName(const char* name);
    void TypeConstants(const char* const* constants, std::uint16_t count);

    int ReadInt();
    float ReadFloat();
    bool ReadBoolean();
    // A new text; the caller frees it with delete[].
    char* ReadString();
    // 0 when the word read is the type name (the type's own notation follows), else 1 and the
    // index of the matching constant.
    int ReadTypeToken(int& index);
    // The next non-blank character, which must be the token's first character.
    char ReadToken(const char* token);
    // A float inside a type's notation: keeps the type name, skips only blanks.
    float ReadTypedFloat();

    [[noreturn]] void ReportError(std::string_view expected, std::string_view found) const;

    // For inspection tools: skips blanks and comments; false at the end of the file.
    bool MoreToRead();
    // The next character without consuming it (0 at the end of the file).
    char Peek() const { return position < text.size() ? text[position] : '\0'; }

    const std::string& FileName() const { return fileName; }
    std::uint32_t Line() const { return line; }

private:
    void SkipBlanksAndComments();
    void SkipBlanks();
    void Consume(char c) {
        ++position;
        if (c == '\n') ++line;
    }
    bool ReadWord(std::string& word);
    bool ParseFloat(float& value);

    const char* typeName = nullptr;
    std::uint16_t tokenCount = 0;
    const char* const* tokens = nullptr;
    std::string text; // the whole file, in text mode
    std::size_t position = 0;
    std::string fileName;
    std::uint32_t line = 1;
};
