/*
 * Keeps the record of the player's game and moves it between memory, its save file and the high
 * scores. NewGame and LoadGameFromFile put a GameInfo into currentGameInfo, which the free
 * functions here share and replace. During play UpdateGameInfoOnRestart sets its level, and
 * UpdateGameInfoOnWin stores the results, offers the scores and moves to the next level. Write and
 * Read must agree on the order of the fields, as the file carries no tags.
 */
#include "shell/records/GameInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "framework/core/FatalError.h"
#include "platform/files/Files.h"
#include "platform/surfaces/Windows1252.h"
#include "platform/ui/UserInterface.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "shell/GameFlow.h"
#include "shell/ScreenDrawing.h"
#include "shell/ShellGlobals.h"
#include "shell/records/HighScores.h"
#include "shell/settings/Dialogs.h"
#include "shell/settings/GameSettings.h"

GameInfo* currentGameInfo = nullptr;

namespace {

constexpr std::size_t MAX_NAME_LENGTH = GAME_NAME_SIZE - 1;
constexpr std::int32_t MOST_COUNTED = 65535;
constexpr float SECONDS_IN_A_DAY = 86400.0f;
// The fields, then the longest name.
constexpr std::size_t LONGEST_SAVED_GAME = 267 + MAX_NAME_LENGTH;
constexpr const char* LONGER_THAN_A_SAVE = "Saved game file is longer than a saved game";

void ShowCursorSteadily() {
    if (Window* window = Globals().window) window->ShowCursorSteadily();
}

// The callers go on after this message and return a failure, so it is for errors the game
// survives.
void Inform(const std::string& text) {
    std::ostringstream message;
    message << text;
    ReportFatalError(MESSAGE_TITLE, message);
}

// The game's names are Windows-1252; on disk a file's name is UTF-8.
std::string DiskName(const std::string& name) {
    return platform::Windows1252ToUtf8(name);
}

// The file of a game's name: its UTF-8 form, or the name's own bytes for a file saved before
// names were written in UTF-8; empty when there is neither.
std::string ExistingFile(const std::string& name) {
    // The UTF-8 form is tried first and wins when both files exist.
    if (platform::FileExists(DiskName(name))) return DiskName(name);
    if (platform::FileExists(name)) return name;
    return {};
}

// The last component of a path written with either separator.
std::string LastComponent(const std::string& path) {
    // A path that ends in a separator gives an empty name, which the callers must handle.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Appends the raw bytes of each value in the machine's own byte order. Fields go in one by one, so
// no structure padding reaches the file. Put suits only plain values without pointers.
class Writer {
public:
    template <class T>
    void Put(const T& value) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }
    // Chosen over the general Put for arrays. Element by element it gives the same bytes that
    // Reader takes back as one block.
    template <class T, std::size_t N>
    void Put(const std::array<T, N>& values) {
        for (const T& value : values)
            Put(value);
    }
    std::vector<std::uint8_t> out;
};

// Keeps a reference to the bytes, so they must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes(bytes) {}
    bool Take(void* into, std::size_t size) {
        // The position never passes the end, so the subtraction cannot wrap. A failed read copies
        // nothing and does not move the position.
        if (bytes.size() - at < size) return false;
        std::memcpy(into, bytes.data() + at, size);
        at += size;
        return true;
    }
    template <class T>
    bool Get(T& value) {
        return Take(&value, sizeof(T));
    }
    template <class T, std::size_t N>
    bool Get(std::array<T, N>& values) {
        return Take(values.data(), sizeof(T) * N);
    }
    bool AtEnd() const { return at == bytes.size(); }

private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

// Returns false, as BadValue does, so that Read can name the fault and fail in one statement.
bool ReadFailed(std::string& fault, const char* field) {
    fault = std::string("ReadFile failed for saved game file: ") + field;
    return false;
}

bool BadValue(std::string& fault, const char* field) {
    fault = std::string("Bad value in saved game file: ") + field;
    return false;
}

} // namespace

