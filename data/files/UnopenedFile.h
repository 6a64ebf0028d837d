#pragma once
// The fatal end of a data file that cannot be opened. The box says what the game always said
// ("Unable to open file stream"); standard error also names the file and the system's reason, so
// a player or a tool's user knows which file of the tree is missing.
#include <string_view>

[[noreturn]] void FailToOpenFileStream(std::string_view path, int error);
// The same line under another reader's box text (a sound's, a movie's).
[[noreturn]] void FailToOpen(std::string_view path, int error, const char* text);
