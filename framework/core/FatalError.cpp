/*
 * Brings a finished message to the platform's error box and then ends the process. The text
 * helpers go through Fatal, which fills the stream and calls FatalExit.
 */
#include "framework/core/FatalError.h"

#include "platform/fatal/ErrorBox.h"

void ReportFatalError(const char* title, const std::ostringstream& message) {
    platform::ShowErrorBox(title, message.str());
}

void FatalExit(const std::ostringstream& message) {
    ReportFatalError(FATAL_ERROR_TITLE, message);
    // Reached only once the box is closed, so the text can be read first.
    platform::ExitProcess(1);
}

void FatalError(const char* text) {
    Fatal(text);
}

void FatalError3(const char* a, const char* b, const char* c) {
    Fatal(a, ' ', b, ' ', c);
}

void FatalErrorWithValue(const char* message, float value) {
    Fatal(message, ' ', static_cast<double>(value));
}
