#pragma once
// The game's strings are Windows-1252 (the French texts use é, à, œ, ’ and the like); SDL wants
// UTF-8. Bytes the code page leaves undefined map to the control characters of the same value.
#include <string>
#include <string_view>

namespace platform {

std::string Windows1252ToUtf8(std::string_view text);
// The other way; a character the code page lacks (or a broken sequence) becomes '?'.
std::string Utf8ToWindows1252(std::string_view text);
// Whether the bytes are well-formed UTF-8 (a name written by a system of the code page's time
// usually is not, once it holds a letter beyond ASCII).
bool IsUtf8(std::string_view text);
// A file name as found on disk, as the game's text: UTF-8 is converted, anything else (a name
// from the code page's time) is taken as Windows-1252 already.
std::string FileNameToWindows1252(std::string_view name);

} // namespace platform
