/*
 * Keeps the high-score tables: reads them from a file, ranks new scores, draws them and writes
 * them back. The board walks its tables in a fixed order over one shared byte reader, so each
 * table starts where the one before stopped. An entry has a slot, its place in the array and the
 * file, and a rank, its place on screen; the two are independent, and ranks must run from 0
 * without gaps. A new score goes through IsAHighScore, which may free the last entry, then
 * AddToList, which takes ownership and ranks it. Destroying the board saves it.
 */
#include "shell/records/HighScores.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "framework/core/FatalError.h"
#include "platform/files/Files.h"
#include "render/display/Color.h"
#include "shell/ScreenDrawing.h"

// Not owned here; the board's destructor resets it only when it points to the board being
// destroyed.
HighScoreBoard* gHighScoreBoard = nullptr;

namespace {

// What eight levels of play can count: each level's counts are 16-bit.
constexpr std::uint32_t MOST_COUNTED = 8u * 65535u;
// An exclusive limit: Score::Read accepts a time of 86399 seconds but not 86400.
constexpr float SECONDS_IN_A_DAY = 86400.0f;
// Nine tables of nine entries, which leave out their end records.
constexpr std::size_t LONGEST_HIGH_SCORE_FILE =
    static_cast<std::size_t>(HIGH_SCORE_TABLES) * TABLE_ENTRIES * SCORE_RECORD_SIZE;

// A time cut to whole seconds, safely for any float.
std::int64_t WholeSeconds(float seconds) {
    // std::clamp passes NaN through, and converting NaN to an integer is undefined, so it must be
    // caught first. The limits keep infinities and huge values within the integer's range.
    if (std::isnan(seconds)) return 0;
    return static_cast<std::int64_t>(std::clamp(seconds, -2e9f, 2e9f));
}

// Copies the value's bytes as they lie in memory, so T must be trivially copyable and its width
// sets the file layout. Score::Read copies back the same way, in the same byte order.
template <class T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The table's text, scaled to the display: positions are divided by 640 / W and 480 / H.
struct TableScale {
    // On a display 1280 wide sx is 0.5, so X(100) gives 200. The scale is taken when the object is
    // made, so each drawing method makes its own and follows the current display size.
    float sx = 640.0f / static_cast<float>(DisplayWidth());
    float sy = 480.0f / static_cast<float>(DisplayHeight());
    int X(int x) const { return static_cast<int>(static_cast<float>(x) / sx); }
    int Y(int y) const { return static_cast<int>(static_cast<float>(y) / sy); }
    // Divides by a whole number of at least 1: at 960 lines sy is 0.5, which truncates to 0 and
    // would divide by zero without the max. The result is 20 pixels there, and 10 at 240 lines,
    // where sy is 2.
    int FirstLine() const { return 20 / std::max(1, static_cast<int>(sy)); }
    int TitleHeight() const { return static_cast<int>(30.0f / sy); }
    int TextHeight() const { return static_cast<int>(24.0f / sy); }
};

// The two coordinates differ in unit: x is in 640-wide table units and is scaled here, while y is
// already in display pixels. Passing a y through s.Y before adding it to another scaled y is the
// caller's part. Number and Name follow the same rule.
void Text(const TableScale& s, const char* text, int x, int y, const Color& colour, bool title) {
    DrawShadowedText(text, 0, s.X(x), y, colour, title ? s.TitleHeight() : s.TextHeight(), "Arial",
                     400, false, 0, 0);
}

void Number(const TableScale& s, std::uint32_t number, int x, int y, const Color& colour) {
    DrawShadowedText(nullptr, number, s.X(x), y, colour, s.TextHeight(), "Arial", 400, false, 0, 0);
}

// The name in its column's box, or "Unnamed" without one.
void Name(const TableScale& s, const char* name, int x, int columnEnd, int y, const Color& colour) {
    const std::string shown = ScoreNameText(name);
    if (!name || !name[0]) {
        Text(s, "Unnamed", x, y, colour, false);
        return;
    }
    // The box is the column's width in table units, scaled: from 20 to 215 it is 195 units, which
    // is 390 pixels on a display 1280 wide.
    DrawShadowedText(shown.c_str(), 0, s.X(x), y, colour, s.TextHeight(), "Arial", 400, false,
                     s.X(columnEnd - x), s.TextHeight());
}

} // namespace

