/*
 * Reads bracketed keys and the text under them into a list of blocks, in one pass over the lines.
 * The last block in the list is the open one: a key line appends a block, and text lines go to
 * whichever is last. Lookups walk that list and compare keys in lower case, and the parser uses
 * the same lookup to refuse duplicates. Parse errors are thrown at once, so a caller gets a
 * complete result or none.
 */
#include "content/voices/WordsFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string Lower(std::string_view text) {
    // Works byte by byte; in the "C" locale only ASCII letters change, so accented letters in a
    // key must match exactly.
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    // The carriage return is here because files are read in binary and lines are split at the line
    // feed alone. The result is a view into the caller's text.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Well-formed UTF-8: no stray continuation byte, no cut sequence, no overlong form.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow: for C3 A9 it is 1, A9 passes the
        // mask below, and i moves on by 2.
        const int more = c < 0x80             ? 0
                         : (c & 0xE0) == 0xC0 ? 1
                         : (c & 0xF0) == 0xE0 ? 2
                         : (c & 0xF8) == 0xF0 ? 3
                                              : -1;
        if (more < 0 || (more == 1 && c < 0xC2)) return false;
        for (int k = 1; k <= more; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

} // namespace

WordsFile WordsFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream all;
    all << in.rdbuf();
    return Parse(all.str(), path);
}

WordsFile WordsFile::Parse(std::string_view text, const std::string& name) {
    WordsFile file;
    file.name = name;
    const auto fail = [&](int line, const std::string& what) {
        throw std::runtime_error(name + ":" + std::to_string(line) + ": " + what);
    };
    // Left in place, the mark would hide the '[' or '#' that opens the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // an editor's byte order mark
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++number;
        // Checked before comments are skipped, so they must be UTF-8 too.
        if (!IsUtf8(line)) fail(number, "not UTF-8 text");
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') fail(number, "a key ends with ]");
            const std::string key(Trim(line.substr(1, line.size() - 2)));
            if (key.empty()) fail(number, "an empty key");
            // A block is known to be empty only once the next key arrives, so the error names the
            // earlier key's line.
            if (!file.blocks.empty() && file.blocks.back().lines.empty())
                fail(file.blocks.back().line, "no text for [" + file.blocks.back().key + "]");
            // Ignores case, so [Door] after [door] is refused.
            if (file.Find(key)) fail(number, "[" + key + "] is given twice");
            file.blocks.push_back({key, {}, number});
            continue;
        }
        if (file.blocks.empty()) fail(number, "text before the first [key]");
        file.blocks.back().lines.emplace_back(line);
    }
    // No key follows the last block, so it is checked here.
    if (!file.blocks.empty() && file.blocks.back().lines.empty())
        fail(file.blocks.back().line, "no text for [" + file.blocks.back().key + "]");
    return file;
}

// The pointer leads into this object's own list and must not outlive it.
const WordsFile::Block* WordsFile::Find(std::string_view key) const {
    const std::string wanted = Lower(key);
    for (const Block& block : blocks)
        if (Lower(block.key) == wanted) return &block;
    return nullptr;
}

std::string WordsFile::Text(std::string_view key) const {
    const Block* block = Find(key);
    if (!block) throw std::runtime_error(name + " has no [" + std::string(key) + "]");
    std::string text;
    // Stored lines are never empty, so an empty text marks the first line, which gets no space
    // before it.
    for (const std::string& line : block->lines)
        text += (text.empty() ? "" : " ") + line;
    return text;
}
