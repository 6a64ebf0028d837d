/*
 * Runs the nested states of a character: a motive, its intent, and that intent's action and
 * effect. Dispatch is the main loop: each round it deletes the thing if asked, else ends one
 * expired state, else runs one handler through CallNextHandler, until nothing is due. Handlers
 * change states through the New, Zap and End calls. There handlerContext tells which handler is
 * running, which decides both whether the call is legal and which state becomes the parent. The
 * parent pointers set then steer clearing and expiry.
 */
#include "framework/states/CharacterStates.h"

#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/Thing.h"
#include "framework/states/AnimatedModel.h"
#include "framework/time/FrameTiming.h"

namespace {

// Set, of some length, and past: a state whose end is the clock now has not yet expired.
bool HasExpired(const StateRecord& record) {
    // Equal start and end mean no time limit: such a state lasts until something else ends it.
    return record.IsSet() && record.end != record.start && record.end < gameClock;
}

void CheckSignal(int n, const char* message) {
    if (n < 0 || n >= SIGNAL_COUNT) Fatal(message, ' ', n);
}

template <class Record>
void KeepIfStarted(const Record& current, Record& previous) {
    // Only the start times are compared, so later changes to a record that has already been
    // copied, such as its stamps, do not reach the copy.
    if (current.start != previous.start) previous = current;
}

} // namespace

const Motive& CharacterStates::EmptyMotive() {
    // One shared empty record stands in for a missing parent, so a handler can be passed
    // *intentParent without a null test.
    static const Motive empty;
    return empty;
}

const Intent& CharacterStates::EmptyIntent() {
    static const Intent empty;
    return empty;
}

CharacterStates::CharacterStates()
    : intentParent(&EmptyMotive()), actionParent(&EmptyIntent()), effectParent(&EmptyIntent()) {}

CharacterStates::~CharacterStates() {
    // Deleting the thing while its handler is on the stack would return into freed memory; a
    // handler asks through DeleteMe instead.
    if (handlerContext != 0) FatalError("character deleted from inside a handler routine");
    while (BumpInfo* bump = bumps.Head()) {
        bumps.Remove(bump);
        delete bump;
    }
    while (MailInfo* letter = letters.Head()) {
        letters.Remove(letter);
        delete letter;
    }
}

// A zero handlerContext means no handler is running, and then only outsideHandlers decides. Inside
// a handler, one bit shared with contexts is enough.
void CharacterStates::Allow(std::uint32_t contexts, bool outsideHandlers,
                            const char* message) const {
    if (handlerContext == 0 ? !outsideHandlers : (handlerContext & contexts) == 0)
        FatalError(message);
}

// --- starting states ---

void CharacterStates::NewMotive(const MotiveState& state, const StateArgs& args) {
    if (motive.IsSet()) FatalError("NewMotive called over existing motive");
    Allow(GLOBAL_HANDLERS, true, "NewMotive is legal only in constructor and global handlers");
    motive.Set(state, args);
    if (handlerContext & GLOBAL_HANDLERS) ++global.children;
}

void CharacterStates::NewIntent(const IntentState& state, const StateArgs& args) {
    if (intent.IsSet()) FatalError("NewIntent called over existing intent");
    Allow(GLOBAL_HANDLERS | MOTIVE_STATE_HANDLERS, true,
          "NewIntent is legal only in constructor, global, and motive handlers");
    SetIntent(state, args);
}

void CharacterStates::NewAction(const ActionState& state, const StateArgs& args) {
    if (action.IsSet()) FatalError("NewAction called over existing action");
    Allow(GLOBAL_HANDLERS | INTENT_STATE_HANDLERS, true,
          "NewAction is legal only in constructor, global, and intent handlers");
    SetAction(state, args);
}

