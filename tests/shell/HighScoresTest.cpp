// The high-score tables: the ranking, the offers after a win, the "hiscore" file and what a
// damaged one does.
#include "GameFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Members default to zero so that a case names just what matters to it. Designated initialisers
// must follow the declaration order, so moving a member breaks the cases below.
struct Result {
    std::int32_t level = 0;
    std::uint32_t livesLost = 0;
    float time = 0;
    std::uint32_t robobugs = 0;
    std::uint32_t zings = 0;
    std::uint32_t zaps = 0;
    const char* name = "x.sav";
};

// The caller owns the returned score. The name is copied with its terminator and must fit the
// score's name field; the rank is left for the caller or the table to set.
Score* Entry(const Result& r) {
    auto* score = new Score;
    std::strcpy(score->name.get(), r.name);
    score->level = r.level;
    score->livesLost = r.livesLost;
    score->completionTime = r.time;
    score->robobugsDefeated = r.robobugs;
    score->zingsGained = r.zings;
    score->zapsGained = r.zaps;
    return score;
}

// Offers the result as the game record does; true when the table took it.
bool Offer(HighScores& table, const Result& r) {
    Score* score = Entry(r);
    // The question comes before AddToList, and ownership follows the answer: a refused score is
    // deleted here, an accepted one is left to the table.
    if (!table.IsAHighScore(score)) {
        delete score;
        return false;
    }
    table.AddToList(score);
    return true;
}

// The names of the table from the best place down.
std::vector<std::string> Ranking(const HighScores& table) {
    std::vector<std::string> names;
    // All ranks are tried and empty ones, which give nullptr, are skipped, so a part-filled table
    // yields a shorter list.
    for (std::uint16_t rank = 0; rank < TABLE_ENTRIES; ++rank)
        if (const Score* score = table.EntryOfRank(rank)) names.push_back(score->name.get());
    return names;
}

std::vector<std::uint8_t> EndRecord() {
    // An end record is as long as the name field alone, not a whole score record. The zero fill
    // also terminates the text, which is copied without its own zero.
    std::vector<std::uint8_t> bytes(SCORE_NAME_SIZE, 0);
    std::memcpy(bytes.data(), END_RECORD_TEXT, std::strlen(END_RECORD_TEXT));
    return bytes;
}

std::vector<std::uint8_t> EntryBytes(const Result& r, std::uint16_t rank) {
    std::vector<std::uint8_t> bytes;
    Score* score = Entry(r);
    // The rank is part of the written record, so it has to be set before Write.
    score->rank = rank;
    score->Write(bytes);
    delete score;
    return bytes;
}