// Copies all of the bytes asked for or none. The position never passes the end, so the subtraction
// cannot wrap.
bool ScoreFileReader::Take(void* into, std::size_t size) {
    if (bytes.size() - at < size) {
        // Running out exactly at the end is a normal finish; leftover bytes too few for the
        // request mark the file as torn, and the mark stays. Moving to the end makes later reads
        // fail too, so the remaining tables come out empty.
        torn = torn || at != bytes.size();
        at = bytes.size();
        return false;
    }
    std::memcpy(into, bytes.data() + at, size);
    at += size;
    return true;
}

// Minutes and two-digit seconds: 125.7 is cut to 125, giving 2 minutes and 5 seconds, "2:05". NaN
// gives "0:00".
std::string ScoreTimeText(float seconds) {
    const std::int64_t whole = WholeSeconds(seconds);
    const float minutes = std::floor(seconds * 0.016666668f);
    const std::int64_t m = std::isfinite(minutes) ? WholeSeconds(minutes) : 0;
    // The remainder of a negative number is negative in C++, so 60 is added and the remainder
    // taken again to bring it within 0 to 59: -5 gives 55.
    const std::int64_t s = ((whole % 60) + 60) % 60;
    return std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// Turns a stored file name into the name to show: "games\bob.sav" becomes "bob". Without a '.',
// find returns npos and substr keeps the whole text.
std::string ScoreNameText(const char* name) {
    if (!name) return {};
    std::string shown(name);
    if (const std::size_t slash = shown.find_last_of('\\'); slash != std::string::npos)
        shown.erase(0, slash + 1);
    return shown.substr(0, shown.find('.'));
}

// make_unique zeroes the buffer, so a new score has an empty, terminated name.
Score::Score() : name(std::make_unique<char[]>(SCORE_NAME_SIZE)) {}

Score::~Score() = default;

// The result tells whether a whole record was taken, not whether it is good. False ends the table,
// at an end record or when bytes run out; a record with bad values returns true with sound false,
// so the reader stays aligned on the next one.
bool Score::Read(ScoreFileReader& file) {
    if (!file.Take(name.get(), SCORE_NAME_SIZE)) return false;
    // The terminator is looked for before one is forced into the last byte, so a name that filled
    // the whole field is still known as bad, while strcmp gets a terminated string.
    const char* end = static_cast<const char*>(std::memchr(name.get(), '\0', SCORE_NAME_SIZE));
    name[SCORE_NAME_SIZE - 1] = '\0';
    if (std::strcmp(name.get(), END_RECORD_TEXT) == 0) return false;
    std::uint8_t rest[SCORE_RECORD_SIZE - SCORE_NAME_SIZE];
    if (!file.Take(rest, sizeof rest)) return false;
    const std::uint8_t* p = rest;
    const auto get = [&p](auto& field) {
        std::memcpy(&field, p, sizeof field);
        p += sizeof field;
    };
    get(level);
    get(rank);
    get(livesLost);
    get(zapsGained);
    get(zingsGained);
    get(completionTime);
    get(robobugsDefeated);
    // Control characters make a name bad, but an empty name passes. The cast to unsigned keeps
    // accented bytes such as 0xE9 valid; as a signed char they would be negative and fail the
    // test.
    sound = end && std::all_of(static_cast<const char*>(name.get()), end, [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte >= 0x20 && byte != 0x7F;
            });
    sound = sound && level >= 0 && level <= 7;
    // The rank is left unchecked because Repair renumbers it after the table is read.
    for (const std::uint32_t count : {livesLost, zapsGained, zingsGained, robobugsDefeated})
        sound = sound && count <= MOST_COUNTED;
    sound = sound && std::isfinite(completionTime) && completionTime >= 0.0f &&
            completionTime < SECONDS_IN_A_DAY;
    return true;
}

// Field order and widths must match Score::Read. The name field is zeroed first, so the bytes
// after a short name are always zero, and a long name is cut to leave room for its NUL.
void Score::Write(std::vector<std::uint8_t>& file) const {
    char field[SCORE_NAME_SIZE] = {};
    if (name) std::strncpy(field, name.get(), SCORE_NAME_SIZE - 1);
    file.insert(file.end(), field, field + SCORE_NAME_SIZE);
    Append(file, level);
    Append(file, rank);
    Append(file, livesLost);
    Append(file, zapsGained);
    Append(file, zingsGained);
    Append(file, completionTime);
    Append(file, robobugsDefeated);
}

// The row for a single level's table: the highlighted entry is bright, in green and pink, and the
// others are dark green.
void Score::Draw(int y, bool highlighted) const {
    const TableScale s;
    const Color& a = highlighted ? COLOR_GREEN : COLOR_DARK_GREEN;
    const Color& b = highlighted ? COLOR_PINK : COLOR_DARK_GREEN;
    Name(s, name.get(), 20, 215, y, a);
    Text(s, ScoreTimeText(completionTime).c_str(), 215, y, b, false);
    Number(s, robobugsDefeated, 300, y, a);
    Number(s, livesLost, 414, y, b);
    Number(s, zapsGained, 490, y, a);
    Number(s, zingsGained, 565, y, b);
}

// The cumulative row adds the level's name, so its columns sit elsewhere than in Draw. The
// highlight is also reversed: here the highlighted entry is the dark one.
void Score::DrawWithScene(int y, bool highlighted) const {
    static const char* const LEVELS[8] = {"Garage", "Conduites", "Atelier",   "Salon",
                                          "Davur",  "Cuisine",   "Vestibule", "Grenier"};
    const TableScale s;
    const Color& a = highlighted ? COLOR_DARK_GREEN : COLOR_GREEN;
    const Color& b = highlighted ? COLOR_DARK_GREEN : COLOR_PINK;
    Name(s, name.get(), 20, 155, y, b);
    if (level >= 0 && level <= 7) Text(s, LEVELS[level], 155, y, a, false);
    Text(s, ScoreTimeText(completionTime).c_str(), 270, y, b, false);
    Number(s, robobugsDefeated, 345, y, a);
    Number(s, livesLost, 439, y, b);
    Number(s, zapsGained, 500, y, a);
    Number(s, zingsGained, 570, y, b);
}

HighScores::HighScores() = default;

HighScores::~HighScores() {
    for (Score*& entry : entries) {
        delete entry;
        entry = nullptr;
    }
}

// Gives the better score by one criterion, or null on a tie, so the caller can go on to the next.
// Fewer lives lost and a shorter time win; for the other criteria the higher value wins.
Score* HighScores::CompareTotals(std::int32_t criterion, Score* a, Score* b) const {
    const auto better = [a, b](auto x, auto y, bool higher) -> Score* {
        if (x == y) return nullptr;
        return (x > y) == higher ? a : b;
    };
    switch (criterion) {
    case RANK_LEVEL:
        return better(a->level, b->level, true);
    case RANK_LIVES_LOST:
        return better(a->livesLost, b->livesLost, false);
    case RANK_ZAPS_GAINED:
        return better(a->zapsGained, b->zapsGained, true);
    case RANK_ZINGS_GAINED:
        return better(a->zingsGained, b->zingsGained, true);
    case RANK_COMPLETION_TIME:
        // Times are compared as the whole seconds the player sees: 83.1 and 83.9 tie, and a later
        // criterion decides.
        return better(WholeSeconds(a->completionTime), WholeSeconds(b->completionTime), false);
    case RANK_ROBOBUGS_DEFEATED:
        return better(a->robobugsDefeated, b->robobugsDefeated, true);
    default:
        FatalError("bad HighScoreRank in CompareTotals");
    }
}

// The first criterion in the table's order that separates the two decides; null means they tie on
// all those listed.
Score* HighScores::CompareScores(Score* a, Score* b) const {
    for (HighScoreRank criterion : order)
        if (Score* winner = CompareTotals(criterion, a, b)) return winner;
    return nullptr;
}

Score* HighScores::EntryOfRank(std::uint16_t rank) const {
    for (Score* entry : entries)
        if (entry && entry->rank == rank) return entry;
    return nullptr;
}

int HighScores::Count() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const Score* entry) { return entry != nullptr; }));
}

