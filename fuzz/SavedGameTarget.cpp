// A saved game: read whole into a fresh record, as the load command does. A file the game takes
// must hold a record it can play and save again under a name of its own directory.
#include "fuzz/FuzzSupport.h"
#include "shell/records/GameInfo.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    fuzz::Survive([&bytes] {
        GameInfo info;
        std::string fault;
        if (!info.Read(bytes, fault)) return;
        if (info.currentLevel < 0 || info.currentLevel > 7) __builtin_trap();
        if (info.lastLevelAchieved < 0 || info.lastLevelAchieved > 8) __builtin_trap();
        const std::string name = info.Name();
        if (name.size() < 5 || name.find_first_of("/\\") != std::string::npos ||
            name.compare(name.size() - 4, 4, ".sav") != 0 || name.find('.') != name.size() - 4)
            __builtin_trap();
        // What it writes reads back the same.
        GameInfo again;
        if (!again.Read(info.Write(), fault) || again.Write() != info.Write()) __builtin_trap();
    });
    return 0;
}
