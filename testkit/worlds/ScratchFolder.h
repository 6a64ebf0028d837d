#pragma once
// Scratch folders that do not outlive the process that made them. A world or a test's tree removes
// its folder when it goes; a process that ends through the game's fatal path (a death test's
// child, a tool's fatal error) runs no destructor, so the folders owned here are removed then, by
// the exit hook each of them installs. Only the process that made a folder removes it there: a
// death-test child forked from a test leaves the test's folders alone. A hook installed before
// (a program that lives through the fatal path) is kept and runs first; when it leaves by
// throwing, the process lives on and so do its folders.
// Header only: the data tests' tree uses it without the rest of the kit.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/fatal/ErrorBox.h"

namespace scratch_folders {

struct Kept {
    std::mutex mutex;
    std::vector<std::pair<std::filesystem::path, pid_t>> folders; // and the process that made each
    platform::ExitHook before = nullptr;
};

// Never destroyed: the fatal path may come during the exit.
inline Kept& TheKept() {
    static auto* kept = new Kept;
    return *kept;
}

inline void RemoveOnFatalExit(int code) {
    Kept& kept = TheKept();
    if (kept.before) kept.before(code);
    const std::lock_guard<std::mutex> lock(kept.mutex);
    std::error_code ignored;
    for (const auto& [folder, maker] : kept.folders)
        if (maker == ::getpid()) std::filesystem::remove_all(folder, ignored);
}

inline void Keep(const std::filesystem::path& folder) {
    Kept& kept = TheKept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    // Put back in front if a test put its own in the meantime, which then runs first.
    const platform::ExitHook current = platform::SetExitHook(RemoveOnFatalExit);
    if (current != RemoveOnFatalExit) kept.before = current;
    kept.folders.emplace_back(folder, ::getpid());
}

inline void Forget(const std::filesystem::path& folder) {
    Kept& kept = TheKept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    std::erase_if(kept.folders, [&](const auto& entry) { return entry.first == folder; });
}

} // namespace scratch_folders

// A new empty folder <temporary folder>/<prefix>-XXXXXX.
inline std::filesystem::path NewScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    return pattern;
}

// Owns a scratch folder from now on: removed with all it holds when the object goes, or by the
// fatal path before that.
class ScratchFolder {
public:
    explicit ScratchFolder(std::filesystem::path folder) : folder(std::move(folder)) {
        scratch_folders::Keep(this->folder);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        scratch_folders::Forget(folder);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return folder; }

private:
    std::filesystem::path folder;
};