// Gives the candidate back when it earns a place, else null, in which case it still belongs to the
// caller. A winning candidate may cost the last entry its life, so AddToList must follow before
// the table is saved: WriteTable stops at the first empty slot.
Score* HighScores::IsAHighScore(Score* candidate) {
    if (!candidate) FatalError("null score passed to IsAHighScore");
    // Cleared even when the candidate is then refused, so an earlier entry does not stay
    // highlighted.
    for (Score* entry : entries)
        if (entry) entry->justAdded = false;
    Score* last = EntryOfRank(TABLE_ENTRIES - 1);
    if (!last) return candidate;
    // Only a clear win keeps the last entry; on a tie the newer score takes its place.
    if (CompareScores(last, candidate) == last) return nullptr;
    for (Score*& entry : entries)
        if (entry == last) entry = nullptr;
    delete last;
    return candidate;
}

// Takes ownership of the entry. A full table loses its last entry without any comparison, which is
// why IsAHighScore is asked first.
void HighScores::AddToList(Score* entry) {
    int slot = -1;
    std::uint16_t rank = 0;
    if (Score* last = EntryOfRank(TABLE_ENTRIES - 1)) {
        if (last->slot >= TABLE_ENTRIES) FatalError("error in HighScores::AddToList index");
        slot = last->slot;
        entries[slot] = nullptr;
        delete last;
        rank = TABLE_ENTRIES - 1;
    } else {
        // The first empty slot is used, which fills the hole IsAHighScore may have left and keeps
        // the used slots contiguous. The provisional rank is one past the highest in use, or 0 in
        // an empty table.
        for (int i = 0; i < TABLE_ENTRIES && slot < 0; ++i)
            if (!entries[i]) slot = i;
        if (slot < 0) FatalError("error in HighScores::AddToList");
        bool any = false;
        for (const Score* other : entries) {
            if (!other) continue;
            rank = std::max<std::uint16_t>(rank, other->rank);
            any = true;
        }
        if (any) ++rank;
    }
    entry->slot = static_cast<std::uint16_t>(slot);
    entry->rank = rank;
    for (Score* other : entries)
        if (other) other->justAdded = false;
    entry->justAdded = true;
    entries[slot] = entry;
    PlaceNewEntry(entry->slot);
}

