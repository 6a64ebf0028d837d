/*
 * Builds a fresh folder tree for the running test and makes its Exe folder the current directory,
 * so that relative paths such as ..\Data land in the scratch tree. The destructor goes back to the
 * earlier directory.
 */
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// <tmp>/tvek-data-<pid>-<suite>-<test>, empty. A parameterised test's names hold slashes
// ("Sizes/SomeTest", "Name/0"): one folder all the same.
fs::path FreshRoot() {
    // There is test info only while a test runs, so a TempTree cannot be made at static scope.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    const fs::path root =
        fs::temp_directory_path() / ("tvek-data-" + std::to_string(::getpid()) + "-" + name);
    // A process id can come round again, so an earlier run's leftovers are cleared.
    fs::remove_all(root);
    return root;
}

} // namespace

TempTree::TempTree() : folder(FreshRoot()) {
    for (const char* dir : {"Exe", "Data", "Control", "Video", "Assets/ControlFiles"})
        fs::create_directories(Root() / dir);
    before = fs::current_path();
    fs::current_path(Root() / "Exe");
}

TempTree::~TempTree() {
    fs::current_path(before);
}

void TempTree::Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void TempTree::Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    Write(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::uint8_t> TempTree::Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, without an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Literally(const std::string& text) {
    std::string out;
    for (char c : text) {
        // "a.b" becomes "a\.b", so the dot matches only a dot.
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}
