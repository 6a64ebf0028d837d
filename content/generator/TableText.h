#pragma once
// The text of the content tables (parameter blocks and recipes): lines of words separated by
// blanks, "#" to the end of the line a comment (the reason for a value), words in double
// quotes may hold blanks. Every fault names the file and line.
#include <stdexcept>
#include <string>
#include <vector>

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TableLine {
    std::string file;
    int number;
    std::vector<std::string> words;
    std::string comment;

    // "file:line: what".
    [[noreturn]] void Fail(const std::string& what) const;
};

// The lines with words, in order; throws ContentError when the file cannot be read or a quote
// is left open.
std::vector<TableLine> ReadTable(const std::string& path);

// The table files (*.txt) directly in a folder, in name order.
std::vector<std::string> TableFiles(const std::string& folder);

// A number in the "C" locale, whole word; false when the word is not one.
bool ParseFloat(const std::string& word, float& value);
bool ParseInteger(const std::string& word, long long& value);