// Moves the entry from its provisional last rank to its true one. With ranks 0, 1 and 2 taken and
// the entry at 3, if the entry at 1 is the lowest that beats it, it gets 2 and the old 2 becomes
// 3.
void HighScores::PlaceNewEntry(std::uint16_t slot) {
    Score* placed = entries[slot];
    std::uint16_t newRank = 0;
    for (int i = TABLE_ENTRIES - 1; i >= 0; --i) {
        Score* other = EntryOfRank(static_cast<std::uint16_t>(i));
        // Searching from the worst rank up, the first entry that beats the new one is its
        // neighbour above. Ties do not stop the search, so a new score ranks above its equals;
        // compared with itself it ties as well.
        if (other && CompareScores(placed, other) == other) {
            newRank = static_cast<std::uint16_t>(i + 1);
            break;
        }
    }
    for (Score* other : entries)
        if (other && other != placed && other->rank >= newRank) ++other->rank;
    placed->rank = newRank;
}

// Expects an empty table, since it fills slots from 0 without freeing what they held. A full table
// has no end record, so the count of nine alone stops the reading there.
void HighScores::ReadTable(ScoreFileReader& file) {
    int slot = 0;
    for (int read = 0; read < TABLE_ENTRIES; ++read) {
        auto entry = std::make_unique<Score>();
        std::strcpy(entry->name.get(), "Unknown");
        entry->rank = 10;
        if (!entry->Read(file)) return;
        // A bad record is dropped but still counts as one of the nine read; otherwise the loop
        // would run on into the next table. The slot does not advance, so no hole is left.
        if (!entry->sound) continue;
        entry->slot = static_cast<std::uint16_t>(slot);
        entries[slot++] = entry.release();
    }
}

