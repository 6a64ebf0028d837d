#pragma once
// The manners every command-line tool shares, so a person meets one set of rules:
//
// - "--help" or "-h" prints the usage on standard output, exit code 0.
// - A mistake on the command line is said plainly on standard error, "PROGRAM: what was wrong",
//   followed by the usage, exit code 2 (EXIT_USAGE). A number must be the whole argument and in
//   its range, or the message names the option and the range.
// - A failure of the tool's own (a file it cannot read or write, a check of its own) is said
//   plainly, "PROGRAM: what failed", exit code 1 (EXIT_FAILED).
// - The game's fatal path ("Fatal error in Tolvek Bugs: ...", exit code 1) stays for the game's
//   own checks, on standard error alone: a tool shows no box and never waits on one. While the
//   game opens a file for a tool, a FileContext names it on the line after
//   the game's message, which is kept as it is.
//
// A tool makes one CommandLine and walks its arguments with an ArgumentReader; a failed read has
// already said what was wrong, and the tool returns EXIT_USAGE.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

using Arguments = std::vector<std::string_view>;

Arguments ArgumentsOf(int argc, char** argv);

class CommandLine {
public:
    CommandLine(std::string program, std::string usage, std::ostream& out, std::ostream& err);

    const std::string& Program() const { return program; }
    // Whether "--help" or "-h" is among the arguments.
    static bool AsksForHelp(const Arguments& args);
    // The usage on standard output; EXIT_SUCCESS.
    int Help() const;
    // "PROGRAM: what" and the usage on standard error; EXIT_USAGE.
    int Mistake(std::string_view what) const;
    // "PROGRAM: what" on standard error; EXIT_FAILED.
    int Failure(std::string_view what) const;

private:
    std::string program;
    std::string usage;
    std::ostream& out;
    std::ostream& err;
};

// A whole decimal number from low to high, the whole text and nothing else.
std::optional<long long> ParseInteger(std::string_view text, long long low, long long high);
// A finite decimal number, the whole text and nothing else.
std::optional<double> ParseReal(std::string_view text);

class ArgumentReader {
public:
    ArgumentReader(const CommandLine& line, const Arguments& args, std::size_t first = 0)
        : line(line), args(args), at(first) {}

    bool Done() const { return at >= args.size(); }
    std::string_view Next() { return args[at++]; }
    std::size_t Left() const { return args.size() - at; }

    // The word after the option just read; nothing, the mistake said, when there is none.
    std::optional<std::string_view> Value(std::string_view option);
    // That word as a whole number from low to high.
    std::optional<long long> Integer(std::string_view option, long long low, long long high);
    // That word as a finite number.
    std::optional<double> Real(std::string_view option);

private:
    const CommandLine& line;
    const Arguments& args;
    std::size_t at;
};

// While it lives, a fatal error of the game adds "PROGRAM: while DOING PATH" to standard error
// after the game's own message. The path is shown the way this system writes it.
class FileContext {
public:
    FileContext(std::string_view program, std::string_view doing, std::string_view path);
    ~FileContext();
    FileContext(const FileContext&) = delete;
    FileContext& operator=(const FileContext&) = delete;

private:
    std::string line;
    int key;
};

} // namespace tool
