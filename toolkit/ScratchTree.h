#pragma once
// A scratch install tree (Exe, Data, Control) under the system's temporary folder, named by its
// prefix and the process, whose Exe is the current directory while it lives. Tools that write
// their own stand-in data run the game's loaders there, as from an installed game.
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tool {

class ScratchTree {
public:
    explicit ScratchTree(const std::string& prefix) {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* dir : {"Exe", "Data", "Control"})
            fs::create_directories(root / dir);
        before = fs::current_path();
        fs::current_path(root / "Exe");
    }
    ~ScratchTree() {
        std::error_code error;
        std::filesystem::current_path(before, error);
        std::filesystem::remove_all(root, error);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

private:
    std::filesystem::path root, before;
};

} // namespace tool
