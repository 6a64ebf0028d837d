#pragma once
// The record of a running intent. actions and effects count those its own handlers started.
#include "framework/states/IntentState.h"
#include "framework/states/StateRecord.h"

class Intent : public StateRecord {
public:
    void Set(const IntentState& state, const StateArgs& arguments, bool byParent) {
        SetRecord(state, arguments, byParent);
        actions = effects = 0;
    }
    void Clear() {
        ClearRecord();
        actions = effects = 0;
    }
    const IntentState* Definition() const { return static_cast<const IntentState*>(definition); }

    std::int32_t actions = 0;
    std::int32_t effects = 0;
};
