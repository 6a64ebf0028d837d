// Words files (content/words): read as the generators read them, then every block asked for as
// text and in the game's code page. A fault of the file or of a block is a WordsError naming it:
// a clean outcome. What reads must give back each key it listed.
#include "content/words/Words.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("..\\Assets\\words.txt", data, size);
    fuzz::Survive([] {
        try {
            const Words words = Words::Read("../Assets/words.txt");
            for (const std::string& key : words.Keys()) {
                if (!words.Has(key) || words.Text(key).empty()) std::abort();
                try {
                    words.Windows1252(key);
                } catch (const WordsError&) {
                }
            }
        } catch (const WordsError&) {
        }
    });
    return 0;
}
