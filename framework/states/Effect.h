/*
 * A typed wrapper over StateRecord that, unlike Intent, keeps no child counts.
 */
#pragma once
// The record of a running effect.
#include "framework/states/EffectState.h"
#include "framework/states/StateRecord.h"

class Effect : public StateRecord {
public:
    void Set(const EffectState& state, const StateArgs& arguments, bool byParent) {
        SetRecord(state, arguments, byParent);
    }
    void Clear() { ClearRecord(); }
    // The downcast holds because Set takes only an EffectState; null while unset.
    const EffectState* Definition() const { return static_cast<const EffectState*>(definition); }
};