void CharacterStates::NewEffect(const EffectState& state, const StateArgs& args) {
    if (effect.IsSet()) FatalError("NewEffect called over existing effect");
    Allow(GLOBAL_HANDLERS | INTENT_STATE_HANDLERS, true,
          "NewEffect is legal only in constructor, global, and intent handlers");
    // The running handler decides the parent: an effect started by an intent handler ends with
    // that intent, one started elsewhere can outlive it.
    const bool byIntent = (handlerContext & INTENT_STATE_HANDLERS) != 0;
    effect.Set(state, args, byIntent);
    effectParent = byIntent ? &intent : &EmptyIntent();
    if (byIntent) ++intent.effects;
}

void CharacterStates::ZapMotive(const MotiveState& state, const StateArgs& args) {
    Allow(GLOBAL_HANDLERS, false, "ZapMotive is legal only in global handlers");
    ClearMotiveWithChildren();
    motive.Set(state, args);
    ++global.children;
}

void CharacterStates::ZapIntent(const IntentState& state, const StateArgs& args) {
    Allow(GLOBAL_HANDLERS | MOTIVE_STATE_HANDLERS, false,
          "ZapIntent is legal only in global and motive handlers");
    ClearIntentWithChildren();
    SetIntent(state, args);
}

void CharacterStates::ZapAction(const ActionState& state, const StateArgs& args) {
    Allow(GLOBAL_HANDLERS | INTENT_STATE_HANDLERS, false,
          "ZapAction is legal only in global and intent handlers");
    // Clear first: ClearAction resets actionParent, so calling it after SetAction would wipe out
    // the new action and its link to the intent.
    ClearAction();
    SetAction(state, args);
}

void CharacterStates::SetIntent(const IntentState& state, const StateArgs& args) {
    // Outside a motive handler the intent gets the empty parent, so it does not end with the
    // motive and does not delay the motive's expiry.
    const bool byMotive = (handlerContext & MOTIVE_STATE_HANDLERS) != 0;
    intent.Set(state, args, byMotive);
    intentParent = byMotive ? &motive : &EmptyMotive();
    if (byMotive) ++motive.children;
}

void CharacterStates::SetAction(const ActionState& state, const StateArgs& args) {
    const bool byIntent = (handlerContext & INTENT_STATE_HANDLERS) != 0;
    action.Set(state, args, byIntent);
    actionParent = byIntent ? &intent : &EmptyIntent();
    if (byIntent) ++intent.actions;
}

// --- ending states ---

void CharacterStates::ClearAction() {
    action.Clear();
    actionParent = &EmptyIntent();
}

void CharacterStates::ClearEffect() {
    effect.Clear();
    effectParent = &EmptyIntent();
}

// Children go first. Their parent pointers hold the address of the intent member, which the next
// intent reuses, so a child left pointing there would pass for a child of that one.
void CharacterStates::ClearIntentWithChildren() {
    if (!intent.IsSet()) return;
    if (actionParent == &intent) ClearAction();
    if (effectParent == &intent) ClearEffect();
    intent.Clear();
    intentParent = &EmptyMotive();
}

void CharacterStates::ClearMotiveWithChildren() {
    if (!motive.IsSet()) return;
    if (intentParent == &motive) ClearIntentWithChildren();
    motive.Clear();
}

void CharacterStates::EndMotive() {
    Allow(GLOBAL_HANDLERS | MOTIVE_STATE_HANDLERS, false,
          "EndMotive is legal only in global and motive handlers");
    ClearMotiveWithChildren();
}

void CharacterStates::EndIntent() {
    Allow(GLOBAL_HANDLERS | MOTIVE_STATE_HANDLERS | INTENT_STATE_HANDLERS, false,
          "EndIntent is legal only in global, motive, and intent handlers");
    ClearIntentWithChildren();
}

void CharacterStates::EndAction() {
    Allow(GLOBAL_HANDLERS | INTENT_STATE_HANDLERS | ACTION_STATE_HANDLERS, false,
          "EndAction is legal only in global, intent, and action handlers");
    if (action.IsSet()) ClearAction();
}

void CharacterStates::EndEffect() {
    Allow(GLOBAL_HANDLERS | INTENT_STATE_HANDLERS | EFFECT_STATE_HANDLERS, false,
          "EndEffect is legal only in global, intent, and effect handlers");
    if (effect.IsSet()) ClearEffect();
}

