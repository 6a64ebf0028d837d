/*
 * Works out which directories hold the data and video files and keeps both in function-local
 * strings. FindInstallPaths resets them to the defaults, looks for the game CD, then lets the
 * registry options move either one to the CD.
 */
#include "data/files/InstallPaths.h"

#include "framework/core/FatalError.h"
#include "platform/drives/Drives.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <vector>

namespace {

std::string& DataDirectoryText() {
    static std::string text = DEFAULT_DATA_DIRECTORY;
    return text;
}

std::string& VideoDirectoryText() {
    static std::string text = DEFAULT_VIDEO_DIRECTORY;
    return text;
}

bool CanOpen(const char* name) {
    std::FILE* f = std::fopen(platform::ResolvePath(name).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

} // namespace

const std::string& DataDirectory() {
    return DataDirectoryText();
}
const std::string& VideoDirectory() {
    return VideoDirectoryText();
}

void FindInstallPaths() {
    DataDirectoryText() = DEFAULT_DATA_DIRECTORY;
    VideoDirectoryText() = DEFAULT_VIDEO_DIRECTORY;
    std::string cdRoot;
    FindGameCd(cdRoot);
    ReadInstallOptions(cdRoot);
}

// The first root holding the ident file wins: "D:\" gives "D:\install\". With none, cdRoot stays
// empty, which ReadInstallOptions takes as no CD.
bool FindGameCd(std::string& cdRoot) {
    cdRoot.clear();
    std::vector<std::string> roots;
    if (!platform::CdRomRoots(roots)) FatalError("GetLogicalDriveStrings failed");
    for (const std::string& root : roots) {
        if (platform::FileExists(root + CD_IDENT_FILE)) {
            cdRoot = root + "install\\";
            return true;
        }
    }
    return false;
}

void ReadInstallOptions(const std::string& cdRoot) {
    // A read-only probe: without an installation nothing is created, so nothing is left behind.
    if (!platform::RegistryReadable()) Fatal("Registration Failed, ", INSTALL_KEY);
    // Without the key both defaults stand and no CD is asked for.
    if (!platform::RegistryKeyExists(INSTALL_KEY)) return;

    std::string exe;
    if (!platform::RegistryReadValue(INSTALL_KEY, "Exe", exe))
        FatalError("Query of registry key Exe failed");
    // Must come before the noMovies.jav probe, whose name has no directory.
    if (!platform::ChangeDirectory(exe)) Fatal("Unable to change to the install directory ", exe);

    std::string value;
    // Only the presence of the option counts; its value is not used. When it is missing, videos
    // come from the CD; without a CD, noMovies.jav must open and the default directory stays.
    if (!platform::RegistryReadValue(INSTALL_OPTIONS_KEY, "1", value)) {
        if (cdRoot.empty()) {
            if (!CanOpen("noMovies.jav"))
                FatalError("Please restart Tolvek Bug with the Tolvek Bug CD in the drive.");
        } else {
            VideoDirectoryText() = cdRoot + "video";
        }
    }
    if (!platform::RegistryReadValue(INSTALL_OPTIONS_KEY, "2", value)) {
        if (cdRoot.empty()) FatalError("Data is not installed, but the cd is not in the drive");
        DataDirectoryText() = cdRoot + "data";
    }
}