std::string SavedGameName(const std::string& typed) {
    // Cuts at the first dot: "max.v2" becomes "max" plus the extension, and ".max" leaves nothing
    // and is refused. Without a dot the whole text is the base.
    const std::string base = typed.substr(0, typed.find('.'));
    if (base.empty()) return {};
    return base + SAVED_GAME_EXTENSION;
}

GameInfo::GameInfo() {
    // The first record made also creates the high score board and loads it; later ones find it
    // there.
    if (!gHighScoreBoard) {
        gHighScoreBoard = new HighScoreBoard;
        gHighScoreBoard->Load();
    }
}

GameInfo::~GameInfo() = default;

// Made on first use, filled with zeros. From then on the name counts as present, even if it is
// still empty.
char* GameInfo::NameBuffer() {
    if (!gameName) gameName = std::make_unique<char[]>(GAME_NAME_SIZE);
    return gameName.get();
}

// Returns the accepted name, or null if the player cancels or the name cannot be used.
// CurrentGameNameBuffer reaches this buffer only if it exists and its record is current, so the
// buffer is made before the dialog runs, and NewGame makes the record current before calling here.
const char* GameInfo::AskName() {
    ShowCursorSteadily();
    char* buffer = NameBuffer();
    buffer[0] = '\0';
    if (RunDialog(DIALOG_GAME_NAME, nullptr, GameNameDialogProc) != 1) return nullptr;
    // Ensures an end to the text before it is read as a string.
    buffer[MAX_NAME_LENGTH] = '\0';
    const std::string name = SavedGameName(buffer);
    // The added extension can push a name over the limit that fitted when typed.
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return nullptr;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    const std::string existing = ExistingFile(name);
    if (existing.empty()) return buffer;
    if (RunDialog(DIALOG_OVERWRITE, nullptr, ConfirmDialogProc) != 1) return nullptr;
    // The file asked about is the file written: the game takes its name as it stands on disk
    // (names match ignoring case), so the name stored inside and the file's agree.
    const std::string onDisk =
        platform::FileNameToWindows1252(LastComponent(platform::ResolvePath(existing)));
    // If the name on disk is empty or too long for the buffer, the typed one stays.
    if (!onDisk.empty() && onDisk.size() <= MAX_NAME_LENGTH)
        std::memcpy(buffer, onDisk.c_str(), onDisk.size() + 1);
    return buffer;
}

// The name goes first, as a 16-bit length and its characters without a closing zero: a name of 7
// characters takes 9 bytes. The rest follows in the order in which Read takes it. A missing name
// is written with length 0, which Read refuses.
std::vector<std::uint8_t> GameInfo::Write() const {
    Writer w;
    const std::string name = gameName ? gameName.get() : "";
    w.Put(static_cast<std::uint16_t>(name.size()));
    w.out.insert(w.out.end(), name.begin(), name.end());
    w.Put(currentLevel);
    w.Put(lastLevelAchieved);
    w.Put(gameFinished);
    w.Put(numberOfCurrentLives);
    w.Put(numberOfCurrentZings);
    w.Put(numberOfCurrentZaps);
    w.Put(numberOfLivesLost);
    w.Put(numberOfZingsGained);
    w.Put(numberOfZapsGained);
    w.Put(timeOfLevelCompletion);
    w.Put(numberOfRobobugsDefeated);
    return w.out;
}

bool GameInfo::SaveGameToFile() {
    if (!gameName) FatalError("SaveGameToFile called when game name is null");
    // Only ever into the game's own directory.
    const std::string name = LastComponent(gameName.get());
    const std::vector<std::uint8_t> bytes = Write();
    // An empty name would leave no file to write to, so it is reported like a failed write.
    if (name.empty() || !platform::WriteFileAtomic(DiskName(name), bytes.data(), bytes.size())) {
        Inform("CreateFile failed for saved game file " + name);
        return false;
    }
    // A file of the name's older form would be a second copy, out of date from now on.
    if (DiskName(name) != name && platform::FileExists(name)) {
        // The save has already succeeded, so a failure to remove the old copy is ignored.
        std::error_code ignored;
        std::filesystem::remove(platform::ResolvePath(name), ignored);
    }
    return true;
}

