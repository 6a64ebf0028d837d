/*
 * Finds CD-ROM roots from an environment variable or, when that is unset, from the system's mount
 * table. Both ways pass each root through WithSlash, so callers can append a file name directly.
 */
#include "platform/drives/Drives.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string WithSlash(std::string root) {
    if (root.empty() || root.back() != '/') root += '/';
    return root;
}

// The mount table writes blanks, tabs, line feeds and backslashes as \ooo.
std::string Unescaped(std::string_view field) {
    std::string out;
    const auto digit = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash with three octal digits behind it is decoded; any other is copied as it
        // stands. "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && digit(field[i + 1]) &&
            digit(field[i + 2]) && digit(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

} // namespace

std::vector<std::string> CdRomRootsInMountTable(std::string_view table) {
    std::vector<std::string> roots;
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        // Splitting at blanks works because those inside a mount point are still escaped here, so
        // unescaping has to come afterwards.
        if (!(fields >> device >> mountPoint >> type)) continue;
        if (type == "iso9660" || type == "udf") roots.push_back(WithSlash(Unescaped(mountPoint)));
    }
    return roots;
}

bool CdRomRoots(std::vector<std::string>& roots) {
    roots.clear();
    if (const char* env = std::getenv("TVEK_CDROM_ROOTS")) {
        std::string_view list(env);
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string_view root = list.substr(0, colon);
            if (!root.empty()) roots.push_back(WithSlash(std::string(root)));
            // The last folder has no colon behind it. Without this exit npos + 1 would wrap to 0,
            // nothing would be removed and the loop would never end.
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
        return true;
    }
    std::ifstream mounts("/proc/self/mounts");
    if (!mounts) return false;
    std::ostringstream text;
    text << mounts.rdbuf();
    roots = CdRomRootsInMountTable(text.str());
    return true;
}

} // namespace platform
