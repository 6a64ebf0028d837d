#pragma once
// The game's strings are Windows-1252 (the French texts use é, à, œ, ’ and the like); SDL wants
// UTF-8. Bytes the code page leaves undefined map to the control characters of the same value.
#include <string>
#include <string_view>

namespace platform {

std::string Windows1252ToUtf8(std::string_view text);
// The other way; a character the code page lacks (or a broken sequence) becomes '?'.
std::string Utf8ToWindows1252(std::string_view text);

} // namespace platform
