/*
 * Reads, writes and looks up files whose names may carry Windows separators and the wrong letter
 * case. Each call that takes a path sends it through ResolvePath, which walks it component by
 * component and lets MatchEntry search a directory only where the exact name is absent. The
 * readers then differ in how much they trust the file's kind and size, while the writer goes
 * through a temporary file and a rename.
 */
#include "platform/files/Files.h"

#include "platform/trace/Trace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    return true;
}

// lstat does not follow a symbolic link, so a link whose target is gone still counts as an
// existing entry and keeps its exact name.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of directory `dir` that matches `name` ignoring case, or `name` itself.
std::string MatchEntry(const std::string& dir, const std::string& name) {
    // An empty directory means a relative path at its first component; the root is joined without
    // a second slash.
    const std::string joined = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    if (name == "." || name == ".." || Exists(joined)) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::vector<std::string> matches;
    while (dirent* e = ::readdir(d)) {
        if (EqualIgnoringCase(e->d_name, name)) matches.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (matches.empty()) return name;
    // readdir promises no order, so the smallest name in byte order keeps the choice repeatable:
    // "DATA" wins over "Data".
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::string NativePath(std::string_view windowsPath) {
    std::string out(windowsPath);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string ResolvePath(std::string_view path) {
    const std::string native = NativePath(path);
    std::string result;
    std::size_t pos = 0;
    if (!native.empty() && native[0] == '/') {
        result.push_back('/');
        pos = 1;
    }
    // Each component is looked up in the directory resolved so far, so a corrected name is used
    // for the next lookup. "..\Data\gr_tire.sim" is matched as "..", then "Data" inside it, then
    // the file. Empty components, from doubled or trailing slashes, are dropped.
    while (pos <= native.size()) {
        std::size_t slash = native.find('/', pos);
        if (slash == std::string::npos) slash = native.size();
        const std::string component = native.substr(pos, slash - pos);
        if (!component.empty()) {
            const std::string entry = MatchEntry(result, component);
            if (!result.empty() && result != "/") result += '/';
            result += entry;
        }
        pos = slash + 1;
    }
    if (result.empty() && !native.empty()) result.push_back('.');
    return result;
}

bool FileExists(std::string_view path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadFile(std::string_view path, std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(ResolvePath(path).c_str(), "rb");
    // A failed open leaves the caller's bytes untouched; an error during reading returns false
    // with the part read so far.
    if (!f) return false;
    bytes.clear();
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

SmallFileRead ReadSmallFile(std::string_view path, std::size_t most,
                            std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // Without O_NONBLOCK the open of a pipe would wait for a writer.
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOTDIR means that a parent in the path is no directory, so the file cannot exist there
    // either.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? SmallFileRead::Missing : SmallFileRead::Failed;
    struct stat st;
    // The check is made on the open descriptor, not on the path, so it holds for the very file
    // that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SmallFileRead::NotRegular;
    }
    // One byte more than the most tells a longer file.
    bytes.resize(most + 1);
    std::size_t got = 0;
    // One read may deliver less than asked, so the loop goes on until the buffer is full or the
    // file ends; a signal merely repeats the read.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            bytes.clear();
            return SmallFileRead::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // With a most of 4, a file of 5 bytes or more fills all 5 places and is cut back to 4, while
    // one of exactly 4 passes as Read.
    if (got > most) {
        bytes.resize(most);
        return SmallFileRead::TooLong;
    }
    bytes.resize(got);
    return SmallFileRead::Read;
}

bool ReadTextFile(std::string_view path, std::string& text) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) return false;
    text.clear();
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR touching the LF goes: CR CR LF becomes CR LF, and a CR at the very end
        // stays.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text.push_back(static_cast<char>(bytes[i]));
    }
    return true;
}

bool WriteFileAtomic(std::string_view path, const void* data, std::size_t size) {
    const std::string target = ResolvePath(path);
    // A temporary of our own beside the target, created with the ordinary permissions of a user
    // file (the process's mask applies): the mask itself is never changed, since other threads
    // may be creating files. O_EXCL refuses a name left over by someone else.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    // Only a name already taken leads to another attempt, with the next serial number. The counter
    // is atomic, so two threads writing the same target get different temporaries.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    bool ok = true;
    // write may take only part of the data, so the pointer and the remainder advance by what was
    // accepted. A size of 0 skips the loop and produces an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The call stands before "&& ok" so that it runs even after a failed write; in the next line
    // this keeps the descriptor from staying open. The sync must precede the rename, or the new
    // name could reach the disk before its contents.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    Trace("write " + target); // the file as named on disk
    // The rename lives in the directory: until it is on disk a crash may bring the old file back.
    const std::size_t slash = target.rfind('/');
    // "a.sav" gives ".", "/a.sav" gives "/" and "save/a.sav" gives "save".
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    const bool synced = ::fsync(dirFd) == 0;
    return ::close(dirFd) == 0 && synced;
}

std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size())) return {};
    // Cuts the buffer at the terminator that getcwd wrote. A path that does not fit in 4096 bytes
    // with its terminator makes getcwd fail, and the result is empty.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

bool ChangeDirectory(std::string_view path) {
    return ::chdir(ResolvePath(path).c_str()) == 0;
}

} // namespace platform
