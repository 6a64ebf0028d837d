#pragma once
// The CD-ROM drives of the machine, for finding the game disc.
//
// CdRomRoots lists the root of every mounted CD-ROM file system (iso9660 or udf) in the order of
// /proc/self/mounts, each ending in '/'. When the environment variable TVEK_CDROM_ROOTS is set,
// its ':'-separated folders are the CD-ROM roots instead (so a disc can be staged in a folder);
// set but empty, there is no CD-ROM drive. Returns false only when the mount table cannot be read.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool CdRomRoots(std::vector<std::string>& roots);

// The CD-ROM roots named by a mount table in the format of /proc/self/mounts.
std::vector<std::string> CdRomRootsInMountTable(std::string_view table);

} // namespace platform