// Writes entries in slot order, with their ranks. A table that is not full ends with a record of
// just the name field, and an empty table is that record alone.
void HighScores::WriteTable(std::vector<std::uint8_t>& file) const {
    for (const Score* entry : entries) {
        if (!entry) {
            char end[SCORE_NAME_SIZE] = {};
            std::strcpy(end, END_RECORD_TEXT);
            file.insert(file.end(), end, end + SCORE_NAME_SIZE);
            return;
        }
        entry->Write(file);
    }
}

// Makes ranks from the file run from 0 without gaps or duplicates, as EntryOfRank and AddToList
// need: 2, 2, 7 become 0, 1, 2, equal ranks keeping slot order. Scores are not compared again, and
// entries stay in their slots.
void HighScores::Repair() {
    std::vector<Score*> ranked;
    for (Score* entry : entries) {
        if (entry) ranked.push_back(entry);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Score* a, const Score* b) { return a->rank < b->rank; });
    for (std::size_t i = 0; i < ranked.size(); ++i)
        ranked[i]->rank = static_cast<std::uint16_t>(i);
}

// Draws by rank, not by slot, and stops at the first missing rank. y is in display pixels.
void HighScores::DrawEntries(int y, bool cumulative) const {
    const TableScale s;
    const int first = y;
    bool drawn = false;
    for (int place = 0; place < TABLE_ENTRIES; ++place) {
        // The place number comes before the lookup, so an empty table shows 1 beside "Aucun".
        Number(s, static_cast<std::uint32_t>(place + 1), 2, y,
               cumulative ? COLOR_GREEN : COLOR_PINK);
        const Score* entry = EntryOfRank(static_cast<std::uint16_t>(place));
        if (!entry) break;
        cumulative ? entry->DrawWithScene(y, entry->justAdded) : entry->Draw(y, entry->justAdded);
        drawn = true;
        y += s.Y(20);
    }
    if (!drawn) Text(s, "Aucun", 20, first, COLOR_PINK, false);
}

void HighScores::DrawLevelHighScores(std::int32_t level) const {
    static const struct {
        const char* title;
        int x;
    } TITLES[8] = {{"Meilleurs scores - Garage", 200},
                   {"Meilleurs scores - Conduites de Dozovo", 150},
                   {"Meilleurs scores - Atelier", 190},
                   {"Meilleurs scores - Salon ", 165},
                   {"Meilleurs scores - Chambre de Davur", 150},
                   {"Meilleurs scores - Cuisine ", 200},
                   {"Meilleurs scores - Vestibule", 200},
                   {"Meilleurs scores - Grenier", 200}};
    const TableScale s;
    if (level >= 0 && level <= 7)
        Text(s, TITLES[level].title, TITLES[level].x, s.FirstLine(), COLOR_GREEN, true);
    // Headings take two lines, 18 units apart, and the entries start 30 units below the second.
    // The column positions must match those in Score::Draw.
    int y = s.Y(60);
    Text(s, "Pertes", 414, y, COLOR_PINK, false);
    Text(s, "Bomb.", 490, y, COLOR_GREEN, false);
    Text(s, "Boucl.", 565, y, COLOR_PINK, false);
    y += s.Y(18);
    Text(s, "Nom", 20, y, COLOR_GREEN, false);
    Text(s, "vies", 414, y, COLOR_PINK, false);
    Text(s, "en +", 490, y, COLOR_GREEN, false);
    Text(s, "en +", 565, y, COLOR_PINK, false);
    Text(s, "Temps", 215, y, COLOR_PINK, false);
    Text(s, "Ennemis", 300, y, COLOR_GREEN, false);
    DrawEntries(y + s.Y(30), false);
}

