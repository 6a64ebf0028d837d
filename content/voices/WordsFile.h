#pragma once
// The words of the stand-in content, as a translator reads and writes them: plain UTF-8 text
// files of blocks, each a key in brackets on a line of its own and the text lines under it.
// A line starting with '#' is a comment; blank lines are skipped; lines are trimmed.
//
//   # Nid, in the pipes.
//   [plv_garage01]
//   Par ici, Tolvek ! Tout droit vers l'est.
//
// A key is found ignoring the case of its letters, as the game's files are. Reading fails
// (std::runtime_error naming the file and line) on text before the first key, a key given twice,
// an empty key or a key without text, and on a file that is not UTF-8.
#include <string>
#include <string_view>
#include <vector>

class WordsFile {
public:
    struct Block {
        std::string key;
        std::vector<std::string> lines;
        int line = 0; // where the key stands
    };

    static WordsFile Read(const std::string& path);
    static WordsFile Parse(std::string_view text, const std::string& name);

    const std::string& Name() const { return name; }
    const std::vector<Block>& Blocks() const { return blocks; }
    // Null when the file has no such key.
    const Block* Find(std::string_view key) const;
    // The block's lines joined by spaces; throws naming the file when the key is missing.
    std::string Text(std::string_view key) const;

private:
    std::string name;
    std::vector<Block> blocks;
};