void CharacterStates::EndAllStates() {
    // The first call clears the motive and what hangs below it; the others catch an intent, action
    // or effect that was started without a parent.
    Allow(GLOBAL_HANDLERS, false, "EndAllStates is legal only in global handlers");
    ClearMotiveWithChildren();
    ClearIntentWithChildren();
    if (action.IsSet()) ClearAction();
    if (effect.IsSet()) ClearEffect();
}

bool CharacterStates::DeleteMe() {
    Allow(DISPATCH_HANDLERS, false, "DeleteMe is legal only in state modification handlers");
    // Only sets a flag, since the handler that asks is still running on the thing; Dispatch
    // deletes it at the start of its next round. A repeated request returns true.
    const bool earlier = deleteFlag != 0;
    deleteFlag = 1;
    return earlier;
}

// --- signals and queues ---

bool CharacterStates::TestSignal(int n) const {
    CheckSignal(n, "signal out of range in TestSignal:");
    return (signals & (1u << n)) != 0;
}

void CharacterStates::RaiseSignal(int n, const StateArgs& payload) {
    CheckSignal(n, "signal out of range in RaiseSignal:");
    signals |= 1u << n;
    signalArgs[n] = payload;
}

void CharacterStates::LowerSignal(int n) {
    CheckSignal(n, "signal out of range in LowerSignal:");
    // The payload stays in signalArgs, and SignalArgs does not ask whether the signal is raised.
    signals &= ~(1u << n);
}

const StateArgs& CharacterStates::SignalArgs(int n) const {
    CheckSignal(n, "signal out of range in SignalArgs:");
    return signalArgs[n];
}

void CharacterStates::QueueMail(std::unique_ptr<MailInfo> letter) {
    MailInfo* later = letters.Head();
    // Keeps letters sorted by due time, with equal times in order of arrival: into 2, 5, 8 a new 5
    // goes just before the 8. CallNextHandler relies on this when it looks only at the head.
    while (later && later->due <= letter->due)
        later = decltype(letters)::Next(later);
    letters.InsertBefore(letter.get(), later);
    letter.release();
}

void CharacterStates::QueueBump(std::unique_ptr<BumpInfo> bump) {
    bumps.Append(bump.get());
    bump.release();
}

// --- the passes ---

bool CharacterStates::Expire() {
    // Clears at most one state per call, children before parents, because a parent with a living
    // child is only marked expired. If motive, its intent and that intent's action are all past
    // their end, three calls clear the action, then the intent, then the motive.
    if (HasExpired(motive)) {
        motive.expired = 1;
        if (intentParent != &motive) {
            motive.Clear();
            return true;
        }
    }
    if (HasExpired(intent)) {
        intent.expired = 1;
        if (actionParent != &intent && effectParent != &intent) {
            intent.Clear();
            intentParent = &EmptyMotive();
            return true;
        }
    }
    if (HasExpired(action)) {
        action.expired = 1;
        ClearAction();
        return true;
    }
    if (HasExpired(effect)) {
        effect.expired = 1;
        ClearEffect();
        return true;
    }
    return false;
}

