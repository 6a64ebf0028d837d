/*
 * Starts programs with posix_spawn, remembers which children are still to be collected, and
 * collects them with waitpid. StartProgram resolves the name through FindProgram, makes the path
 * absolute, spawns, and adds the id to the list behind Started(). ReapStartedPrograms and
 * WaitForProgram take an id off that list once waitpid has returned it. The list is one plain
 * static vector without a lock, so calls that touch it must not overlap between threads.
 * SplitCommandLine stands apart and works on text alone.
 */
#include "platform/process/Process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// An id must leave this list once waitpid has returned it: from then on the system may give the
// same number to a new process.
std::vector<int>& Started() {
    static std::vector<int> started;
    return started;
}

// The regular-file test keeps out folders, for which X_OK only means that they may be searched.
// stat follows symbolic links, so a link to a program counts.
bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Exit code 3 gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
int ExitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void Forget(int processId) {
    std::erase(Started(), processId);
}

} // namespace

std::string FindProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : std::string{};
    const char* path = std::getenv("PATH");
    // The default serves only when PATH is unset. A PATH set to the empty string is one empty
    // entry, the current directory.
    const std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The bound is <= so that an empty entry after a trailing colon counts: "/bin:" has size 5,
    // and the pass with start = 5 looks in ".".
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string_view::npos) end = folders.size();
        // An empty entry is the current directory.
        const std::string_view folder =
            end > start ? folders.substr(start, end - start) : std::string_view(".");
        std::string candidate(folder);
        candidate += '/';
        candidate += program;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, int& processId, int& error) {
    processId = 0;
    error = 0;
    const std::string path = FindProgram(program);
    if (path.empty()) {
        // FindProgram gives the same empty result for a missing file and for one that may not be
        // run, so a path is looked at again here to tell them apart. A bare name always ends as
        // ENOENT.
        error = program.find('/') != std::string::npos && ::access(program.c_str(), F_OK) == 0
                    ? EACCES
                    : ENOENT;
        return false;
    }
    // The child changes directory before it starts the program: a relative path must not move.
    std::string absolute = path;
    if (absolute[0] != '/') {
        std::error_code failure;
        const std::filesystem::path here = std::filesystem::current_path(failure);
        if (failure) {
            error = failure.value();
            return false;
        }
        absolute = (here / path).string();
    }
    // The pointers borrow from program and arguments, which outlive the call. The child sees the
    // name as the caller wrote it, not the resolved path.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps the standard streams and nothing else (no lock, no window connection).
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = 0;
    // glibc reports a failed change of directory or exec as the result, not as a child's exit.
    const int result = posix_spawn(&pid, absolute.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        error = result;
        return false;
    }
    processId = pid;
    Started().push_back(pid);
    return true;
}

void ReapStartedPrograms() {
    // Ended ids are gathered first because Forget erases from the very vector this loop walks.
    std::vector<int> ended;
    for (int pid : Started()) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to collect; kept in the list, the id would be
        // tried again on each call.
        if (done == pid || (done < 0 && errno == ECHILD)) ended.push_back(pid);
    }
    for (int pid : ended)
        Forget(pid);
}

// A negative timeout blocks in waitpid; otherwise the child is polled about every 2 ms. A false
// return leaves exitStatus at -1 and the id in the list, so a program that outlasts the timeout
// can still be reaped later.
bool WaitForProgram(int processId, int timeoutMs, int& exitStatus) {
    exitStatus = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(processId, &status, timeoutMs < 0 ? 0 : WNOHANG);
        if (done == processId) {
            Forget(processId);
            exitStatus = ExitStatus(status);
            return true;
        }
        if (done < 0 && errno != EINTR) return false;
        // Tested after waitpid, so a timeout of 0 still looks once.
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// inWord is kept apart from the text of the word so that "" yields an empty argument. Quotes may
// open inside a word: a"b c"d gives the single word ab cd.
std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted) return {};
    if (inWord) words.push_back(word);
    return words;
}

} // namespace platform