// Fills this object field by field and stops at the first fault, so a failed read leaves it half
// changed. Call it on a fresh record and throw that away on failure, as LoadGameFromFile does.
bool GameInfo::Read(const std::vector<std::uint8_t>& bytes, std::string& fault) {
    Reader r(bytes);
    std::uint16_t length = 0;
    if (!r.Get(length)) return ReadFailed(fault, "game name length");
    if (length == 0 || length > MAX_NAME_LENGTH) return BadValue(fault, "length of game name");
    std::string stored(length, '\0');
    if (!r.Take(stored.data(), length)) return ReadFailed(fault, "game name");
    const std::string file = LastComponent(stored);
    const std::string name = SavedGameName(file);
    // A zero inside the name would cut it short once it is copied as a C string. The stored name
    // also loses any directory and gets its extension rebuilt, so a later save stays in the game's
    // own directory.
    if (stored.find('\0') != std::string::npos ||
        file.find_first_of(FORBIDDEN_NAME_CHARACTERS) != std::string::npos || name.empty() ||
        name.size() > MAX_NAME_LENGTH)
        return BadValue(fault, "game name");
    if (!r.Get(currentLevel)) return ReadFailed(fault, "currentLevel");
    // Used as an index into the eight-level tables, so it must be 0 to 7. lastLevelAchieved may
    // also be 8, the value a won attic leaves.
    if (currentLevel < 0 || currentLevel > 7) return BadValue(fault, "currentLevel");
    if (!r.Get(lastLevelAchieved)) return ReadFailed(fault, "lastLevelAchieved");
    if (lastLevelAchieved < 0 || lastLevelAchieved > 8) return BadValue(fault, "lastLevelAchieved");
    if (!r.Get(gameFinished)) return ReadFailed(fault, "gameFinished");
    if (gameFinished > 1) return BadValue(fault, "gameFinished");
    // The order here is the order in the file and must match Write.
    const std::pair<LevelCounts*, const char*> counts[] = {
        {&numberOfCurrentLives, "numberOfCurrentLives"},
        {&numberOfCurrentZings, "numberOfCurrentZings"},
        {&numberOfCurrentZaps, "numberOfCurrentZaps"},
        {&numberOfLivesLost, "numberOfLivesLost"},
        {&numberOfZingsGained, "numberOfZingsGained"},
        {&numberOfZapsGained, "numberOfZapsGained"}};
    // Counts are what play can give: never negative, and the hero counts in 16 bits.
    const auto counted = [](const LevelCounts& values) {
        return std::all_of(values.begin(), values.end(),
                           [](std::int32_t v) { return v >= 0 && v <= MOST_COUNTED; });
    };
    for (const auto& [array, field] : counts) {
        if (!r.Get(*array)) return ReadFailed(fault, field);
        if (!counted(*array)) return BadValue(fault, field);
    }
    if (!r.Get(timeOfLevelCompletion)) return ReadFailed(fault, "timeOfLevelCompletion");
    // The isfinite test is needed for NaN, which would pass both comparisons. 86399 seconds are
    // accepted, 86400 are not.
    for (float time : timeOfLevelCompletion)
        if (!std::isfinite(time) || time < 0.0f || time >= SECONDS_IN_A_DAY)
            return BadValue(fault, "timeOfLevelCompletion");
    if (!r.Get(numberOfRobobugsDefeated)) return ReadFailed(fault, "numberOfRobobugsDefeated");
    if (!counted(numberOfRobobugsDefeated)) return BadValue(fault, "numberOfRobobugsDefeated");
    if (!r.AtEnd()) {
        fault = LONGER_THAN_A_SAVE;
        return false;
    }
    // Done last, so the record gets its name only after every check has passed.
    std::memcpy(NameBuffer(), name.c_str(), name.size() + 1);
    return true;
}

