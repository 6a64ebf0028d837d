#pragma once
// The game record: a named game's progress through the eight levels (the level being played, the
// highest level reached, whether the game was finished) and, per level, the counters the hero
// starts it with and the statistics of its last win. One record is current at a time; it is
// saved to "<name>.sav" after every completed level and loaded again from the title screen or
// the menu.
//
// The ".sav" file (little-endian, packed, no header): the name's length n (16 bits), the name
// with ".sav" and no NUL, currentLevel, lastLevelAchieved (32 bits each), gameFinished (8 bits),
// then eight arrays of eight 32-bit values: current lives, zings and zaps, lives lost, zings
// gained, zaps gained, completion times (floats) and robot bugs defeated; 267 + n bytes.
//
// A saved game is outside input. Only a regular file is read (a pipe or a device is refused), and
// no more of it than the longest save; it is read whole into a fresh record, which replaces the
// current one only when every field is good: the name's length 1 to 259, a name that keeps a
// base once cut to its last path component and its first '.', none of the characters a name may
// not hold, currentLevel 0 to 7, lastLevelAchieved 0 to 8, gameFinished 0 or 1, the exact size.
// The name is then the base followed by ".sav", and the game is saved by that name in the
// current directory (the game's own), never elsewhere. A refused file shows an information box.
// Saving writes the whole file atomically; a failed save shows an information box.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/display/Color.h"

class GameSettings;
class Score;

inline constexpr std::size_t GAME_NAME_SIZE = 260;
inline constexpr const char* SAVED_GAME_EXTENSION = ".sav";
// The characters a game name may not hold.
inline constexpr const char* FORBIDDEN_NAME_CHARACTERS = "<>:\"/\\|*?";

using LevelCounts = std::array<std::int32_t, 8>;

class GameInfo {
public:
    // A zeroed record; the first one also makes the high-score tables and loads "hiscore".
    GameInfo();
    ~GameInfo();
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;

    // Asks the game's name; the name (the base, then ".sav") or null when refused.
    const char* AskName();
    // Writes the record to its file; false (after an information box) when it could not.
    bool SaveGameToFile();
    // The file's bytes for the record as it stands.
    std::vector<std::uint8_t> Write() const;
    // Reads a whole file into this (fresh) record; false, with the reason, for a refused file.
    bool Read(const std::vector<std::uint8_t>& bytes, std::string& fault);
    void DeleteFile();

    const char* Name() const { return gameName.get(); }
    // The name buffer (GAME_NAME_SIZE characters), made when missing.
    char* NameBuffer();

    // The counters at currentLevel; 0 while there is no game control.
    std::int32_t CurrentLives() const;
    std::int32_t CurrentZings() const;
    std::int32_t CurrentZaps() const;

    // The score panel of a level over the cash-out picture.
    void DrawScore(std::int32_t level, const Color& colorA, const Color& colorB) const;

    std::unique_ptr<char[]> gameName;
    std::int32_t currentLevel = 0;
    std::int32_t lastLevelAchieved = 0;
    std::uint8_t gameFinished = 0;
    LevelCounts numberOfCurrentLives{};
    LevelCounts numberOfCurrentZings{};
    LevelCounts numberOfCurrentZaps{};
    LevelCounts numberOfLivesLost{};
    LevelCounts numberOfZingsGained{};
    LevelCounts numberOfZapsGained{};
    std::array<float, 8> timeOfLevelCompletion{};
    LevelCounts numberOfRobobugsDefeated{};
};

// The current record; null until the first new or loaded game. Owned by this file: NewGame and
// the loads replace it (deleting the one before, or keeping it when a load is refused); it lives
// to the end of the process.
extern GameInfo* currentGameInfo;

// The name the player typed as the game's file name: cut at the first '.', then ".sav"; empty
// when nothing is left before the '.'.
std::string SavedGameName(const std::string& typed);

// Asks for a name and makes a new game current, saved at once; false when the name was refused
// (the game before stays current).
bool NewGame(GameSettings* settings);
// Asks for a saved game and makes it current; the level to continue, or -1 when nothing was
// loaded (the game before stays current).
std::int32_t LoadGame(GameSettings* settings);
// Reads the file into a new current record, as the load command does after its dialog.
std::int32_t LoadGameFromFile(const std::string& path, GameSettings* settings);
// The record's statistics of one level, or their sum over levels 0 to `level`, as a new entry
// of rank 9 (not yet placed) for the high-score tables.
Score* CalculateLevelScore(const GameInfo* info, std::int32_t level);
Score* CalculateScore(const GameInfo* info, std::int32_t level);

void UpdateGameInfoOnWin();
void UpdateGameInfoOnRestart(std::int32_t level);
void UpdateHighScores();
