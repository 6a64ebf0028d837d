#include "platform/process/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A window is looked up on its own display, as the system looked one up on its desktop: the
// display's name is part of the mark's.
std::string DisplayName() {
    if (const char* x = std::getenv("DISPLAY"); x && *x) return x;
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
        return std::string("wayland-") + wayland;
    return "none";
}

std::string LockFile(std::string_view className) {
    std::string name;
    for (char c : std::string(className) + "@" + DisplayName()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '#' || c == '!' || c == '-' || c == '_' ||
                           c == '@' || c == '.';
        name.push_back(plain ? c : '_');
    }
    return LockFolder() + "/" + name + ".lock";
}

// The folder exists and belongs to us alone when it is the shared /tmp fallback.
bool MakeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return st.st_uid == ::getuid();
}

} // namespace

std::string LockFolder() {
    if (const char* own = std::getenv("TVEK_LOCK_DIR"); own && *own) return own;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/tolvek-bug";
    return "/tmp/tolvek-bug-" + std::to_string(::getuid());
}

std::unique_ptr<InstanceLock> InstanceLock::Hold(std::string_view className, LockMode mode) {
    const std::string folder = LockFolder();
    int descriptor = -1;
    if (MakeFolder(folder)) {
        descriptor =
            ::open(LockFile(className).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    if (descriptor >= 0) {
        // Either mark waits out a probe's brief exclusive look (IsClassMarked); a holder keeps
        // its lock far longer than that.
        const bool alone = mode == LockMode::Alone;
        int result = -1;
        for (int attempt = 0; attempt < 100; ++attempt) {
            result = ::flock(descriptor, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB);
            if (result == 0 || errno != EWOULDBLOCK) break;
            ::usleep(1000);
        }
        if (result != 0) {
            const bool taken = errno == EWOULDBLOCK;
            ::close(descriptor);
            if (taken && alone) return nullptr;
            descriptor = -1;
        }
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(descriptor));
}

InstanceLock::~InstanceLock() {
    if (descriptor >= 0) ::close(descriptor);
}

bool IsClassMarked(std::string_view className) {
    const int descriptor = ::open(LockFile(className).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return false;
    // Anyone's lock, shared or not, keeps an exclusive one from being taken.
    const bool marked = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return marked;
}

} // namespace platform
