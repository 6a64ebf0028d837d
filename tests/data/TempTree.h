#pragma once
// A scratch install tree for one test: <tmp>/Exe (the current directory while the test runs),
// with Data, Control and Assets/ControlFiles beside it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/worlds/ScratchFolder.h"

// The text as a death-test pattern that matches it literally.
std::string Literally(const std::string& text);

class TempTree {
public:
    TempTree();
    ~TempTree();
    const std::filesystem::path& Root() const { return folder.Path(); }
    std::filesystem::path operator/(const std::string& rest) const { return Root() / rest; }
    static void Write(const std::filesystem::path& path, const std::string& bytes);
    static void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> Read(const std::filesystem::path& path);

private:
    ScratchFolder folder; // gone after the destructor went back to `before`
    std::filesystem::path before;
};
