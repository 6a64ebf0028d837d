#pragma once
// What one level of a character's state machine holds while a state runs: the definition's
// index as its type (-1 when empty), the arguments it was started with, its start and end on the
// game clock, and the frame stamps of its last Begin, Tick and Spawn calls (0 = never).
// Only the state operations of CharacterStates set and clear records.
#include "framework/states/StateArgs.h"
#include "framework/time/Time.h"

#include <cstdint>

class State;

class StateRecord {
public:
    bool IsSet() const { return type != -1; }

    std::int32_t type = -1;
    StateArgs args;
    // A record never set starts and ends at TIME_UNSET; a cleared one at 0.
    Time start = TIME_UNSET;
    Time end = TIME_UNSET;
    std::uint8_t expired = 0;
    std::uint8_t startedByParent = 0;
    std::uint32_t beginStamp = 0;
    std::uint32_t tickStamp = 0;
    std::uint32_t spawnStamp = 0;

protected:
    // Starts now, on the game clock, and ends the definition's duration later.
    void SetRecord(const State& state, const StateArgs& arguments, bool byParent);
    void ClearRecord();

    const State* definition = nullptr;
};