// Removes the form of the file that ExistingFile finds. No name, no file or a failed removal is
// passed over in silence.
void GameInfo::DeleteFile() {
    if (!gameName) return;
    const std::string file = ExistingFile(LastComponent(gameName.get()));
    if (file.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(platform::ResolvePath(file), ignored);
}

// The level is the record's own currentLevel, not the scene of the game flow, which is only tested
// for being there.
std::int32_t GameInfo::CurrentLives() const {
    return TheGameFlow() ? numberOfCurrentLives[currentLevel] : 0;
}

std::int32_t GameInfo::CurrentZings() const {
    return TheGameFlow() ? numberOfCurrentZings[currentLevel] : 0;
}

std::int32_t GameInfo::CurrentZaps() const {
    return TheGameFlow() ? numberOfCurrentZaps[currentLevel] : 0;
}

void GameInfo::DrawScore(std::int32_t level, const Color& colorA, const Color& colorB) const {
    static const struct {
        const char* title;
        int x;
    } TITLES[8] = {
        {"S C O R E  -  G A R A G E", 160},       {"S C O R E  -  C O N D U I T E S", 80},
        {"S C O R E  -  A T E L I E R", 130},     {"S C O R E  - S A L O N", 100},
        {"S C O R E  - C H A M B R E", 90},       {"S C O R E  -  C U I S I N E", 160},
        {"S C O R E  -  V E S T I B U L E", 130}, {"S C O R E  -  G R E N I E R", 180}};
    if (level < 0 || level > 7) return;
    const auto text = [](const char* words, std::uint32_t number, int x, int y, const Color& colour,
                         int height) {
        DrawShadowedText(words, number, x, y, colour, height, "Arial", 700, true, 0, 0);
    };
    text(TITLES[level].title, 0, ScaleX(TITLES[level].x), ScaleY(60), colorB, ScaleY(34));

    const float t = timeOfLevelCompletion[level];
    // Clamped before the conversion, because a float outside the integer's range has no defined
    // result; a time that is not finite shows as zero. 125.7 seconds become 125, shown as "2 min,
    // 5 sec".
    const std::int64_t whole =
        std::isfinite(t) ? static_cast<std::int64_t>(std::clamp(t, 0.0f, 2e9f)) : 0;
    const std::string time =
        std::to_string(whole / 60) + " min, " + std::to_string(whole % 60) + " sec";
    const int labelX = ScaleX(130), valueX = ScaleX(410), height = ScaleY(28);
    int y = 2 * ScaleY(60);
    // Draws a label and its value, then moves y down for the next row, so the order of the calls
    // is the order on screen. A row passes either a text or a number with null text. The two
    // colours swap from row to row.
    const auto row = [&](const char* label, const char* value, std::uint32_t number,
                         const Color& labelColour, const Color& valueColour) {
        text(label, 0, labelX, y, labelColour, height);
        text(value, number, valueX, y, valueColour, height);
        y += ScaleY(40);
    };
    row("T E M P S", time.c_str(), 0, colorB, colorA);
    row("E N N E M I S", nullptr, static_cast<std::uint32_t>(numberOfRobobugsDefeated[level]),
        colorA, colorB);
    row("V I E S  P E R D U E S", nullptr, static_cast<std::uint32_t>(numberOfLivesLost[level]),
        colorB, colorA);
    // The escape is the capital E with acute accent in Windows-1252. The space after it ends the
    // escape, which would otherwise swallow a following hexadecimal digit.
    row("Z A P S   G A G N \xC9 S", nullptr, static_cast<std::uint32_t>(numberOfZapsGained[level]),
        colorA, colorB);
    row("Z I N G S   G A G N \xC9 S", nullptr,
        static_cast<std::uint32_t>(numberOfZingsGained[level]), colorB, colorA);
}

bool NewGame(GameSettings* settings) {
    GameInfo* previous = currentGameInfo;
    // The new record becomes current before its name is asked, because the name buffer is handed
    // out only for the current record.
    currentGameInfo = new GameInfo;
    if (!currentGameInfo->AskName()) {
        // When the player backs out, the old game returns untouched. Without an old game the new
        // record stays current, so functions that are fatal without one, such as
        // UpdateGameInfoOnRestart, still find it.
        if (previous) {
            delete currentGameInfo;
            currentGameInfo = previous;
        }
        return false;
    }
    if (previous) {
        delete previous;
        if (settings) settings->SetLevelsAvailable(currentGameInfo->lastLevelAchieved);
    }
    // Saved at once, so the file exists from the start. If this fails the player is told, but the
    // new game goes on.
    currentGameInfo->SaveGameToFile();
    return true;
}

std::int32_t LoadGame(GameSettings* settings) {
    ShowCursorSteadily();
    if (!gUserInterface) return -1;
    std::string chosen;
    // Cancelling returns -1, the same answer as a failed load.
    if (!gUserInterface->OpenFileDialog("Ouvrir", ".", "*.sav", chosen)) return -1;
    return LoadGameFromFile(chosen, settings);
}

// Returns the highest level reached, or -1 with the current game left as it was. A file that is
// missing or cannot be read fails without a message; one with unusable contents is reported.
std::int32_t LoadGameFromFile(const std::string& path, GameSettings* settings) {
    using platform::SmallFileRead;
    std::vector<std::uint8_t> bytes;
    // A pipe would hang the game in its read and a device never end: only a regular file is
    // read, and never more than a save holds, plus the byte that tells a longer file.
    SmallFileRead read = platform::ReadSmallFile(DiskName(path), LONGEST_SAVED_GAME, bytes);
    // Only a missing UTF-8 form leads to the name's own bytes; any other result stands.
    if (read == SmallFileRead::Missing)
        read = platform::ReadSmallFile(path, LONGEST_SAVED_GAME, bytes);
    if (read == SmallFileRead::Missing || read == SmallFileRead::Failed) return -1;
    auto loaded = std::make_unique<GameInfo>();
    std::string fault;
    if (read == SmallFileRead::NotRegular) {
        fault = "Saved game file is not a regular file";
    } else if (read == SmallFileRead::TooLong) {
        fault = LONGER_THAN_A_SAVE;
    }
    // A fault found while reading the file skips Read, so it is reported as it is and incomplete
    // bytes are never parsed.
    if (!fault.empty() || !loaded->Read(bytes, fault)) {
        Inform("Unable to load the saved game " + LastComponent(path) + ": " + fault);
        return -1;
    }
    // The old game is given up only now that the new one has passed every check.
    delete currentGameInfo;
    currentGameInfo = loaded.release();
    if (settings) settings->SetLevelsAvailable(currentGameInfo->lastLevelAchieved);
    // May be 8 after a won attic, which is one more than the last scene.
    return currentGameInfo->lastLevelAchieved;
}

// Writes size only when it returns a buffer; on null the caller's value is unchanged.
char* CurrentGameNameBuffer(std::size_t& size) {
    if (!currentGameInfo || !currentGameInfo->Name()) return nullptr;
    size = GAME_NAME_SIZE;
    return currentGameInfo->NameBuffer();
}

void UpdateGameInfoOnWin() {
    if (!currentGameInfo) FatalError("UpdateGameInfoOnWin called before currentGameInfo exists");
    const LevelEndReport end = Links().levelEnd ? Links().levelEnd() : LevelEndReport{};
    if (!end.directorValid) FatalError("director is not valid in UpdateGameInfo");
    if (!end.heroValid) FatalError("tolvek is not valid in UpdateGameInfo");
    GameInfo& info = *currentGameInfo;
    // Kept apart because currentLevel moves on below, while the results belong to the level just
    // won.
    const std::int32_t won = info.currentLevel;
    info.numberOfLivesLost[won] = end.livesLost;
    info.numberOfZingsGained[won] = end.zingsGained;
    info.numberOfZapsGained[won] = end.zapsGained;
    info.timeOfLevelCompletion[won] = end.levelTime;
    info.numberOfRobobugsDefeated[won] = end.robobugsDefeated;
    // Must come after the results are stored and before currentLevel rises, since it reads both.
    // Winning level 2 stores the results at index 2, offers scores for level 2, and only then
    // makes the level 3.
    UpdateHighScores();
    ++info.currentLevel;
    if (info.currentLevel > 7) {
        // The attic was won: the whole game is reached and finished.
        info.currentLevel = 0;
        info.lastLevelAchieved = 8;
        info.gameFinished = 1;
        if (TheGameFlow()) {
            info.numberOfCurrentLives[0] = 0;
            info.numberOfCurrentZings[0] = 0;
            info.numberOfCurrentZaps[0] = 0;
        }
    } else {
        // Replaying an earlier level changes nothing here: winning level 1 with 5 reached leaves
        // 5. Otherwise the mark rises by one, whatever the distance.
        if (info.currentLevel > info.lastLevelAchieved) ++info.lastLevelAchieved;
        if (TheGameFlow()) {
            // What the hero holds at the end becomes the stock for the start of the next level.
            info.numberOfCurrentLives[info.currentLevel] = end.lives;
            info.numberOfCurrentZings[info.currentLevel] = end.zings;
            info.numberOfCurrentZaps[info.currentLevel] = end.zaps;
        }
    }
    if (gGameSettings) gGameSettings->SetLevelsAvailable(info.lastLevelAchieved);
}

void UpdateGameInfoOnRestart(std::int32_t level) {
    if (!currentGameInfo)
        FatalError("UpdateGameInfoOnRestart called before currentGameInfo exists");
    // The level is not checked here, yet it later indexes the level tables, so callers must pass 0
    // to 7.
    currentGameInfo->currentLevel = level;
}

void UpdateHighScores() {
    GameInfo* info = currentGameInfo;
    if (!gHighScoreBoard || !info) return;
    // Takes over the score: it goes into the table if it ranks there and is deleted otherwise,
    // also when there is no table.
    const auto offer = [](HighScores* table, Score* score) {
        if (table && table->IsAHighScore(score)) {
            table->AddToList(score);
        } else {
            delete score;
        }
    };
    offer(gHighScoreBoard->Table(info->currentLevel),
          CalculateLevelScore(info, info->currentLevel));
    // The cumulative table gets a second, separate score, since each table takes over its own
    // object.
    offer(gHighScoreBoard->Table(CUMULATIVE_TABLE), CalculateScore(info, info->currentLevel));
}

namespace {

Score* NewScore(const GameInfo* info, std::int32_t level) {
    if (!info) FatalError("null gameInfo passed to CalculateScore");
    auto* score = new Score;
    // Copies at most one character less than the buffer holds, so a long name is cut and the last
    // byte is not touched.
    if (info->Name()) std::strncpy(score->name.get(), info->Name(), SCORE_NAME_SIZE - 1);
    score->level = level;
    score->rank = 9;
    return score;
}

// Adds to the totals instead of setting them, so that CalculateScore can sum several levels into
// one score.
void AddLevel(Score& score, const GameInfo& info, int level) {
    score.livesLost += static_cast<std::uint32_t>(info.numberOfLivesLost[level]);
    score.zingsGained += static_cast<std::uint32_t>(info.numberOfZingsGained[level]);
    score.zapsGained += static_cast<std::uint32_t>(info.numberOfZapsGained[level]);
    score.completionTime += info.timeOfLevelCompletion[level];
    score.robobugsDefeated += static_cast<std::uint32_t>(info.numberOfRobobugsDefeated[level]);
}

} // namespace

Score* CalculateLevelScore(const GameInfo* info, std::int32_t level) {
    Score* score = NewScore(info, level);
    // A level outside 0 to 7 gives a score with the name and level but no results. The caller owns
    // the returned score.
    if (level >= 0 && level <= 7) AddLevel(*score, *info, level);
    return score;
}

Score* CalculateScore(const GameInfo* info, std::int32_t level) {
    Score* score = NewScore(info, level);
    // Sums the levels from 0 up to the given one: level 2 adds 0, 1 and 2. Results held for later
    // levels do not count. The bound of 7 keeps the index inside the tables, and a negative level
    // adds nothing.
    for (int i = 0; i <= std::min(level, 7); ++i)
        AddLevel(*score, *info, i);
    return score;
}