// Columns here must match Score::DrawWithScene, not Score::Draw.
void HighScores::DrawCumulativeHighScores() const {
    const TableScale s;
    int y = s.FirstLine();
    Text(s, "Meilleurs scores", 270, y, COLOR_GREEN, true);
    y += s.Y(30);
    Text(s, "Vies", 439, y, COLOR_PINK, false);
    Text(s, "Zaps", 500, y, COLOR_GREEN, false);
    Text(s, "Zings", 570, y, COLOR_PINK, false);
    y += s.Y(18);
    Text(s, "Niveau", 155, y, COLOR_GREEN, false);
    Text(s, "Nom", 20, y, COLOR_PINK, false);
    Text(s, "Perdu", 439, y, COLOR_PINK, false);
    // \xE9 is é in Latin-1: the text is single-byte, not UTF-8.
    Text(s, "Gagn\xE9", 500, y, COLOR_GREEN, false);
    Text(s, "Gagn\xE9", 570, y, COLOR_PINK, false);
    Text(s, "Temps", 270, y, COLOR_PINK, false);
    Text(s, "Ennemis", 345, y, COLOR_GREEN, false);
    DrawEntries(y + s.Y(30), true);
}

HighScoreBoard::~HighScoreBoard() {
    // Must come before the tables are deleted, because Save builds the file from them.
    Save();
    for (HighScores*& table : tables) {
        delete table;
        table = nullptr;
    }
    if (gHighScoreBoard == this) gHighScoreBoard = nullptr;
}

void HighScoreBoard::Load() {
    std::vector<std::uint8_t> bytes;
    // Longer than nine full tables is damaged, and so is what is not a plain file (a pipe there
    // would hold up the start: it is not read). A missing or unreadable file is empty tables.
    const platform::SmallFileRead read =
        platform::ReadSmallFile(HIGH_SCORE_FILE, LONGEST_HIGH_SCORE_FILE, bytes);
    const bool plain =
        read != platform::SmallFileRead::TooLong && read != platform::SmallFileRead::NotRegular;
    // A refused file is passed on as no bytes, which LoadBytes accepts as nine empty tables, so
    // the tables exist in every case; the second test of plain then still leads to the
    // damaged-file path.
    if (LoadBytes(plain ? bytes : std::vector<std::uint8_t>{}) && plain) return;
    // Kept for the player before the exit writes the empty tables over it.
    std::error_code error;
    std::filesystem::rename(platform::ResolvePath(HIGH_SCORE_FILE),
                            platform::ResolvePath(DAMAGED_HIGH_SCORE_FILE), error);
    // Where it could not be kept aside, it is kept where it is: nothing is written over it.
    keepsDamagedFile = static_cast<bool>(error);
    std::ostringstream message;
    message << "The high-score file \"" << HIGH_SCORE_FILE
            << "\" is damaged: the high scores start again empty";
    if (!error)
        message << ", and the damaged file is kept as \"" << DAMAGED_HIGH_SCORE_FILE << "\"";
    else
        message << "; it cannot be kept as \"" << DAMAGED_HIGH_SCORE_FILE
                << "\", so it is left as it is and this game's high scores will not be saved";
    ReportFatalError(MESSAGE_TITLE, message);
}

// Replaces all tables, so pointers to earlier entries become invalid. The bytes must be used up
// exactly: a torn record or anything after the last table refuses the whole file, and the tables
// already read are replaced by empty ones.
bool HighScoreBoard::LoadBytes(const std::vector<std::uint8_t>& bytes) {
    ScoreFileReader file(bytes);
    for (HighScores*& table : tables) {
        delete table;
        table = new HighScores;
        table->ReadTable(file);
        table->Repair();
    }
    if (!file.Torn() && file.AtEnd()) return true;
    for (HighScores*& table : tables) {
        delete table;
        table = new HighScores;
    }
    return false;
}

// The file holds no table numbers; a table is known only by its position, so this order must be
// the one LoadBytes reads in.
std::vector<std::uint8_t> HighScoreBoard::Bytes() const {
    std::vector<std::uint8_t> file;
    for (const HighScores* table : tables)
        if (table) table->WriteTable(file);
    return file;
}

bool HighScoreBoard::Save() const {
    if (keepsDamagedFile) return false;
    const std::vector<std::uint8_t> file = Bytes();
    if (platform::WriteFileAtomic(HIGH_SCORE_FILE, file.data(), file.size())) return true;
    std::ostringstream message;
    message << "CreateFile failed for high score file";
    ReportFatalError(MESSAGE_TITLE, message);
    return false;
}