void Add(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

using HighScoresTest = GameFixture;

TEST_F(HighScoresTest, TheCriteriaDecideInTheirOrder) {
    HighScores table;
    // In most cases the better result loses on a later criterion, which shows that the earlier one
    // decides: level 3 with 9 lives lost and 900 seconds still beats level 2 with none.
    struct Case {
        const char* what;
        Result better;
        Result worse;
    } cases[] = {
        {"a higher level", {.level = 3, .livesLost = 9, .time = 900}, {.level = 2}},
        {"a shorter time", {.livesLost = 5, .time = 58.9f}, {.time = 59.2f}},
        {"fewer lives lost", {.livesLost = 1, .robobugs = 0}, {.livesLost = 2, .robobugs = 50}},
        {"more robot bugs", {.robobugs = 4, .zings = 0}, {.robobugs = 3, .zings = 9}},
        {"more zings", {.zings = 2}, {.zings = 1, .zaps = 40}},
        {"a negative level is lower", {.level = 0}, {.level = -1}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Score> better(Entry(c.better)), worse(Entry(c.worse));
        // Both argument orders must return the same pointer, so the winner does not depend on its
        // position. Comparing takes no ownership; the unique_ptrs free the scores.
        EXPECT_EQ(table.CompareScores(better.get(), worse.get()), better.get()) << c.what;
        EXPECT_EQ(table.CompareScores(worse.get(), better.get()), better.get()) << c.what;
    }
    // Times in whole seconds, and the zaps never decide.
    std::unique_ptr<Score> a(Entry({.time = 59.2f, .zaps = 1})),
        b(Entry({.time = 59.9f, .zaps = 7}));
    // Both times count as 59 seconds and nothing else but the zaps differs, so there is no winner
    // and the result is nullptr.
    EXPECT_EQ(table.CompareScores(a.get(), b.get()), nullptr);
    // Asked for the zaps criterion by itself, CompareTotals does tell them apart, 7 against 1.
    EXPECT_EQ(table.CompareTotals(RANK_ZAPS_GAINED, a.get(), b.get()), b.get());
    EXPECT_EXIT(table.CompareTotals(6, a.get(), b.get()), testing::ExitedWithCode(1),
                "bad HighScoreRank in CompareTotals");
    EXPECT_EXIT(table.IsAHighScore(nullptr), testing::ExitedWithCode(1),
                "null score passed to IsAHighScore");
    EXPECT_EXIT(CalculateScore(nullptr, 0), testing::ExitedWithCode(1),
                "null gameInfo passed to CalculateScore");
}

TEST_F(HighScoresTest, EntriesTakeTheirPlacesAndTheNewerOfEqualsRanksAbove) {
    HighScores table;
    EXPECT_TRUE(Offer(table, {.time = 100, .name = "first"}));
    // Entry goes by slot, here the order of arrival, while EntryOfRank goes by place.
    EXPECT_EQ(table.Entry(0)->rank, 0);
    EXPECT_TRUE(table.Entry(0)->justAdded);
    EXPECT_TRUE(Offer(table, {.time = 200, .name = "slow"}));
    // 100.5 counts as 100 seconds and so equals "first"; the newcomer is placed above it.
    EXPECT_TRUE(Offer(table, {.time = 100.5f, .name = "equal"}));
    EXPECT_TRUE(Offer(table, {.time = 50, .name = "fast"}));
    EXPECT_EQ(Ranking(table), (std::vector<std::string>{"fast", "equal", "first", "slow"}));
    // "fast" was the fourth to arrive and sits in slot 3 although it ranks first. The mark moves
    // with the latest addition, so slot 2 has lost it.
    EXPECT_TRUE(table.Entry(3)->justAdded);
    EXPECT_FALSE(table.Entry(2)->justAdded);
    // Four entries plus these five, at 300 to 304 seconds, fill the nine places.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Offer(table, {.time = 300.0f + static_cast<float>(i), .name = "filler"}));
    ASSERT_EQ(table.Count(), 9);
    // Worse than the last: refused. Equal to the last: it replaces it. Better: it moves up.
    EXPECT_FALSE(Offer(table, {.time = 400, .name = "worse"}));
    // 304.5 counts as 304, the same as the last filler, and the rule that the newer of equals
    // ranks above pushes that filler out.
    EXPECT_TRUE(Offer(table, {.time = 304.5f, .name = "same as last"}));
    EXPECT_EQ(std::string(table.EntryOfRank(8)->name.get()), "same as last");
    // 60 seconds belongs between 50 and 100. Everything below moves down a place and "same as
    // last" drops out, which leaves four fillers.
    EXPECT_TRUE(Offer(table, {.time = 60, .name = "good"}));
    EXPECT_EQ(Ranking(table), (std::vector<std::string>{"fast", "good", "equal", "first", "slow",
                                                        "filler", "filler", "filler", "filler"}));
    EXPECT_EQ(table.Count(), 9);
    for (int slot = 0; slot < TABLE_ENTRIES; ++slot)
        EXPECT_EQ(table.Entry(slot)->slot, slot);
    // A full table is written without an end record.
    std::vector<std::uint8_t> bytes;
    table.WriteTable(bytes);
    // A reader knows that a table is over after nine records, so the end record is needed for
    // shorter tables alone.
    EXPECT_EQ(bytes.size(), 9 * SCORE_RECORD_SIZE);
}

TEST_F(HighScoresTest, NoFileGivesNineEmptyTablesWrittenAsNineEndRecords) {
    HighScoreBoard* board = gHighScoreBoard = new HighScoreBoard;
    board->Load();
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < HIGH_SCORE_TABLES; ++i)
        Add(expected, EndRecord());
    EXPECT_EQ(board->Bytes(), expected);
    // Deleting the board is what writes the file, and it also clears the global pointer.
    delete board;
    EXPECT_EQ(gHighScoreBoard, nullptr);
    EXPECT_EQ(TempTree::Read(*tree / "Exe/hiscore"), expected);
}

TEST_F(HighScoresTest, AWinOffersTheLevelAndTheGameSoFar) {
    // The name has a folder and two dots to test the shortening below: the folder goes, and so
    // does everything from the first dot of the file name, leaving "ma".
    NewRecord("C:\\jeux\\ma.partie.sav");
    currentGameInfo->currentLevel = 7;
    // Seven earlier levels at 10 seconds make 70. With the 187.9 of this win the cumulative time
    // is 257.9, and the lives lost are 1 + 2 = 3.
    currentGameInfo->timeOfLevelCompletion = {10, 10, 10, 10, 10, 10, 10, 0};
    currentGameInfo->numberOfLivesLost = {1, 0, 0, 0, 0, 0, 0, 0};
    end.levelTime = 187.9f;
    end.robobugsDefeated = 12;
    end.livesLost = 2;
    end.zingsGained = 3;
    end.zapsGained = 4;
    UpdateGameInfoOnWin();
    // The current level's number selects the table for the single level's result.
    const Score* level = gHighScoreBoard->Table(7)->EntryOfRank(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, 7);
    EXPECT_EQ(level->robobugsDefeated, 12u);
    EXPECT_EQ(level->livesLost, 2u);
    EXPECT_EQ(level->zingsGained, 3u);
    EXPECT_EQ(level->zapsGained, 4u);
    EXPECT_FLOAT_EQ(level->completionTime, 187.9f);
    const Score* game = gHighScoreBoard->Table(CUMULATIVE_TABLE)->EntryOfRank(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->level, 7);
    EXPECT_EQ(game->livesLost, 3u);
    EXPECT_FLOAT_EQ(game->completionTime, 257.9f);
    EXPECT_STREQ(game->name.get(), "C:\\jeux\\ma.partie.sav");
    EXPECT_EQ(ScoreNameText(game->name.get()), "ma");
    // Fractions are cut, not rounded: 187.9 is 187 seconds, or 3:07, and 59.9 stays at 0:59.
    // Seconds take two digits, minutes as many as they need.
    EXPECT_EQ(ScoreTimeText(187.9f), "3:07");
    EXPECT_EQ(ScoreTimeText(59.9f), "0:59");
    EXPECT_EQ(ScoreTimeText(600.0f), "10:00");
    // The win must reach its own level's table and the cumulative one, leaving tables 0 to 6
    // empty.
    for (int table = 0; table < 7; ++table)
        EXPECT_EQ(gHighScoreBoard->Table(table)->Count(), 0);
}

TEST_F(HighScoresTest, TheFileIsReadBackAsWritten) {
    // Table 0 full (no end record), table 1 two entries, the rest empty.
    std::vector<std::uint8_t> file;
    // Nine records with ranks 0 to 8 and times 10 to 90 seconds, followed directly by the next
    // table.
    for (std::uint16_t i = 0; i < 9; ++i)
        Add(file, EntryBytes({.time = static_cast<float>(10 * i + 10), .name = "g"}, i));
    Add(file, EntryBytes({.level = 1,
                          .livesLost = 2,
                          .time = 5,
                          .robobugs = 3,
                          .zings = 4,
                          .zaps = 5,
                          .name = "deux.sav"},
                         0));
    Add(file, EntryBytes({.level = 1, .time = 9, .name = "trois.sav"}, 1));
    Add(file, EndRecord());
    for (int i = 2; i < HIGH_SCORE_TABLES; ++i)
        Add(file, EndRecord());
    HighScoreBoard board;
    board.LoadBytes(file);
    EXPECT_EQ(board.Table(0)->Count(), 9);
    EXPECT_EQ(board.Table(1)->Count(), 2);
    const Score* second = board.Table(1)->EntryOfRank(0);
    EXPECT_STREQ(second->name.get(), "deux.sav");
    EXPECT_EQ(second->livesLost, 2u);
    EXPECT_EQ(second->robobugsDefeated, 3u);
    EXPECT_EQ(second->zingsGained, 4u);
    EXPECT_EQ(second->zapsGained, 5u);
    // Writing the loaded board must reproduce the input byte for byte, including the absent end
    // record of table 0.
    EXPECT_EQ(board.Bytes(), file);

    // Without the end record after two entries the next table's first entry joins this one.
    std::vector<std::uint8_t> missing(file.begin(),
                                      file.end() - static_cast<long>(8 * SCORE_NAME_SIZE));
    // The cut took off eight end records, the one of table 1 and the seven of tables 2 to 8, so
    // this record follows directly after "trois.sav".
    Add(missing, EntryBytes({.name = "stray"}, 2));
    // The bytes stop after this one end record, and the tables that have nothing left to read stay
    // empty.
    Add(missing, EndRecord());
    HighScoreBoard joined;
    joined.LoadBytes(missing);
    EXPECT_EQ(Ranking(*joined.Table(1)),
              (std::vector<std::string>{"deux.sav", "trois.sav", "stray"}));
    EXPECT_EQ(joined.Table(2)->Count(), 0);
}

// Every entry is checked as the game could have written it; a bad one is dropped, the good ones
// keep their order and later wins still place.
TEST_F(HighScoresTest, EntriesTheGameCannotHaveWrittenAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases probe both sides of some limits: 86399 seconds is kept and 86400 dropped, level 7
    // is kept and 8 dropped. For lives lost, 8 * 65535 + 1 = 524281 is already too many.
    struct Case {
        const char* what;
        Result entry;
        bool kept;
    } cases[] = {
        {"a good one", {.level = 7, .livesLost = 3, .time = 86399.0f, .name = "bon.sav"}, true},
        {"a name of control characters", {.name = "a\tb"}, false},
        {"a name with a delete", {.name = "a\x7F"}, false},
        {"a level below 0", {.level = -1}, false},
        {"a level above 7", {.level = 8}, false},
        {"lives lost beyond play", {.livesLost = 8u * 65535u + 1u}, false},
        {"robot bugs beyond play", {.robobugs = 4000000000u}, false},
        {"zings beyond play", {.zings = 1u << 31}, false},
        {"zaps beyond play", {.zaps = 1u << 20}, false},
        {"a time that is not a number", {.time = nan}, false},
        {"an endless time", {.time = inf}, false},
        {"a negative time", {.time = -5.0f}, false},
        {"a day or more", {.time = 86400.0f}, false},
        {"Windows-1252 letters", {.time = 2.0f, .name = "L\351a.sav"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> entry;
        Add(entry, EntryBytes(c.entry, 0));
        std::vector<std::uint8_t> one = entry;
        Add(one, EndRecord());
        HighScoreBoard alone;
        // A dropped entry does not make the file damaged: LoadBytes still returns true and the
        // table is simply shorter.
        EXPECT_TRUE(alone.LoadBytes(one)) << c.what;
        EXPECT_EQ(alone.Table(0)->Count(), c.kept ? 1 : 0) << c.what;
    }
    std::vector<std::uint8_t> file;
    // An unended name: its field holds no zero byte.
    std::vector<std::uint8_t> unended = EntryBytes({.name = "x"}, 0);
    // Just the name field is overwritten; the numbers behind it stay valid, so the missing zero
    // byte is the sole reason to drop the record.
    std::fill(unended.begin(), unended.begin() + SCORE_NAME_SIZE, 'A');
    Add(file, unended);
    // The file order is rank 1, 2, 0, with rank 2 dropped for its level. The survivors must come
    // out by rank, "un.sav" before "deux.sav".
    Add(file, EntryBytes({.time = 9.0f, .name = "deux.sav"}, 1));
    Add(file, EntryBytes({.level = 9, .name = "faux.sav"}, 2));
    Add(file, EntryBytes({.time = 3.0f, .name = "un.sav"}, 0));
    Add(file, EndRecord());
    HighScoreBoard board;
    EXPECT_TRUE(board.LoadBytes(file));
    HighScores& table = *board.Table(0);
    EXPECT_EQ(Ranking(table), (std::vector<std::string>{"un.sav", "deux.sav"}));
    // A new win after the drops shows that the remaining ranks are still usable: 0.5 seconds goes
    // to the top and the other two move down.
    EXPECT_TRUE(Offer(table, {.time = 0.5f, .name = "best"}));
    EXPECT_EQ(Ranking(table), (std::vector<std::string>{"best", "un.sav", "deux.sav"}));
}

// A file the game cannot have written: torn inside a record, or longer than nine tables.
TEST_F(HighScoresTest, AFileThatIsNotNineTablesGivesEmptyTables) {
    std::vector<std::uint8_t> good;
    // One entry and then nine end records: the first end record closes table 0, the other eight
    // are the empty tables.
    Add(good, EntryBytes({.name = "un.sav"}, 0));
    for (int i = 0; i < HIGH_SCORE_TABLES; ++i)
        Add(good, EndRecord());
    std::vector<std::uint8_t> torn = good;
    // The first record stays whole with 100 bytes after it, too few for another record.
    torn.resize(SCORE_RECORD_SIZE + 100);
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    for (const auto& [what, bytes, sound] :
         {std::tuple{"nine tables", good, true}, std::tuple{"torn", torn, false},
          std::tuple{"a byte more", longer, false},
          std::tuple{"nothing", std::vector<std::uint8_t>{}, true}}) {
        HighScoreBoard board;
        // No bytes at all count as sound and give empty tables, as a missing file does. In the
        // damaged cases the readable first entry is discarded too, so the count is 0.
        EXPECT_EQ(board.LoadBytes(bytes), sound) << what;
        EXPECT_EQ(board.Table(0)->Count(), sound && !bytes.empty() ? 1 : 0) << what;
    }
}

// The game's start over a random "hiscore": an information box, empty tables, the damaged file
// kept as "hiscore.bad"; the exit writes the empty tables.
TEST_F(HighScoresTest, ARandomFileIsKeptAsideAndTheTablesStartEmpty) {
    std::vector<std::uint8_t> noise(2340);
    // A fixed seed makes the noise the same on each run. The bytes come from bits 16 to 23,
    // because the low bits of such a generator repeat quickly.
    std::uint32_t x = 12345;
    for (std::uint8_t& byte : noise) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(x >> 16);
    }
    TempTree::Write(*tree / "Exe/hiscore", noise);
    testing::internal::CaptureStderr();
    {
        // The inner scope matters: the board's destructor writes the new file, which has to happen
        // before the capture ends and the files are read.
        HighScoreBoard board;
        board.Load();
        for (int i = 0; i < HIGH_SCORE_TABLES; ++i)
            EXPECT_EQ(board.Table(i)->Count(), 0) << i;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Message from Tolvek Bugs: The high-score file \"hiscore\" is damaged: the high "
              "scores start again empty, and the damaged file is kept as \"hiscore.bad\"\n");
    EXPECT_EQ(TempTree::Read(*tree / "Exe/hiscore.bad"), noise);
    // Nine empty tables are nine end records, each as long as a name field.
    EXPECT_EQ(TempTree::Read(*tree / "Exe/hiscore").size(), HIGH_SCORE_TABLES * SCORE_NAME_SIZE);
}

// A torn file that cannot be kept as "hiscore.bad" stays where it is, byte for byte: the box says
// so once, and the exit writes nothing over it (it used to write the empty tables).
TEST_F(HighScoresTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    std::vector<std::uint8_t> torn = EntryBytes({.name = "un.sav"}, 0);
    // The resize adds 100 zero bytes after one whole record, which leaves an incomplete second
    // record.
    torn.resize(SCORE_RECORD_SIZE + 100);
    const struct {
        const char* what;
        // Puts an obstacle in the way of the set-aside file; it runs after "hiscore" has been
        // written.
        std::function<void()> takeThePlace;
    } cases[] = {
        {"a folder named hiscore.bad",
         [&] { std::filesystem::create_directories(*tree / "Exe/hiscore.bad/kept"); }},
        {"a folder that cannot be written",
         [&] {
             // Without write permission on the folder nothing in it can be renamed or created, yet
             // the existing file itself could still be opened and overwritten. That is why its
             // bytes are compared afterwards.
             std::filesystem::permissions(*tree / "Exe", std::filesystem::perms::owner_write,
                                          std::filesystem::perm_options::remove);
         }},
    };
    for (const auto& c : cases) {
        // Permission bits do not hold root back, so the obstacle would have no effect.
        if (std::string(c.what) == "a folder that cannot be written" && ::geteuid() == 0) {
            std::printf("skipped as root, who writes any folder: %s\n", c.what);
            continue;
        }
        TempTree::Write(*tree / "Exe/hiscore", torn);
        c.takeThePlace();
        testing::internal::CaptureStderr();
        {
            HighScoreBoard board;
            board.Load();
            EXPECT_EQ(board.Table(0)->Count(), 0) << c.what;
            // An explicit Save is refused, and the destructor at the end of the block gets a
            // second chance to write. Neither may add to the one message expected below.
            EXPECT_FALSE(board.Save()) << c.what;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Message from Tolvek Bugs: The high-score file \"hiscore\" is damaged: the high "
                  "scores start again empty; it cannot be kept as \"hiscore.bad\", so it is left "
                  "as it is and this game's high scores will not be saved\n")
            << c.what;
        // Write permission has to return before the clean-up below and before the next test file
        // is written. In the first case this changes nothing.
        std::filesystem::permissions(*tree / "Exe", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        EXPECT_EQ(TempTree::Read(*tree / "Exe/hiscore"), torn) << c.what;
        std::filesystem::remove_all(*tree / "Exe/hiscore.bad");
    }
}

// Nine full tables are the longest file the game writes: a byte more is damaged, even when what
// comes before reads as nine tables. A pipe in the file's place is not read (the start would wait
// for a writer) but set aside like a damaged file.
TEST_F(HighScoresTest, ALongerFileOrAPipeIsSetAsideUnread) {
    std::vector<std::uint8_t> full;
    for (int table = 0; table < HIGH_SCORE_TABLES; ++table)
        for (std::uint16_t rank = 0; rank < TABLE_ENTRIES; ++rank)
            Add(full, EntryBytes({.level = 1, .time = 60.0f + rank, .name = "un.sav"}, rank));
    {
        HighScoreBoard board;
        // The largest valid file must load first, so that the failure below can be put down to the
        // added byte.
        ASSERT_TRUE(board.LoadBytes(full)) << "nine full tables";
        EXPECT_EQ(board.Table(8)->Count(), TABLE_ENTRIES);
    }
    std::vector<std::uint8_t> longer = full;
    longer.push_back(0);
    const fs::path file = *tree / "Exe/hiscore";
    const struct {
        const char* what;
        // A callback, because the two obstacles are made differently. The path must be free when
        // it runs, since mkfifo fails on an existing name.
        std::function<void()> make;
    } cases[] = {
        {"a byte more than nine full tables", [&] { TempTree::Write(file, longer); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        c.make();
        testing::internal::CaptureStderr();
        ::alarm(20); // ends the test's process if the start waits on the pipe
        {
            HighScoreBoard board;
            board.Load();
            for (int i = 0; i < HIGH_SCORE_TABLES; ++i)
                EXPECT_EQ(board.Table(i)->Count(), 0) << c.what << ", table " << i;
        }
        ::alarm(0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Message from Tolvek Bugs: The high-score file \"hiscore\" is damaged: the high "
                  "scores start again empty, and the damaged file is kept as \"hiscore.bad\"\n")
            << c.what;
        // Existence is all that is checked, because reading a pipe set aside here could block.
        EXPECT_TRUE(fs::exists(*tree / "Exe/hiscore.bad")) << c.what;
        // The destructor has written an ordinary file with nine end records in place of the one
        // moved away.
        EXPECT_EQ(TempTree::Read(file).size(), HIGH_SCORE_TABLES * SCORE_NAME_SIZE) << c.what;
        // Both names are cleared so that the next case starts with a free path.
        fs::remove(*tree / "Exe/hiscore.bad");
        fs::remove(file);
    }
}

TEST_F(HighScoresTest, AFailedWriteIsReported) {
    // A folder of that name, with another inside it, takes the file's place, so it cannot be
    // opened for writing.
    std::filesystem::create_directories(*tree / "Exe/hiscore/full");
    HighScoreBoard board;
    // Loading from no bytes gives sound empty tables without looking at the disk, so Save does
    // attempt the write and its failure is what gets reported.
    board.LoadBytes({});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(board.Save());
    // The capture ends while the board still exists, so the expected text covers the explicit Save
    // and not the destructor.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Message from Tolvek Bugs: CreateFile failed for high score file\n");
}

} // namespace
