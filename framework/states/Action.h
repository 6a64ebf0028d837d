/*
 * Gives the shared state record an action's types: Set accepts only an ActionState, which lets
 * Definition cast the stored pointer back.
 */
#pragma once
// The record of a running action.
#include "framework/states/ActionState.h"
#include "framework/states/StateRecord.h"

class Action : public StateRecord {
public:
    void Set(const ActionState& state, const StateArgs& arguments, bool byParent) {
        SetRecord(state, arguments, byParent);
    }
    void Clear() { ClearRecord(); }
    const ActionState* Definition() const { return static_cast<const ActionState*>(definition); }
};
