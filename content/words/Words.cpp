/*
 * Parses blocks of "[key]" and text, keeping the line breaks inside a block, and hands the text
 * out as UTF-8 or as Windows-1252. Parsing collects the lines of the open block aside and joins
 * them into it when the next key or the end of the text closes it. Each block keeps its key's line
 * number, which later errors quote. Keys match exactly, case included, and lookups are linear
 * walks in file order.
 */
#include "content/words/Words.h"

#include "platform/surfaces/Windows1252.h"

#include <fstream>
#include <iterator>

namespace {

// Only the end is trimmed, so indentation at the start of a text line survives.
std::string TrimEnd(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return std::string(line.substr(0, end));
}

bool KeyCharacter(char c) {
    // Spelled out as ASCII ranges, so the locale has no say and the bytes of an accented letter
    // are refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// The key of a "[key]" line, empty when the line is not one; `malformed` when it starts like one
// and is not.
std::string KeyOf(const std::string& line, bool& malformed) {
    malformed = false;
    if (line.empty() || line.front() != '[') return {};
    // A line that starts with '[' is a key or an error, never text: "[]", "[note] hello" and "[big
    // door]" are all malformed.
    if (line.size() < 3 || line.back() != ']') {
        malformed = true;
        return {};
    }
    const std::string key = line.substr(1, line.size() - 2);
    for (char c : key)
        if (!KeyCharacter(c)) {
            malformed = true;
            return {};
        }
    return key;
}

} // namespace

Words Words::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WordsError("cannot read " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw WordsError("cannot read " + path);
    return Parse(text, path);
}

Words Words::Parse(std::string_view text, const std::string& file) {
    Words words;
    words.file = file;
    auto fail = [&file](std::uint32_t line, const std::string& what) {
        throw WordsError(file + ":" + std::to_string(line) + ": " + what);
    };
    // The mark would otherwise stand before the first '[' and make that line text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> lines; // the open block's
    // Ends the last block: blank lines at both ends go, those between stay, so "", "a", "", "b",
    // "" becomes "a\n\nb". Before the first key there is nothing to end.
    auto close = [&] {
        if (words.blocks.empty()) return;
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        std::size_t first = 0;
        while (first < lines.size() && lines[first].empty())
            ++first;
        Block& block = words.blocks.back();
        if (first == lines.size()) fail(block.line, "[" + block.key + "] has no text");
        for (std::size_t n = first; n < lines.size(); ++n)
            block.text += (n > first ? "\n" : "") + lines[n];
        // The next block collects into the same vector, so it must start empty.
        lines.clear();
    };
    std::uint32_t number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        ++number;
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        // Takes off one carriage return, for files with CRLF endings; any other is refused below
        // as a control character.
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        // A line feed never continues a UTF-8 sequence, so the text is UTF-8 when each line is.
        if (!platform::IsUtf8(raw)) fail(number, "not UTF-8 text");
        // Without the cast, a signed char of 0x80 or more would be negative and every accented
        // letter refused.
        for (char c : raw)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                fail(number, "a control character in the text");
        // Only a '#' in the first column makes a comment. It is dropped whole, leaving no blank
        // line in the block's text.
        if (raw.starts_with('#')) continue;
        const std::string line = TrimEnd(raw);
        bool malformed = false;
        const std::string key = KeyOf(line, malformed);
        if (malformed) fail(number, "a key is [letters, digits, '.', '-' or '_']: " + line);
        if (!key.empty()) {
            // Must come before the new block is added, since closing writes to the last block in
            // the list.
            close();
            for (const Block& b : words.blocks)
                if (b.key == key)
                    fail(number,
                         "[" + key + "] again (first at line " + std::to_string(b.line) + ")");
            words.blocks.push_back({key, {}, number});
            continue;
        }
        // Blank lines may stand before the first key; text may not.
        if (words.blocks.empty()) {
            if (!line.empty()) fail(number, "text before the first [key]");
            continue;
        }
        lines.push_back(line);
    }
    // The last block has no key after it to close it.
    close();
    return words;
}

// Throws for an unknown key, so callers unsure of one ask Has first. The reference lasts as long
// as this object's blocks.
const Words::Block& Words::Find(std::string_view key) const {
    for (const Block& b : blocks)
        if (b.key == key) return b;
    throw WordsError(file + ": no [" + std::string(key) + "]");
}

bool Words::Has(std::string_view key) const {
    for (const Block& b : blocks)
        if (b.key == key) return true;
    return false;
}

const std::string& Words::Text(std::string_view key) const {
    return Find(key).text;
}

std::string Words::Windows1252(std::string_view key) const {
    const Block& block = Find(key);
    // Converting there and back shows any loss: "œ" has a place in the code page and returns
    // unchanged, while "ł" has none, so the texts differ and the error names the block.
    const std::string bytes = platform::Utf8ToWindows1252(block.text);
    if (platform::Windows1252ToUtf8(bytes) != block.text)
        throw WordsError(file + ":" + std::to_string(block.line) + ": [" + block.key +
                         "] holds a character the game's code page (Windows-1252) lacks");
    return bytes;
}

std::string Words::LevelKey(int level, std::string_view what) {
    // The cast turns a negative level into a huge index, which at() refuses like any other beyond
    // the table. Whether a file holds the key is not checked here.
    return std::string(LEVEL_WORD_KEYS.at(static_cast<std::size_t>(level))) + "." +
           std::string(what);
}

std::vector<std::string> Words::Keys() const {
    std::vector<std::string> keys;
    for (const Block& b : blocks)
        keys.push_back(b.key);
    return keys;
}
