// The "hiscore" file, loaded as the first game record loads it. Whatever it held, every table
// must then rank its entries 0 to n - 1 in filled slots with times that compare, take a new
// result without a fatal end, and be written so that it reads back the same.
#include "fuzz/FuzzSupport.h"
#include "shell/records/HighScores.h"

#include <cmath>

namespace {

void Check(const HighScores& table) {
    const int count = table.Count();
    for (int slot = 0; slot < TABLE_ENTRIES; ++slot) {
        const Score* entry = table.Entry(slot);
        if ((entry != nullptr) != (slot < count)) __builtin_trap();
        if (!entry) continue;
        if (entry->rank >= count || entry->slot != slot) __builtin_trap();
        if (!std::isfinite(entry->completionTime) || entry->completionTime < 0) __builtin_trap();
    }
    for (int rank = 0; rank < count; ++rank)
        if (!table.EntryOfRank(static_cast<std::uint16_t>(rank))) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("hiscore", data, size);
    fuzz::Survive([] {
        HighScoreBoard board;
        board.Load();
        for (int index = 0; index < HIGH_SCORE_TABLES; ++index) {
            HighScores& table = *board.Table(index);
            Check(table);
            auto* score = new Score;
            score->level = 7;
            if (table.IsAHighScore(score)) {
                table.AddToList(score);
            } else {
                delete score;
            }
            Check(table);
        }
        HighScoreBoard again;
        again.LoadBytes(board.Bytes());
        if (again.Bytes() != board.Bytes()) __builtin_trap();
    });
    return 0;
}
