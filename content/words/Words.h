#pragma once
// The words of the stand-in content (help topics, map captions, voice lines, movie captions),
// kept out of the code in plain UTF-8 text files a translator reads and edits, one file per kind
// of text (README.md in this folder describes the format):
//
//     # a comment: a line whose first character is '#'
//     [garage.mission]
//     Mangez cinq noix, puis entrez dans la porte du nid.
//
// A block is a line "[key]" (letters, digits, '.', '-' and '_') and the lines after it up to the
// next key. Its text is those lines joined by line feeds, without the blank lines at its start
// and end and without the blanks that end each line. Faults are refused with the file and line:
// a file that is not UTF-8, a control character other than a tab (a form feed would cut a help
// file's topic), text before the first key, a malformed key, a key given twice, a block without
// text.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct WordsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The levels' keys by level index, as every words file names them ("garage.mission").
inline constexpr std::array<const char*, 8> LEVEL_WORD_KEYS = {
    "garage", "pipes", "workshop", "living-room", "davur-room", "kitchen", "hallway", "attic"};

class Words {
public:
    // Reads a words file. Throws WordsError ("file:line: what").
    static Words Read(const std::string& path);
    // The same from text already read; `file` names it in the faults.
    static Words Parse(std::string_view text, const std::string& file);

    bool Has(std::string_view key) const;
    // The block's text (UTF-8). Throws WordsError naming the file when the key is missing.
    const std::string& Text(std::string_view key) const;
    // The same in the game's code page, Windows-1252. Throws WordsError naming the block's line
    // when a character has no place in it.
    std::string Windows1252(std::string_view key) const;
    // "garage.mission" for level 0 and "mission".
    static std::string LevelKey(int level, std::string_view what);

    // The keys in file order.
    std::vector<std::string> Keys() const;
    const std::string& File() const { return file; }

private:
    struct Block {
        std::string key;
        std::string text;
        std::uint32_t line = 0;
    };
    const Block& Find(std::string_view key) const;

    std::string file;
    std::vector<Block> blocks;
};
