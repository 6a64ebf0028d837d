#pragma once
// The record of a running motive. children counts the intents its own handlers started.
#include "framework/states/MotiveState.h"
#include "framework/states/StateRecord.h"

class Motive : public StateRecord {
public:
    void Set(const MotiveState& state, const StateArgs& arguments) {
        SetRecord(state, arguments, false);
        children = 0;
    }
    void Clear() {
        ClearRecord();
        children = 0;
    }
    const MotiveState* Definition() const { return static_cast<const MotiveState*>(definition); }

    std::int32_t children = 0;
};
