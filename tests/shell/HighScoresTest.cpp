// The high-score tables: the ranking, the offers after a win, the "hiscore" file and what a
// damaged one does.
#include "GameFixture.h"

namespace {

struct Result {
    std::int32_t level = 0;
    std::uint32_t livesLost = 0;
    float time = 0;
    std::uint32_t robobugs = 0;
    std::uint32_t zings = 0;
    std::uint32_t zaps = 0;
    const char* name = "x.sav";
};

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
    for (std::uint16_t rank = 0; rank < TABLE_ENTRIES; ++rank)
        if (const Score* score = table.EntryOfRank(rank)) names.push_back(score->name.get());
    return names;
}

std::vector<std::uint8_t> EndRecord() {
    std::vector<std::uint8_t> bytes(SCORE_NAME_SIZE, 0);
    std::memcpy(bytes.data(), END_RECORD_TEXT, std::strlen(END_RECORD_TEXT));
    return bytes;
}

std::vector<std::uint8_t> EntryBytes(const Result& r, std::uint16_t rank) {
    std::vector<std::uint8_t> bytes;
    Score* score = Entry(r);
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
        EXPECT_EQ(table.CompareScores(better.get(), worse.get()), better.get()) << c.what;
        EXPECT_EQ(table.CompareScores(worse.get(), better.get()), better.get()) << c.what;
    }
    // Times in whole seconds, and the zaps never decide.
    std::unique_ptr<Score> a(Entry({.time = 59.2f, .zaps = 1})),
        b(Entry({.time = 59.9f, .zaps = 7}));
    EXPECT_EQ(table.CompareScores(a.get(), b.get()), nullptr);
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
    EXPECT_EQ(table.Entry(0)->rank, 0);
    EXPECT_TRUE(table.Entry(0)->justAdded);
    EXPECT_TRUE(Offer(table, {.time = 200, .name = "slow"}));
    EXPECT_TRUE(Offer(table, {.time = 100.5f, .name = "equal"}));
    EXPECT_TRUE(Offer(table, {.time = 50, .name = "fast"}));
    EXPECT_EQ(Ranking(table), (std::vector<std::string>{"fast", "equal", "first", "slow"}));
    EXPECT_TRUE(table.Entry(3)->justAdded);
    EXPECT_FALSE(table.Entry(2)->justAdded);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Offer(table, {.time = 300.0f + static_cast<float>(i), .name = "filler"}));
    ASSERT_EQ(table.Count(), 9);
    // Worse than the last: refused. Equal to the last: it replaces it. Better: it moves up.
    EXPECT_FALSE(Offer(table, {.time = 400, .name = "worse"}));
    EXPECT_TRUE(Offer(table, {.time = 304.5f, .name = "same as last"}));
    EXPECT_EQ(std::string(table.EntryOfRank(8)->name.get()), "same as last");
    EXPECT_TRUE(Offer(table, {.time = 60, .name = "good"}));
    EXPECT_EQ(Ranking(table), (std::vector<std::string>{"fast", "good", "equal", "first", "slow",
                                                        "filler", "filler", "filler", "filler"}));
    EXPECT_EQ(table.Count(), 9);
    for (int slot = 0; slot < TABLE_ENTRIES; ++slot)
        EXPECT_EQ(table.Entry(slot)->slot, slot);
    // A full table is written without an end record.
    std::vector<std::uint8_t> bytes;
    table.WriteTable(bytes);
    EXPECT_EQ(bytes.size(), 9 * SCORE_RECORD_SIZE);
}

TEST_F(HighScoresTest, NoFileGivesNineEmptyTablesWrittenAsNineEndRecords) {
    HighScoreBoard* board = gHighScoreBoard = new HighScoreBoard;
    board->Load();
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < HIGH_SCORE_TABLES; ++i)
        Add(expected, EndRecord());
    EXPECT_EQ(board->Bytes(), expected);
    delete board;
    EXPECT_EQ(gHighScoreBoard, nullptr);
    EXPECT_EQ(TempTree::Read(*tree / "Exe/hiscore"), expected);
}

