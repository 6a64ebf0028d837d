#pragma once
// Files as the game names them.
//
// The game writes Windows paths ("..\Data\gr_tire.sim"). NativePath turns the separators into
// '/'. ResolvePath then finds each component of the path case-insensitively, as Windows did: an
// exact match wins, otherwise the first directory entry (in name order) that matches ignoring
// ASCII case. Components that do not exist are kept as written, so the result can name a file
// still to be created. Every other call here resolves its path the same way.
//
// ReadTextFile is the text mode of the era: a CR directly before an LF is dropped.
// WriteFileAtomic writes a temporary file in the same directory, syncs it, renames it over the
// target and syncs the directory, so a failure or a crash half-way never leaves a damaged file
// where a good one was. A new file gets read and write permissions for all under the process's
// file-creation mask, which is never changed. False when anything failed: before the rename the
// old file is kept; when only the final sync of the directory failed the new contents are in
// place but may not survive a crash. A write that reached its place is traced ("write <path>",
// platform/trace).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string NativePath(std::string_view windowsPath);
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

bool ReadFile(std::string_view path, std::vector<std::uint8_t>& bytes);
// A small file that came from outside (a saved game): only a regular file is read, never a pipe
// or a device that would block or never end, and at most `most` bytes of it. The open itself never
// waits. TooLong leaves the first `most` bytes read.
enum class SmallFileRead { Read, Missing, NotRegular, TooLong, Failed };
SmallFileRead ReadSmallFile(std::string_view path, std::size_t most,
                            std::vector<std::uint8_t>& bytes);
bool ReadTextFile(std::string_view path, std::string& text);
bool WriteFileAtomic(std::string_view path, const void* data, std::size_t size);

// The process's current directory; ChangeDirectory resolves like the rest.
std::string CurrentDirectory();
bool ChangeDirectory(std::string_view path);

} // namespace platform