// Runs at most one handler and reports whether it did, so Dispatch can look for deletion and
// expiry between handlers. Bumps come first, then mail, the global spawn, and the states from
// motive down to effect.
bool CharacterStates::CallNextHandler(Thing& thing, std::uint32_t& flags) {
    if (flags & BUMP_HANDLER_FLAG) {
        if (BumpInfo* bump = bumps.Head()) {
            bumps.Remove(bump);
            const std::unique_ptr<BumpInfo> owned(bump);
            Run(BUMP_HANDLER_FLAG, [&] { thing.BumpHandler(*this, *owned); });
            return true;
        }
        // Clears the bit in Dispatch's own copy: a bump queued later in this pass waits for the
        // next Dispatch.
        flags &= ~BUMP_HANDLER_FLAG;
    }
    if (flags & MAIL_HANDLER_FLAG) {
        MailInfo* letter = letters.Head();
        // The head is the earliest letter, so if it is not due, none is. A letter due exactly now
        // still waits, as the test is strict.
        if (letter && letter->due < gameClock) {
            letters.Remove(letter);
            const std::unique_ptr<MailInfo> owned(letter);
            Run(MAIL_HANDLER_FLAG, [&] { thing.MailHandler(*this, *owned); });
            return true;
        }
        flags &= ~MAIL_HANDLER_FLAG;
    }
    if ((flags & GLOBAL_SPAWN_HANDLER_FLAG) && !motive.IsSet() &&
        global.spawnStamp != frameCounter) {
        // Stamped before the call, so a handler that starts no motive is not called again this
        // frame; otherwise Dispatch would keep calling it.
        global.spawnStamp = frameCounter;
        Run(GLOBAL_SPAWN_HANDLER_FLAG, [&] { thing.GlobalSpawnHandler(*this); });
        return true;
    }

    // Begin once, Tick once a frame, Spawn once a frame while the state has no child.
    const auto step = [&](StateRecord& record, std::uint32_t begin, std::uint32_t tick,
                          std::uint32_t spawn, bool childless, auto call) {
        // A beginStamp of 0 means Begin has not run yet. Each stamp is written before its call
        // because the handler may end the state, and a later write would land on the cleared
        // record.
        if ((flags & begin) && record.beginStamp == 0) {
            record.beginStamp = frameCounter;
            Run(begin, [&] { call(begin); });
            return true;
        }
        if ((flags & tick) && record.tickStamp != frameCounter) {
            record.tickStamp = frameCounter;
            Run(tick, [&] { call(tick); });
            return true;
        }
        if ((flags & spawn) && childless && record.spawnStamp != frameCounter) {
            record.spawnStamp = frameCounter;
            Run(spawn, [&] { call(spawn); });
            return true;
        }
        return false;
    };

    if (motive.IsSet() &&
        step(motive, MOTIVE_BEGIN_HANDLER_FLAG, MOTIVE_TICK_HANDLER_FLAG, MOTIVE_SPAWN_HANDLER_FLAG,
             !intent.IsSet(), [&](std::uint32_t which) {
                 if (which == MOTIVE_BEGIN_HANDLER_FLAG)
                     thing.MotiveBeginHandler(motive);
                 else if (which == MOTIVE_TICK_HANDLER_FLAG)
                     thing.MotiveTickHandler(motive);
                 else
                     thing.MotiveSpawnHandler(motive);
             }))
        return true;
    // Both must be absent: an intent with a running effect but no action does not spawn.
    if (intent.IsSet() &&
        step(intent, INTENT_BEGIN_HANDLER_FLAG, INTENT_TICK_HANDLER_FLAG, INTENT_SPAWN_HANDLER_FLAG,
             !action.IsSet() && !effect.IsSet(), [&](std::uint32_t which) {
                 const Motive& parent = *intentParent;
                 if (which == INTENT_BEGIN_HANDLER_FLAG)
                     thing.IntentBeginHandler(intent, parent);
                 else if (which == INTENT_TICK_HANDLER_FLAG)
                     thing.IntentTickHandler(intent, parent);
                 else
                     thing.IntentSpawnHandler(intent, parent);
             }))
        return true;
    if (action.IsSet() && step(action, ACTION_BEGIN_HANDLER_FLAG, ACTION_TICK_HANDLER_FLAG, 0,
                               false, [&](std::uint32_t which) {
                                   if (which == ACTION_BEGIN_HANDLER_FLAG)
                                       thing.ActionBeginHandler(action, *actionParent);
                                   else
                                       thing.ActionTickHandler(action, *actionParent);
                               }))
        return true;
    if (effect.IsSet() && step(effect, EFFECT_BEGIN_HANDLER_FLAG, EFFECT_TICK_HANDLER_FLAG, 0,
                               false, [&](std::uint32_t which) {
                                   if (which == EFFECT_BEGIN_HANDLER_FLAG)
                                       thing.EffectBeginHandler(effect, *effectParent);
                                   else
                                       thing.EffectTickHandler(effect, *effectParent);
                               }))
        return true;
    return false;
}