TEST_F(HighScoresTest, AWinOffersTheLevelAndTheGameSoFar) {
    NewRecord("C:\\jeux\\ma.partie.sav");
    currentGameInfo->currentLevel = 7;
    currentGameInfo->timeOfLevelCompletion = {10, 10, 10, 10, 10, 10, 10, 0};
    currentGameInfo->numberOfLivesLost = {1, 0, 0, 0, 0, 0, 0, 0};
    end.levelTime = 187.9f;
    end.robobugsDefeated = 12;
    end.livesLost = 2;
    end.zingsGained = 3;
    end.zapsGained = 4;
    UpdateGameInfoOnWin();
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
    EXPECT_EQ(ScoreTimeText(187.9f), "3:07");
    EXPECT_EQ(ScoreTimeText(59.9f), "0:59");
    EXPECT_EQ(ScoreTimeText(600.0f), "10:00");
    for (int table = 0; table < 7; ++table)
        EXPECT_EQ(gHighScoreBoard->Table(table)->Count(), 0);
}

TEST_F(HighScoresTest, TheFileIsReadBackAsWritten) {
    // Table 0 full (no end record), table 1 two entries, the rest empty.
    std::vector<std::uint8_t> file;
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
    EXPECT_EQ(board.Bytes(), file);

    // Without the end record after two entries the next table's first entry joins this one.
    std::vector<std::uint8_t> missing(file.begin(),
                                      file.end() - static_cast<long>(8 * SCORE_NAME_SIZE));
    Add(missing, EntryBytes({.name = "stray"}, 2));
    Add(missing, EndRecord());
    HighScoreBoard joined;
    joined.LoadBytes(missing);
    EXPECT_EQ(Ranking(*joined.Table(1)),
              (std::vector<std::string>{"deux.sav", "trois.sav", "stray"}));
    EXPECT_EQ(joined.Table(2)->Count(), 0);
}

TEST_F(HighScoresTest, ADamagedFileLoadsSafelyAndLaterWinsStillPlace) {
    // Nine entries with one rank stored twice and others out of range, an unended name, times
    // that cannot be compared; then a torn entry.
    std::vector<std::uint8_t> file;
    const std::uint16_t ranks[] = {3, 3, 40, 0, 8, 7, 65535, 1, 2};
    const float times[] = {1, std::numeric_limits<float>::quiet_NaN(), -5, 3,
                           4, std::numeric_limits<float>::infinity(),  6,  7,
                           8};
    for (int i = 0; i < 9; ++i)
        Add(file, EntryBytes({.time = times[i], .name = "e"}, ranks[i]));
    std::fill(file.begin(), file.begin() + SCORE_NAME_SIZE, 'A'); // no zero byte
    Add(file, EntryBytes({.name = "torn"}, 0));
    file.resize(file.size() - 10);
    HighScoreBoard board;
    board.LoadBytes(file);
    HighScores& table = *board.Table(0);
    ASSERT_EQ(table.Count(), 9);
    EXPECT_EQ(std::strlen(table.Entry(0)->name.get()), SCORE_NAME_SIZE - 1);
    // Ranks 0 to 8 in their stored order, ties by slot.
    const std::uint16_t renumbered[] = {3, 4, 7, 0, 6, 5, 8, 1, 2};
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(table.Entry(slot)->rank, renumbered[slot]) << slot;
        EXPECT_TRUE(std::isfinite(table.Entry(slot)->completionTime)) << slot;
        EXPECT_GE(table.Entry(slot)->completionTime, 0.0f) << slot;
    }
    for (int other = 1; other < HIGH_SCORE_TABLES; ++other)
        EXPECT_EQ(board.Table(other)->Count(), 0) << "the torn entry is not taken";
    // A later win places in every table without a fatal end.
    EXPECT_TRUE(Offer(table, {.time = 0.5f, .name = "best"}));
    EXPECT_EQ(std::string(table.EntryOfRank(0)->name.get()), "best");
    EXPECT_TRUE(Offer(*board.Table(1), {.name = "one"}));
    for (std::uint16_t rank = 0; rank < 9; ++rank)
        EXPECT_NE(table.EntryOfRank(rank), nullptr) << rank;
}

TEST_F(HighScoresTest, AFailedWriteIsReported) {
    std::filesystem::create_directories(*tree / "Exe/hiscore/full");
    HighScoreBoard board;
    board.LoadBytes({});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(board.Save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Message from Tolvek Bugs: CreateFile failed for high score file\n");
}

} // namespace
