/*
 * Splits the content tables into words and turns words into numbers. ReadTable keeps the file and
 * line number with each line, so that code which later finds a bad value can call Fail on that
 * line and have the place named. TableFiles supplies the paths to read, and the two parsers report
 * a bad word by returning false, leaving the caller to raise the error.
 */
#include "content/generator/TableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

void TableLine::Fail(const std::string& what) const {
    throw ContentError(file + ":" + std::to_string(number) + ": " + what);
}

std::vector<TableLine> ReadTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError("cannot read " + path);
    std::vector<TableLine> lines;
    std::string text;
    // Counts blank and comment lines too, so the number agrees with the one an editor shows.
    for (int number = 1; std::getline(in, text); ++number) {
        // The file is opened in binary, so the carriage return of a CRLF ending is still there and
        // would otherwise stick to the last word.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        TableLine line{path, number, {}, {}};
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '#') {
                line.comment = text.substr(i + 1);
                const auto first = line.comment.find_first_not_of(" \t");
                line.comment.erase(0, first == std::string::npos ? line.comment.size() : first);
                break;
            } else {
                // A word, with quoted stretches kept whole (the quotes dropped).
                std::string word;
                // Quotes may open and close inside a word: a"b c"d becomes "ab cd", and a bare
                // pair of quotes gives an empty word.
                bool quoted = false;
                for (; i < text.size(); ++i) {
                    const char d = text[i];
                    if (d == '"') {
                        quoted = !quoted;
                        continue;
                    }
                    // Leaves i on the blank or "#", which the outer loop then handles; x#note
                    // gives the word "x" and the comment "note".
                    if (!quoted && (d == ' ' || d == '\t' || d == '#')) break;
                    word += d;
                }
                if (quoted) line.Fail("a quote is not closed");
                line.words.push_back(word);
            }
        }
        // A line holding only a comment is dropped, and its comment with it.
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> TableFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> files;
    // When the folder cannot be opened the iterator equals the end, so the loop is skipped and the
    // check after it throws.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path().string());
    if (error) throw ContentError("cannot list " + folder + ": " + error.message());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// from_chars stops at the first character it cannot use, so "1.5x" is refused by the end test. It
// does accept "inf" and "nan", which isfinite turns away. The value may have been changed even
// when the answer is false.
bool ParseFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// "12.5" fails because reading stops at the point, and a number too large for long long fails
// through the error code.
bool ParseInteger(const std::string& word, long long& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}
