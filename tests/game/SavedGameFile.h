#pragma once
// A saved game (".sav") as the game writes it, read and written by the end-to-end tests that
// check the file a played game leaves, or that start the game from a level a player reached.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct SavedGame {
    std::string name;
    std::int32_t currentLevel = -1, lastLevelAchieved = -1;
    std::uint8_t finished = 0;
    std::int32_t lives[8] = {}, zings[8] = {}, zaps[8] = {}, livesLost[8] = {}, zingsGained[8] = {},
                 zapsGained[8] = {};
    float seconds[8] = {};
    std::int32_t robobugs[8] = {};
};

// The file's bytes: the name's length and bytes, the levels, the finished flag, then the eight
// levels' meters and statistics, array by array.
inline std::string SavedGameBytes(const SavedGame& game) {
    std::string bytes;
    const auto put = [&](const void* from, std::size_t size) {
        bytes.append(static_cast<const char*>(from), size);
    };
    const auto length = static_cast<std::uint16_t>(game.name.size());
    put(&length, 2);
    bytes += game.name;
    put(&game.currentLevel, 4);
    put(&game.lastLevelAchieved, 4);
    put(&game.finished, 1);
    for (const void* array :
         {static_cast<const void*>(game.lives), static_cast<const void*>(game.zings),
          static_cast<const void*>(game.zaps), static_cast<const void*>(game.livesLost),
          static_cast<const void*>(game.zingsGained), static_cast<const void*>(game.zapsGained),
          static_cast<const void*>(game.seconds), static_cast<const void*>(game.robobugs)})
        put(array, 32);
    return bytes;
}

inline void WriteSavedGame(const std::filesystem::path& path, const SavedGame& game) {
    std::ofstream(path, std::ios::binary) << SavedGameBytes(game);
}

// False when the file is missing or its size is not that of a saved game with its name.
inline bool ReadSavedGame(const std::filesystem::path& path, SavedGame& game) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2) return false;
    const std::size_t n =
        static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
    if (bytes.size() != 267 + n) return false;
    game.name = bytes.substr(2, n);
    const char* at = bytes.data() + 2 + n;
    const auto take = [&](void* into, std::size_t size) {
        std::memcpy(into, at, size);
        at += size;
    };
    take(&game.currentLevel, 4);
    take(&game.lastLevelAchieved, 4);
    take(&game.finished, 1);
    for (void* array : {static_cast<void*>(game.lives), static_cast<void*>(game.zings),
                        static_cast<void*>(game.zaps), static_cast<void*>(game.livesLost),
                        static_cast<void*>(game.zingsGained), static_cast<void*>(game.zapsGained),
                        static_cast<void*>(game.seconds), static_cast<void*>(game.robobugs)})
        take(array, 32);
    return true;
}
