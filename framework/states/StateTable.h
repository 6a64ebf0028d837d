#pragma once
// The one range check of the state tables. A class keeps its motives, intents, actions and effects
// in tables and hands them out by index; an index outside its table stops the game with the
// class's own text, followed by the index unless the class's text stands alone.
#include <cstddef>
#include <cstdint>
#include <iterator>

enum class StateFault { WITH_INDEX, TEXT_ALONE };

// The index as a slot of a table of `count` states; fatal outside it.
std::size_t StateSlot(std::int32_t index, std::size_t count, const char* text,
                      StateFault fault = StateFault::WITH_INDEX);

// The state at the index of a table of states, or of pointers to them.
template <class Table>
const auto& StateAt(const Table& table, std::int32_t index, const char* text,
                    StateFault fault = StateFault::WITH_INDEX) {
    const auto& entry = table[StateSlot(index, std::size(table), text, fault)];
    if constexpr (requires { *entry; })
        return *entry;
    else
        return entry;
}
