#pragma once
// The one fatal path of the game. Every failed check writes its message into a text stream and
// ends the process: the box titled "Fatal error in Tolvek Bugs" shows the text, then the process
// exits with code 1 without running static destructors.
#include <sstream>

inline constexpr const char* FATAL_ERROR_TITLE = "Fatal error in Tolvek Bugs";
inline constexpr const char* MESSAGE_TITLE = "Message from Tolvek Bugs";

// Shows the stream's text in the modal error box with the given title; returns when it is closed.
void ReportFatalError(const char* title, const std::ostringstream& message);

// Reports the stream under the fatal title and ends the process with exit code 1.
[[noreturn]] void FatalExit(const std::ostringstream& message);

// The fatal idiom in one call: each part is written with the stream's insertion operator.
template <class... Parts>
[[noreturn]] void Fatal(const Parts&... parts) {
    std::ostringstream message;
    (message << ... << parts);
    FatalExit(message);
}

// The text alone.
[[noreturn]] void FatalError(const char* text);
// The three texts joined by single blanks.
[[noreturn]] void FatalError3(const char* a, const char* b, const char* c);
// The message, a blank and the value (as a double, in the stream's default format).
[[noreturn]] void FatalErrorWithValue(const char* message, float value);

// The text, a blank, the printed thing, a blank and the trailing text.
template <class Printable>
[[noreturn]] void FatalErrorAbout(const char* text, const Printable& thing, const char* trailing) {
    Fatal(text, ' ', thing, ' ', trailing);
}
