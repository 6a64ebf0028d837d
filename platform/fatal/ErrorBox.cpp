#include "platform/fatal/ErrorBox.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct ErrorBoxState {
    ErrorBoxPresenter presenter;
    std::vector<std::pair<int, std::function<void()>>> preparations;
    int nextKey = 1;
    bool showing = false;
    bool stderrOnly = false;
    ExitHook exitHook = nullptr;
};

// Built on first use and never destroyed: a fatal error can come from a static destructor.
ErrorBoxState& State() {
    static auto* state = new ErrorBoxState;
    return *state;
}

} // namespace

ErrorBoxPresenter SetErrorBoxPresenter(ErrorBoxPresenter presenter) {
    return std::exchange(State().presenter, std::move(presenter));
}

int AddErrorBoxPreparation(std::function<void()> prepare) {
    auto& s = State();
    s.preparations.emplace_back(s.nextKey, std::move(prepare));
    return s.nextKey++;
}

void RemoveErrorBoxPreparation(int key) {
    auto& list = State().preparations;
    std::erase_if(list, [key](const auto& entry) { return entry.first == key; });
}

void ShowErrorBox(const std::string& title, const std::string& text) {
    auto& s = State();
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    // Re-entrant for the thread showing the box: a failure while it is up only writes its line.
    static std::recursive_mutex showLock;
    const std::lock_guard<std::recursive_mutex> hold(showLock);
    // A failure inside a preparation or the presenter must not recurse into another box.
    if (s.showing) return;
    s.showing = true;
    for (auto it = s.preparations.rbegin(); it != s.preparations.rend(); ++it)
        it->second();
    if (s.presenter && !s.stderrOnly) s.presenter(title, text);
    s.showing = false;
}

void KeepErrorBoxOnStderr() {
    State().stderrOnly = true;
}

ExitHook SetExitHook(ExitHook hook) {
    return std::exchange(State().exitHook, hook);
}

void ExitProcess(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    if (ExitHook hook = State().exitHook) hook(code);
    std::_Exit(code);
}

} // namespace platform
