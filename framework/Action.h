/*
 * Keeps the running ActionState in the inherited StateRecord and hands it back under its own type.
 */
#pragma once
// The record of a running action.
#include "framework/ActionState.h"
#include "framework/StateRecord.h"

class Action : public StateRecord {
public:
    void Set(const ActionState& state, const StateArgs& arguments, bool byParent) {
        SetRecord(state, arguments, byParent);
    }
    void Clear() { ClearRecord(); }
    // The downcast relies on Set accepting nothing but an ActionState.
    const ActionState* Definition() const { return static_cast<const ActionState*>(definition); }
};
