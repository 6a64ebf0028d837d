/*
 * Splits a tool's arguments, reads numbers from them strictly, and pairs each way a tool can end
 * with its output stream and exit code. ArgumentReader takes the words in order and reports a bad
 * one through CommandLine::Mistake, so its caller sees only an empty optional and has nothing left
 * to print. None of these functions ends the process; the codes are returned for the tool to pass
 * on.
 */
#include "toolkit/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/fatal/ErrorBox.h"
#include "platform/files/Files.h"

namespace tool {

Arguments ArgumentsOf(int argc, char** argv) {
    // Drops the program's name. The views point into argv and copy nothing.
    return Arguments(argv + 1, argv + argc);
}

CommandLine::CommandLine(std::string program, std::string usage, std::ostream& out,
                         std::ostream& err)
    : program(std::move(program)), usage(std::move(usage)), out(out), err(err) {
    // A tool never waits on a box: the game's fatal message goes to standard error, exit code 1.
    platform::KeepErrorBoxOnStderr();
}

bool CommandLine::AsksForHelp(const Arguments& args) {
    // A match counts anywhere, even where the word would be the value of another option.
    for (std::string_view arg : args)
        if (arg == "--help" || arg == "-h") return true;
    return false;
}

int CommandLine::Help() const {
    out << usage;
    out.flush();
    return EXIT_SUCCESS;
}

int CommandLine::Mistake(std::string_view what) const {
    err << program << ": " << what << '\n' << usage;
    err.flush();
    return EXIT_USAGE;
}

int CommandLine::Failure(std::string_view what) const {
    err << program << ": " << what << '\n';
    err.flush();
    return EXIT_FAILED;
}

std::optional<long long> ParseInteger(std::string_view text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" leaves stop short of
    // end; a number too large for long long sets error instead.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<double> ParseReal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::string_view> ArgumentReader::Value(std::string_view option) {
    // The next word is taken as it stands, even if it looks like an option.
    if (Done()) {
        line.Mistake(std::string(option) + " needs a value");
        return std::nullopt;
    }
    return Next();
}

std::optional<long long> ArgumentReader::Integer(std::string_view option, long long low,
                                                 long long high) {
    const auto text = Value(option);
    if (!text) return std::nullopt;
    const auto value = ParseInteger(*text, low, high);
    if (!value) {
        line.Mistake(std::string(option) + " takes a whole number from " + std::to_string(low) +
                     " to " + std::to_string(high) + ", not '" + std::string(*text) + "'");
    }
    return value;
}

std::optional<double> ArgumentReader::Real(std::string_view option) {
    const auto text = Value(option);
    if (!text) return std::nullopt;
    const auto value = ParseReal(*text);
    if (!value)
        line.Mistake(std::string(option) + " takes a number, not '" + std::string(*text) + "'");
    return value;
}

FileContext::FileContext(std::string_view program, std::string_view doing, std::string_view path)
    : line(std::string(program) + ": while " + std::string(doing) + " " +
           platform::NativePath(path) + "\n"),
      key(platform::AddErrorBoxPreparation([this] { std::fputs(line.c_str(), stderr); })) {}

// The registered callback holds this object's address, so it must be removed before the text it
// prints is gone.
FileContext::~FileContext() {
    platform::RemoveErrorBoxPreparation(key);
}

} // namespace tool
