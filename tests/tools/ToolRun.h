#pragma once
// Runs a tool program as a person or a script would: in a directory, with the environment
// changed as asked, both output streams collected. A run can be watched while it goes, signalled
// and waited for with a time limit.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

struct ToolResult {
    int code = -1; // the exit code; -1 when the program did not exit by itself
    std::string out, err;
};

struct ToolEnvironment {
    std::vector<std::string> unset; // names removed
    std::vector<std::string> set;   // "NAME=value"
    bool ignoreInterrupt = false;   // start with SIGINT ignored, as a script's "&" does
};

class RunningTool {
public:
    RunningTool(const std::string& program, std::vector<std::string> args,
                const std::filesystem::path& dir, const ToolEnvironment& environment = {});
    ~RunningTool();
    bool Started() const { return pid > 0; }
    // Waits until standard output holds text; false when the time runs out or the tool ends.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);
    void Signal(int number);
    // Waits for the end; after the limit the tool is killed and the result's code is -1.
    ToolResult Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
    std::filesystem::path outPath, errPath;
    pid_t pid = -1;
    int status = -1;
    bool done = false;
};

// Runs to the end.
ToolResult RunTool(const std::string& program, std::vector<std::string> args,
                   const std::filesystem::path& dir, const ToolEnvironment& environment = {});

// A scratch directory of its own, removed at the end.
struct ScratchDirectory {
    explicit ScratchDirectory(const std::string& name);
    ~ScratchDirectory();
    std::filesystem::path path;
};

// A PNG file as the tools write it (8-bit RGB, unfiltered rows); false for anything else.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};
bool ReadToolPng(const std::filesystem::path& path, RgbPicture& picture);
