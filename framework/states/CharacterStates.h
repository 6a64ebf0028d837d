#pragma once
// The state machine every character owns: four levels of timed states (motive, intent, and the
// action and effect under the intent), eight signals, a queue of bump notices and a queue of
// letters sorted by due time.
//
// The behaviour of a class lives in its handlers (see HandlerFlags.h). While one runs, the
// handler context holds its flag (0 outside handlers), and the state operations check it: a
// level is started and ended only from the handlers that own it, and force and draw handlers
// change nothing. A character ends itself with DeleteMe; one left with no state after its
// dispatch is deleted, so every character starts a state in its constructor or has a global
// spawn handler that starts a motive.
#include "framework/core/DoubleList.h"
#include "framework/states/Action.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/Effect.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateArgs.h"

#include <cstdint>
#include <memory>

class AnimatedModel;
class Thing;
class VisibleThing;

inline constexpr int SIGNAL_COUNT = 8;

class CharacterStates {
public:
    CharacterStates();
    CharacterStates(const CharacterStates&) = delete;
    CharacterStates& operator=(const CharacterStates&) = delete;
    // Fatal when a handler is running; frees the queued bumps and letters.
    ~CharacterStates();

    // Each is fatal over a running state of its level and outside the contexts that own it.
    void NewMotive(const MotiveState& state, const StateArgs& args = StateArgs());
    void NewIntent(const IntentState& state, const StateArgs& args = StateArgs());
    void NewAction(const ActionState& state, const StateArgs& args = StateArgs());
    void NewEffect(const EffectState& state, const StateArgs& args = StateArgs());
    // End the running state of the level, if any, and start the new one.
    void ZapMotive(const MotiveState& state, const StateArgs& args = StateArgs());
    void ZapIntent(const IntentState& state, const StateArgs& args = StateArgs());
    void ZapAction(const ActionState& state, const StateArgs& args = StateArgs());
    // Ending a motive ends the intent it gave, ending an intent the action and effect it gave.
    void EndMotive();
    void EndIntent();
    void EndAction();
    void EndEffect();
    void EndAllStates();
    // The character is deleted at the next step of its dispatch. Returns the earlier request.
    bool DeleteMe();

    // n is 0..7. Lowering keeps the payload.
    bool TestSignal(int n) const;
    void RaiseSignal(int n, const StateArgs& payload);
    void LowerSignal(int n);

    // After the letters due no later than it; fatal for a letter already on a list.
    void QueueMail(std::unique_ptr<MailInfo> letter);
    void QueueBump(std::unique_ptr<BumpInfo> bump);

    // The state pass: expiry, letters and bumps, then the Begin, Tick and Spawn handlers, until
    // nothing is left to call. May delete the thing (and this object with it).
    void Dispatch(Thing& thing, std::uint32_t flags);
    // The force pass, after every character was dispatched.
    void RunAfterHandlers(Thing& thing, std::uint32_t flags);
    // The render path: poses the model with the action's, then the effect's animation, then
    // calls the draw handlers.
    void Animate(Thing& thing, std::uint32_t flags, AnimatedModel& model);
    // The same on the thing's own base model (defined with VisibleThing).
    void Animate(VisibleThing& thing, std::uint32_t flags);
    // Keeps a copy of each level whose state started since the last snapshot.
    void Snapshot();

    std::uint32_t HandlerContext() const { return handlerContext; }
    void SetHandlerContext(std::uint32_t flag) { handlerContext = flag; }

    const Motive& GlobalRecord() const { return global; }
    const Motive& GetMotive() const { return motive; }
    const Intent& GetIntent() const { return intent; }
    const Action& GetAction() const { return action; }
    const Effect& GetEffect() const { return effect; }
    const Motive& IntentParent() const { return *intentParent; }
    const Intent& ActionParent() const { return *actionParent; }
    const Intent& EffectParent() const { return *effectParent; }
    const Motive& PreviousMotive() const { return previousMotive; }
    const Intent& PreviousIntent() const { return previousIntent; }
    const Action& PreviousAction() const { return previousAction; }
    const Effect& PreviousEffect() const { return previousEffect; }
    std::uint32_t Signals() const { return signals; }
    const StateArgs& SignalArgs(int n) const;
    int BumpCount() const { return bumps.Count(); }
    int MailCount() const { return letters.Count(); }
    const MailInfo* FirstLetter() const { return letters.Head(); }
    bool DeleteRequested() const { return deleteFlag != 0; }

    // The parents of states started outside their parent's handlers; never set.
    static const Motive& EmptyMotive();
    static const Intent& EmptyIntent();

private:
    void Allow(std::uint32_t contexts, bool outsideHandlers, const char* message) const;
    void SetIntent(const IntentState& state, const StateArgs& args);
    void SetAction(const ActionState& state, const StateArgs& args);
    void ClearIntentWithChildren();
    void ClearMotiveWithChildren();
    void ClearAction();
    void ClearEffect();
    // True when a state was cleared and the dispatch loop must start again.
    bool Expire();
    // One step of the dispatch; false when no handler applied.
    bool CallNextHandler(Thing& thing, std::uint32_t& flags);

    template <class Call>
    void Run(std::uint32_t flag, Call call) {
        handlerContext = flag;
        call();
        handlerContext = 0;
    }

    Motive global;
    Motive motive;
    Intent intent;
    Action action;
    Effect effect;
    const Motive* intentParent;
    const Intent* actionParent;
    const Intent* effectParent;
    Motive previousMotive;
    Intent previousIntent;
    Action previousAction;
    Effect previousEffect;
    std::uint32_t signals = 0;
    StateArgs signalArgs[SIGNAL_COUNT];
    DoubleList<BumpInfo, &BumpInfo::link> bumps;
    DoubleList<MailInfo, &MailInfo::link> letters;
    std::uint32_t handlerContext = 0;
    std::uint8_t deleteFlag = 0;
};
