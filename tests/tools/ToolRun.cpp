/*
 * Starts a program as a child process, catches its standard output and error in temporary files
 * and hands both back with its exit code. The constructor spawns the child at once; WaitForOutput
 * and Signal can follow and steer it while it runs, and Wait collects it. They share pid, status
 * and done: once done is set the child has been reaped and its pid must not be used again. The
 * output files last as long as the RunningTool. A scratch directory tied to its object's lifetime
 * and a reader for the tools' PNG pictures stand beside it.
 */
#include "ToolRun.h"

#include <zlib.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
extern char** environ;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// With the process id this keeps file names apart: the first run in process 4321 writes
// tool-4321-1.out, so test programs running side by side do not share files.
int counter = 0;

} // namespace

RunningTool::RunningTool(const std::string& program, std::vector<std::string> args,
                         const fs::path& dir, const ToolEnvironment& environment) {
    const std::string stem = "tool-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    outPath = fs::temp_directory_path() / (stem + ".out");
    errPath = fs::temp_directory_path() / (stem + ".err");
    args.insert(args.begin(), program);
    // These pointers lead into the strings of args, which must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool keep = true;
        for (const std::string& gone : environment.unset)
            keep = keep && name != gone;
        // An inherited variable that is also given anew is dropped, or its name would stand twice
        // in the child's environment.
        for (const std::string& given : environment.set)
            keep = keep && name != given.substr(0, given.find('='));
        if (keep) variables.push_back(entry);
    }
    variables.insert(variables.end(), environment.set.begin(), environment.set.end());
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions are carried out before the program is started, so a relative program path
    // counts from dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // An ignored signal stays ignored in the child; a handled one goes back to the default.
    struct sigaction before {};
    if (environment.ignoreInterrupt) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &before);
    }
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    // The child took over the ignored signal at the spawn; the test process gets its own handling
    // back.
    if (environment.ignoreInterrupt) sigaction(SIGINT, &before, nullptr);
    posix_spawn_file_actions_destroy(&actions);
}

RunningTool::~RunningTool() {
    // A limit of zero kills a child that is still running and reaps it, leaving no zombie.
    if (pid > 0 && !done) Wait(std::chrono::milliseconds(0));
    fs::remove(outPath);
    fs::remove(errPath);
}

bool RunningTool::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (Slurp(outPath).find(text) != std::string::npos) return true;
        if (!done && waitpid(pid, &status, WNOHANG) == pid) done = true;
        // The child may have written its last words between the read above and its exit, so the
        // file is read once more.
        if (done) return Slurp(outPath).find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void RunningTool::Signal(int number) {
    if (pid > 0 && !done) kill(pid, number);
}

ToolResult RunningTool::Wait(std::chrono::milliseconds limit) {
    ToolResult result;
    if (pid <= 0) {
        result.err = "spawn failed";
        return result;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            done = true;
        } else if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            done = true;
            // Marks a run cut off at the limit, which makes its code -1.
            status = -1;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    result.code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    return result;
}

ToolResult RunTool(const std::string& program, std::vector<std::string> args, const fs::path& dir,
                   const ToolEnvironment& environment) {
    RunningTool tool(program, std::move(args), dir, environment);
    return tool.Wait();
}

ScratchDirectory::ScratchDirectory(const std::string& name)
    : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
}

ScratchDirectory::~ScratchDirectory() {
    fs::remove_all(path);
}

bool ReadToolPng(const fs::path& path, RgbPicture& picture) {
    const std::string file = Slurp(path);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    // PNG stores the highest byte first: 00 00 02 80 gives 2 * 256 + 128 = 640.
    const auto big = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
               bytes[at + 2] << 8 | bytes[at + 3];
    };
    if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    std::string packed;
    // A chunk is length, type, data and checksum, 4 + 4 + length + 4 bytes, hence the steps of 12
    // + length.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = big(at);
        const std::string type = file.substr(at + 4, 4);
        if (at + 12 + length > file.size()) return false;
        if (type == "IHDR") {
            picture.width = static_cast<int>(big(at + 8));
            picture.height = static_cast<int>(big(at + 12));
            if (bytes[at + 16] != 8 || bytes[at + 17] != 2) return false;
        } else if (type == "IDAT") {
            // Image data may be split over several chunks, which together form one zlib stream.
            packed.append(file, at + 8, length);
        }
        at += 12 + length;
    }
    if (picture.width <= 0 || picture.height <= 0) return false;
    // A filter byte leads each row: 640 pixels take 640 * 3 + 1 = 1921 bytes.
    const std::size_t row = static_cast<std::size_t>(picture.width) * 3 + 1;
    std::vector<std::uint8_t> raw(row * picture.height);
    uLongf size = raw.size();
    // size goes in as the room available and comes back as the bytes unpacked; more or fewer than
    // the header promises is refused.
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK ||
        size != raw.size())
        return false;
    picture.rgb.clear();
    for (int y = 0; y < picture.height; ++y) {
        if (raw[y * row] != 0) return false; // the tools write unfiltered rows
        picture.rgb.insert(picture.rgb.end(), raw.begin() + y * row + 1,
                           raw.begin() + (y + 1) * row);
    }
    return true;
}
