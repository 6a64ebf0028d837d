// The uninstaller's command line as the registry holds it, cut into program and arguments before
// the launcher starts it.
#include "platform/process/Process.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto words = platform::SplitCommandLine(line);
    std::size_t letters = 0;
    for (const std::string& word : words) {
        // Quotes only group; they never reach a word.
        if (word.find('"') != std::string::npos) __builtin_trap();
        letters += word.size();
    }
    const std::size_t quotes = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
    if (letters + quotes > size) __builtin_trap();
    if (quotes % 2 == 1 && !words.empty()) __builtin_trap();
    // Each word quoted again and joined by blanks cuts into the same words.
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "\"" : " \"") + word + "\"";
    if (platform::SplitCommandLine(joined) != words) __builtin_trap();
    return 0;
}