void CharacterStates::Dispatch(Thing& thing, std::uint32_t flags) {
    for (;;) {
        // Tested first in each round, so no further handler runs on a thing that asked to be
        // deleted.
        if (deleteFlag) {
            delete &thing; // and this object with it
            return;
        }
        // Expiry repeats until nothing more ends, since clearing a child can free its parent to go
        // too. Only then is a handler looked for.
        if (Expire()) continue;
        if ((flags & DISPATCH_HANDLERS) == 0 || !CallNextHandler(thing, flags)) break;
    }
    // A thing left with none of the four states is deleted as well; one of any kind is enough to
    // keep it. Callers must therefore treat the thing as possibly gone after Dispatch.
    if (!motive.IsSet() && !intent.IsSet() && !action.IsSet() && !effect.IsSet()) delete &thing;
}

void CharacterStates::RunAfterHandlers(Thing& thing, std::uint32_t flags) {
    if ((flags & FORCE_HANDLERS) == 0) return;
    if ((flags & MOTIVE_FORCE_HANDLER_FLAG) && motive.IsSet())
        Run(MOTIVE_FORCE_HANDLER_FLAG, [&] { thing.MotiveForceHandler(motive); });
    if ((flags & INTENT_FORCE_HANDLER_FLAG) && intent.IsSet())
        Run(INTENT_FORCE_HANDLER_FLAG, [&] { thing.IntentForceHandler(intent, *intentParent); });
    if ((flags & ACTION_FORCE_HANDLER_FLAG) && action.IsSet())
        Run(ACTION_FORCE_HANDLER_FLAG, [&] { thing.ActionForceHandler(action, *actionParent); });
    if ((flags & EFFECT_FORCE_HANDLER_FLAG) && effect.IsSet())
        Run(EFFECT_FORCE_HANDLER_FLAG, [&] { thing.EffectForceHandler(effect, *effectParent); });
}

void CharacterStates::Animate(Thing& thing, std::uint32_t flags, AnimatedModel& model) {
    // Posing depends on the record and its definition, not on flags: a state without an animation
    // is skipped. The effect is applied after the action.
    const auto pose = [&](const StateRecord& record, const AnimatedState* definition) {
        if (!record.IsSet() || !definition || !definition->Animation()) return;
        const float seconds = (gameClock - record.start).Seconds();
        model.Animate(definition->Animation(), definition->TimeToAnimationIndex(seconds),
                      record.args.value);
    };
    pose(action, action.Definition());
    pose(effect, effect.Definition());

    if ((flags & DRAW_HANDLERS) == 0) return;
    if ((flags & MOTIVE_DRAW_HANDLER_FLAG) && motive.IsSet())
        Run(MOTIVE_DRAW_HANDLER_FLAG, [&] { thing.MotiveDrawHandler(motive); });
    if ((flags & INTENT_DRAW_HANDLER_FLAG) && intent.IsSet())
        Run(INTENT_DRAW_HANDLER_FLAG, [&] { thing.IntentDrawHandler(intent, *intentParent); });
    if ((flags & ACTION_DRAW_HANDLER_FLAG) && action.IsSet())
        Run(ACTION_DRAW_HANDLER_FLAG, [&] { thing.ActionDrawHandler(action, *actionParent); });
    if ((flags & EFFECT_DRAW_HANDLER_FLAG) && effect.IsSet())
        Run(EFFECT_DRAW_HANDLER_FLAG, [&] { thing.EffectDrawHandler(effect, *effectParent); });
}

void CharacterStates::Snapshot() {
    KeepIfStarted(motive, previousMotive);
    KeepIfStarted(intent, previousIntent);
    KeepIfStarted(action, previousAction);
    KeepIfStarted(effect, previousEffect);
}
