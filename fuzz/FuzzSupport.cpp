/*
 * Runs readers inside a per-process scratch tree and turns the fatal exit into an exception. The
 * first use of TheScratch builds the tree and installs the exit hook; WriteInput and ReadOutput
 * resolve paths against its Exe directory, and Survive runs the reader from there and reports
 * whether it finished.
 */
#include "fuzz/FuzzSupport.h"

#include "data/files/CircularBuffer.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

struct FatalExit {
    int code;
};

// Throwing unwinds the reader's stack, so its destructors run before Survive catches the exit.
[[noreturn]] void LeaveFatalPath(int code) {
    throw FatalExit{code};
}

struct Scratch {
    fs::path root;
    int exe = -1;
};

void RemoveScratch();

const Scratch& TheScratch() {
    // Built once and never deleted, so RemoveScratch can still read the root at exit.
    static Scratch* scratch = [] {
        auto* s = new Scratch;
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        s->root = base / ("tvek-fuzz-" + std::to_string(::getpid()));
        // A tree left under the same process id would otherwise mix old files with new ones.
        fs::remove_all(s->root);
        for (const char* dir : {"Exe", "Data", "Control", "Assets/ControlFiles", "Assets/fuzz"})
            fs::create_directories(s->root / dir);
        s->exe = ::open((s->root / "Exe").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (s->exe < 0) std::abort();
        std::atexit(RemoveScratch);
        platform::SetExitHook(LeaveFatalPath);
        return s;
    }();
    return *scratch;
}

void RemoveScratch() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing during exit.
    fs::remove_all(TheScratch().root, ignored);
}

} // namespace

void WriteInput(std::string_view path, const std::uint8_t* data, std::size_t size) {
    const fs::path file = TheScratch().root / "Exe" / platform::NativePath(path);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // The close is checked as well, because buffered bytes may only fail to be written then.
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) std::abort();
}

std::vector<std::uint8_t> ReadOutput(std::string_view path) {
    const fs::path file = TheScratch().root / "Exe" / platform::NativePath(path);
    std::vector<std::uint8_t> bytes;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return bytes;
    std::uint8_t buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(in);
    return bytes;
}

void Expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "round trip: %s\n", what);
    __builtin_trap();
}

bool Survive(const std::function<void()>& reader) {
    // Held as a descriptor, so the way back does not depend on a path.
    const int before = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (before < 0 || ::fchdir(TheScratch().exe) != 0) std::abort();
    bool survived = true;
    try {
        reader();
    } catch (const FatalExit&) {
        survived = false;
    }
    CircularBuffer::Shared().Reset();
    if (::fchdir(before) != 0) std::abort();
    ::close(before);
    return survived;
}

Prefix::Prefix(const std::uint8_t*& data, std::size_t& size, std::size_t length)
    : bytes(data), length(size < length ? size : length) {
    // The member is the clamped count, the parameter the requested one: with 3 bytes left and 4
    // asked for, 3 are taken and size ends at 0 instead of wrapping.
    data += this->length;
    size -= this->length;
}

} // namespace fuzz
