#pragma once
// The machine-wide keys that the game and its launcher read, kept in one small text file.
//
// The file is named by the environment variable TVEK_REGISTRY; without it the per-user file
// $XDG_CONFIG_HOME/tolvek-bug/registry (or ~/.config/tolvek-bug/registry) is used. It holds
// sections "[KEY\PATH]" followed by lines "name=value". Key paths use '\' and compare ignoring
// ASCII case, as the Windows registry did; value names compare ignoring case too. A missing file
// is an empty registry.
//
// Reads only read: probing for a key or value that does not exist changes nothing on disk.
// Every change rewrites the whole file atomically (temporary file, then rename). Names may not
// hold a line break, and value names may not hold '='; such writes fail.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string RegistryFilePath();

// False when the file exists but cannot be read; an absent file is readable (and empty).
bool RegistryReadable();

bool RegistryKeyExists(std::string_view key);
// True and the value when the key holds a value of that name.
bool RegistryReadValue(std::string_view key, std::string_view name, std::string& value);

// Creates the key (and nothing else) when it is missing.
bool RegistryCreateKey(std::string_view key);
// Creates the key when missing and sets the value.
bool RegistryWriteValue(std::string_view key, std::string_view name, std::string_view value);
// Removes the key, its values and every key below it. True when it was removed or was absent.
bool RegistryDeleteKey(std::string_view key);

// The keys directly below `key` that exist, and the names of its values.
std::vector<std::string> RegistrySubkeys(std::string_view key);
std::vector<std::string> RegistryValueNames(std::string_view key);

} // namespace platform
