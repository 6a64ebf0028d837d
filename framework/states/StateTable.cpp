/*
 * Turns a state index into a table slot, or stops the game.
 */
#include "framework/states/StateTable.h"

#include "framework/core/FatalError.h"

std::size_t StateSlot(std::int32_t index, std::size_t count, const char* text, StateFault fault) {
    // With a count of 4, indices 0 to 3 pass; -1 and 4 are fatal.
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        if (fault == StateFault::TEXT_ALONE) FatalError(text);
        FatalErrorWithValue(text, static_cast<float>(index));
    }
    return static_cast<std::size_t>(index);
}
