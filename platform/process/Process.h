#pragma once
// Starting other programs, never through a shell.
//
// StartProgram runs `program` with `arguments` (what the program sees after its own name) in
// `workingDirectory` (empty: the caller's), with the caller's environment. A program named with
// a '/' is that path (a relative one from the caller's current directory, not from the working
// directory); a bare name is looked up in PATH. No shell sees the program or
// its arguments, so blanks, quotes and '$' in them are plain characters. The child inherits
// standard input, output and error and no other open file. The call does not wait for the
// program: it returns once the program runs (true, with its process id) or could not be
// started (false, with the errno value: ENOENT, EACCES, ENOEXEC, ...).
//
// A started program that ends stays a zombie until it is reaped: ReapStartedPrograms reaps,
// without waiting, every program started here that has ended; WaitForProgram waits for one
// (timeoutMs < 0: as long as it takes) and gives its exit status (128 + signal when killed).
// A caller that ends itself needs to reap nothing: its children pass to the system.
//
// SplitCommandLine cuts a command line (as an uninstaller registers it) into program and
// arguments: blanks and tabs separate words, double quotes group blanks into a word and are
// removed, nothing else is special. Empty when the line holds no word or an unclosed quote.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, int& processId, int& error);

void ReapStartedPrograms();
bool WaitForProgram(int processId, int timeoutMs, int& exitStatus);

// The full path of a program that StartProgram would run, or empty when there is none.
std::string FindProgram(const std::string& program);

std::vector<std::string> SplitCommandLine(std::string_view line);

} // namespace platform
