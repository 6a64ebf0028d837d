/*
 * Fills and empties the record of one state level, reading the start from the game clock.
 */
#include "framework/states/StateRecord.h"

#include "framework/states/State.h"
#include "framework/time/Duration.h"
#include "framework/time/FrameTiming.h"

void StateRecord::SetRecord(const State& state, const StateArgs& arguments, bool byParent) {
    beginStamp = tickStamp = spawnStamp = 0;
    // The 16-bit index widens to 0..65535, so it can never equal the empty mark -1.
    type = state.Index();
    args = arguments;
    start = gameClock;
    end = start + Duration(state.DurationSeconds());
    expired = 0;
    startedByParent = byParent ? 1 : 0;
    // Only the address is kept, so the definition must outlive the running state.
    definition = &state;
}

void StateRecord::ClearRecord() {
    type = -1;
    args = StateArgs();
    start = end = Time();
    expired = startedByParent = 0;
    beginStamp = tickStamp = spawnStamp = 0;
    definition = nullptr;
}
