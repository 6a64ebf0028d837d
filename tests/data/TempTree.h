#pragma once
// A scratch install tree for one test: <tmp>/Exe (the current directory while the test runs),
// with Data, Control and Assets/ControlFiles beside it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The text as a death-test pattern that matches it literally.
std::string Literally(const std::string& text);

class TempTree {
public:
    TempTree();
    ~TempTree();
    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path operator/(const std::string& rest) const { return root / rest; }
    static void Write(const std::filesystem::path& path, const std::string& bytes);
    static void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> Read(const std::filesystem::path& path);

private:
    std::filesystem::path root;
    std::filesystem::path before;
};
