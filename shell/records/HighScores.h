#pragma once
// The high scores: nine tables of at most nine entries, one per level (0 to 7) and one for whole
// games (8). Entries are ranked by the level reached (higher), the time in whole seconds
// (lower), the lives lost (lower), the robot bugs defeated (higher) and the zings gained
// (higher), in this order; of two equal results the newer ranks higher. After every won level
// the game record offers its level's result and its game's sum so far.
//
// The "hiscore" file (current directory, little-endian, no header): the tables in order, each its
// entries in slot order, then an end record unless the table is full. An entry is 286 bytes: the
// name (260, ending in a zero byte, zeros after), level (signed 32), rank (16), lives lost, zaps
// gained, zings gained (32 each), the time (32-bit float), robot bugs defeated (32). The end
// record is the text "this is the last score for this level...." in a 260-byte name field.
//
// The file is outside input: only whole entries are taken, every name ends within its field, the
// ranks of a table are renumbered 0 to n - 1 in their stored order (ties by slot), and a time that
// is not a finite, non-negative number becomes 0, so no damaged file can upset a later ranking. A
// missing file gives empty tables. It is written whole and atomically when the board is deleted;
// a failed write shows an information box. A damaged file that could not be set aside is never
// written over: the game's high scores are then not saved.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int HIGH_SCORE_TABLES = 9;
inline constexpr int CUMULATIVE_TABLE = 8;
inline constexpr int TABLE_ENTRIES = 9;
inline constexpr std::size_t SCORE_NAME_SIZE = 260;
inline constexpr std::size_t SCORE_RECORD_SIZE = 286;
inline constexpr const char* END_RECORD_TEXT = "this is the last score for this level....";
inline constexpr const char* HIGH_SCORE_FILE = "hiscore";
inline constexpr const char* DAMAGED_HIGH_SCORE_FILE = "hiscore.bad";

enum HighScoreRank : std::int32_t {
    RANK_LEVEL = 0,
    RANK_LIVES_LOST = 1,
    RANK_ZAPS_GAINED = 2,
    RANK_ZINGS_GAINED = 3,
    RANK_COMPLETION_TIME = 4,
    RANK_ROBOBUGS_DEFEATED = 5,
};

// The bytes of a "hiscore" file, read front to back.
class ScoreFileReader {
public:
    explicit ScoreFileReader(const std::vector<std::uint8_t>& bytes) : bytes(bytes) {}
    // False, at the end, when fewer bytes are left.
    bool Take(void* into, std::size_t size);
    // The file ended inside a record: it is not one the game wrote.
    bool Torn() const { return torn; }
    bool AtEnd() const { return at == bytes.size(); }

private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
    bool torn = false;
};

class Score {
public:
    Score();
    ~Score();
    Score(const Score&) = delete;
    Score& operator=(const Score&) = delete;

    // False (reading stops) at the end record or when no whole entry is left.
    bool Read(ScoreFileReader& file);
    // An entry the game could have written: its name printable and ended within its field, its
    // level one of the eight, its counts within what eight levels of play give, its time finite
    // and below a day. Read sets it; a table drops an entry that is not.
    bool sound = true;
    void Write(std::vector<std::uint8_t>& file) const;
    void Draw(int y, bool highlighted) const;
    void DrawWithScene(int y, bool highlighted) const;

    std::unique_ptr<char[]> name; // SCORE_NAME_SIZE characters
    std::uint16_t slot = 0;
    std::uint16_t rank = 9;
    std::int32_t level = 0;
    std::uint32_t livesLost = 0;
    std::uint32_t zingsGained = 0;
    std::uint32_t zapsGained = 0;
    float completionTime = 0.0f;
    std::uint32_t robobugsDefeated = 0;
    bool justAdded = false;
};

class HighScores {
public:
    HighScores();
    ~HighScores();
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    // The better entry by one criterion, or null when they are equal.
    Score* CompareTotals(std::int32_t criterion, Score* a, Score* b) const;
    Score* CompareScores(Score* a, Score* b) const;
    // The entry when it may join the table (the last entry is then deleted), else null.
    Score* IsAHighScore(Score* candidate);
    // Places an accepted entry; the table owns it from then on.
    void AddToList(Score* entry);
    void PlaceNewEntry(std::uint16_t slot);
    // The table's entries up to its end record; the unsound ones are dropped.
    void ReadTable(ScoreFileReader& file);
    void WriteTable(std::vector<std::uint8_t>& file) const;
    // Ranks 0 to n - 1 in stored order.
    void Repair();
    // The entry of a place, or null.
    Score* EntryOfRank(std::uint16_t rank) const;
    Score* Entry(int slot) const { return entries[slot]; }
    int Count() const;

    void DrawLevelHighScores(std::int32_t level) const;
    void DrawCumulativeHighScores() const;

private:
    void DrawEntries(int y, bool cumulative) const;

    std::array<Score*, TABLE_ENTRIES> entries{};
    std::array<HighScoreRank, 5> order{RANK_LEVEL, RANK_COMPLETION_TIME, RANK_LIVES_LOST,
                                       RANK_ROBOBUGS_DEFEATED, RANK_ZINGS_GAINED};
};

class HighScoreBoard {
public:
    HighScoreBoard() = default;
    // Writes "hiscore", frees the tables and nulls gHighScoreBoard.
    ~HighScoreBoard();
    HighScoreBoard(const HighScoreBoard&) = delete;
    HighScoreBoard& operator=(const HighScoreBoard&) = delete;

    // Reads "hiscore" of the current directory into nine new tables. A file the game cannot
    // have written (torn inside a record, longer than nine tables, or not a plain file, which is
    // not read) gives empty tables, with an information box; the file is kept as "hiscore.bad"
    // for the player. When it cannot be (a folder of that name, a folder that cannot be
    // written), it stays as "hiscore", untouched: the box says so, and nothing is saved over it.
    void Load();
    // False, with nine empty tables, for such a file; a missing file is empty tables.
    bool LoadBytes(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Bytes() const;
    // False (after an information box) when the file could not be written; false, silently,
    // when a damaged file is kept in its place (Load said so).
    bool Save() const;
    HighScores* Table(int index) const { return tables[index]; }

private:
    std::array<HighScores*, HIGH_SCORE_TABLES> tables{};
    bool keepsDamagedFile = false;
};

// Made with the first game record, deleted by the program's exit.
extern HighScoreBoard* gHighScoreBoard;

// How a time shows in the tables: minutes, a colon, two-digit seconds.
std::string ScoreTimeText(float seconds);
// How a name shows: after its last backslash, cut at its first '.'.
std::string ScoreNameText(const char* name);
