#pragma once
// The fatal-error box and the process exit.
//
// ShowErrorBox always writes "<title>: <text>" and a line feed to standard error, so that a run
// without a display (tests, CI) still shows what ended it. When a display module has installed a
// presenter, the box is also shown there, modally; the call returns when the box is closed. Any
// thread may call it: one box is shown at a time, and a second thread waits for the first box to
// close (after which the first thread normally ends the process). Presenters and preparations
// that touch a window check the calling thread themselves.
// ExitProcess ends the process at once: it flushes the standard streams, then no static
// destructor and no exit handler runs.
//
// A program that must live through the fatal path (a fuzz target feeding damaged files to the
// readers) installs an exit hook: ExitProcess calls it, after flushing, in place of ending the
// process, and the hook leaves by throwing or jumping out. A hook that returns changes nothing:
// the process then ends as usual. The game installs none.
#include <functional>
#include <string>

namespace platform {

// Shows the box on the display. Returns false when no box could be shown.
using ErrorBoxPresenter = std::function<bool(const std::string& title, const std::string& text)>;

// Returns the presenter it replaces, so that a module can hand on what it cannot show.
ErrorBoxPresenter SetErrorBoxPresenter(ErrorBoxPresenter presenter);

// Runs just before the box is shown: the display modules use it to bring the desktop back and
// show the mouse cursor. Several can be installed; they run newest first. The returned key
// removes the hook again.
int AddErrorBoxPreparation(std::function<void()> prepare);
void RemoveErrorBoxPreparation(int key);

void ShowErrorBox(const std::string& title, const std::string& text);

// For the command-line tools: a fatal error is written to standard error and the process ends;
// no box is shown (a tool is run from a terminal or a script, where nobody closes a box). The
// preparations still run.
void KeepErrorBoxOnStderr();

[[noreturn]] void ExitProcess(int code);

using ExitHook = void (*)(int code);
// Installs the hook (null removes it) and returns the one it replaces.
ExitHook SetExitHook(ExitHook hook);

} // namespace platform
